#pragma once

#include "tavro_desktop/desktop_driver.hpp"

#include <string>

namespace tavro::desktop {

// What the author reads of the open project's backups: the strip in
// Manage, and the subtitle of the project's row in Projects (which the
// reading leaves open).
struct BackupStateShown {
  std::string manage;
  std::string row;
};

inline BackupStateShown backupStateShown(Program& program, const std::string& title) {
  input::press("alt+1");
  BackupStateShown shown;
  shown.manage = program.waitFor(Query::byId("manage.backupState.text")).name();
  program.clickInView(Query::byId("manage.switch"), "manage.screen");
  program.waitFor(Query::byId("projects.screen"));
  program.waitUntil(
      [&] {
        for (const Element& row : program.application().findAll(Query::byIdPrefix("project."))) {
          if (row.name().starts_with(title + ", ")) shown.row = row.name().substr(title.size() + 2);
        }
        return !shown.row.empty();
      },
      "the row of " + title + " in Projects");
  return shown;
}

}  // namespace tavro::desktop
