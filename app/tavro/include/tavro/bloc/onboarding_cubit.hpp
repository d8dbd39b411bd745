#pragma once

#include "tavro/bloc/app_shell_cubit.hpp"
#include "tavro/bloc/onboarding_settings.hpp"

#include <optional>
#include <string>

// The first start: get the author a project, ask how they like to write,
// offer dictation, then mark the onboarding done.
namespace tavro::bloc {

enum class OnboardingStep { promise, howYouWrite, voice, done };
enum class WritingStyle { type, talk, both };

struct OnboardingState {
  OnboardingStep step = OnboardingStep::promise;
  WritingStyle style = WritingStyle::both;
  bool busy = false;  // a project is being created
  // The title last asked for; after a failed creation the author starts
  // again from it.
  std::string title;
  std::optional<std::string> error;

  bool operator==(const OnboardingState&) const = default;
};

class OnboardingCubit : public platform::Cubit<OnboardingState> {
 public:
  OnboardingCubit(OnboardingSettings& settings, AppShellCubit& shell);

  platform::Task<void> createProject(std::string title, format::ProjectType type);
  void chooseStyle(WritingStyle style);
  platform::Task<void> continueFromStyle();
  void back();
  void projectRestored();
  platform::Task<void> finish();

 private:
  OnboardingState with(OnboardingStep step) const;
  void fail(std::string message);

  OnboardingSettings& settings_;
  AppShellCubit& shell_;
};

}  // namespace tavro::bloc
