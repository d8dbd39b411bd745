#pragma once

#include <tavro/data/project_repository.hpp>
#include <tavro/services/app_settings.hpp>
#include <tavro_platform/async/task.hpp>

#include <string>

// Where the application opens, decided from what exists rather than from
// the stored setting alone, so that a start always shows a page: a library
// with a project opens the shell at "/write", and the onboarding counts as
// done from then on (it may have been cut short after Create, or the
// preferences that held it set aside); an empty library opens
// "/onboarding".
namespace tavro::app {

platform::Task<std::string> decideStartLocation(data::ProjectRepository& projects,
                                                services::SettingsRepository& settings);

}  // namespace tavro::app
