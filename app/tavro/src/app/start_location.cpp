#include "tavro/app/start_location.hpp"

namespace tavro::app {

platform::Task<std::string> decideStartLocation(data::ProjectRepository& projects,
                                                services::SettingsRepository& settings) {
  platform::Task<std::optional<data::ProjectSummary>> reading = projects.lastOpened();
  std::optional<data::ProjectSummary> last = co_await reading;
  if (!last) co_return "/onboarding";
  services::AppSettings stored = settings.load();
  if (!stored.onboardingDone) {
    stored.onboardingDone = true;
    co_await settings.save(std::move(stored));
  }
  co_return "/write";
}

}  // namespace tavro::app
