/*
 * Holds the app settings as cubit state and writes each change through to the repository. The two
 * setters copy the current state, alter one field and hand the whole copy to update, so the other
 * fields survive.
 */
#include "tavro/bloc/settings_cubit.hpp"

namespace tavro::bloc {

SettingsCubit::SettingsCubit(services::SettingsRepository& repository)
    : Cubit(repository.load()), repository_(repository) {}

platform::Task<void> SettingsCubit::update(services::AppSettings settings) {
  // Listeners see the new settings before the save finishes, and a save that throws does not take
  // them back.
  emit(settings);
  co_await repository_.save(std::move(settings));
}

platform::Task<void> SettingsCubit::completeOnboarding() {
  services::AppSettings next = state();
  next.onboardingDone = true;
  co_await update(std::move(next));
}

platform::Task<void> SettingsCubit::setPreferredInputMode(data::InputMode mode) {
  services::AppSettings next = state();
  next.preferredInputMode = mode;
  co_await update(std::move(next));
}

}  // namespace tavro::bloc
