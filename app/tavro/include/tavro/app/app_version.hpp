#pragma once

#include <tavro_platform/async/task.hpp>

#include <string>

// The application's version as the Manage tab shows it after the name.
namespace tavro::app {

struct AppVersion {
  // Empty until load() has run.
  static std::string current;
  // Reads the version the program was built as; never fails.
  static platform::Task<void> load();
};

}  // namespace tavro::app
