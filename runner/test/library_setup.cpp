/*
 * Writes a preferences file, then creates one project through the repository, blocking on each
 * asynchronous step, and closes the database before it returns, so that a runner started next
 * finds it released.
 */
#include "library_setup.hpp"

#include <tavro/data/app_database.hpp>
#include <tavro/data/project_repository.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <filesystem>
#include <fstream>

std::string make_library_with_project(const std::string &home, const std::string &support_folder) {
  namespace fs = std::filesystem;
  using tavro::platform::testing::waitUntilDone;
  // An ofstream creates no folders, so this one must exist first.
  fs::create_directories(support_folder);
  const std::string root = home + "/Tavro";
  std::ofstream(support_folder + "/preferences.json")
      << R"({"onboardingDone": true, "projectsRoot": ")" << root << R"("})";
  tavro::data::AppDatabase database(support_folder + "/tavro.sqlite");
  tavro::data::ProjectRepository projects(database, root, tavro::platform::systemClock());
  const auto summary = waitUntilDone(projects.create("Shared", tavro::format::ProjectType::novel));
  waitUntilDone(database.close());
  return summary.path;
}
