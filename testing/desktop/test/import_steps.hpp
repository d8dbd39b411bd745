#pragma once

// The import of a file through Manage, as the journeys share it.
#include "tavro_desktop/desktop_driver.hpp"

#include <string>

namespace tavro::desktop {

// Starts the import of the file as a new project, or with choice
// "import.current" into the open one, typing its path into the chooser.
inline void startImport(Program& program, const std::string& path, const std::string& choice = "import.new") {
  input::press("alt+1");
  program.clickInView(Query::byId("manage.import"), "manage.screen");
  program.click(Query::byId(choice));
  program.waitFor(Query::byRole("file chooser"));
  input::type(path + "\n");
  program.waitUntilGone(Query::byRole("file chooser"));
}

}  // namespace tavro::desktop
