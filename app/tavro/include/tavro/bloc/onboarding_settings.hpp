#pragma once

#include "tavro/data/project_summary.hpp"

#include <tavro_platform/async/task.hpp>

// What the onboarding needs of the settings state holder.
namespace tavro::bloc {

class OnboardingSettings {
 public:
  virtual ~OnboardingSettings() = default;
  // The voice features are on (the setting "voiceOn").
  virtual bool voiceOn() const = 0;
  // Stores "onboardingDone" as true.
  virtual platform::Task<void> completeOnboarding() = 0;
  virtual platform::Task<void> setPreferredInputMode(data::InputMode mode) = 0;
};

}  // namespace tavro::bloc
