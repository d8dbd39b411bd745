#pragma once

#include "tavro/bloc/onboarding_settings.hpp"

#include <tavro/services/app_settings.hpp>
#include <tavro_platform/state/cubit.hpp>

// The application settings as a state holder: loaded at construction,
// stored on every change.
namespace tavro::bloc {

class SettingsCubit : public platform::Cubit<services::AppSettings>, public OnboardingSettings {
 public:
  explicit SettingsCubit(services::SettingsRepository& repository);

  bool voiceOn() const override { return state().voiceOn; }
  platform::Task<void> completeOnboarding() override;
  platform::Task<void> setPreferredInputMode(data::InputMode mode) override;

  // Emits the changed settings at once, then stores them.
  platform::Task<void> update(services::AppSettings settings);

 private:
  services::SettingsRepository& repository_;
};

}  // namespace tavro::bloc
