#pragma once

// Two projects of one scene each, and the author's way between them.
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "write_steps.hpp"

#include <filesystem>
#include <string>

namespace tavro::desktop {

struct TitledProject {
  std::string title;
  LibraryProject library;
};

// The text of the project's scenes as their files hold it, one after another.
inline std::string scenesOnDisk(const TitledProject& project) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(project.library.projectFolder + "/text")) {
    if (entry.path().extension() == ".md") all += readFile(entry.path().string()).value_or("");
  }
  return all;
}

// The project Write shows first, of two made in the same second (which
// the program takes for opened last), and the other.
struct TwoProjects {
  TitledProject opened;
  TitledProject other;
};

inline TwoProjects openedFirst(Program& program, const TitledProject& one, const TitledProject& two) {
  std::string shown;
  program.waitUntil(
      [&] {
        const auto named = program.application().find(Query::byId("shell.projectTitle"));
        shown = named ? named->name() : "";
        return shown.find(one.title) != std::string::npos || shown.find(two.title) != std::string::npos;
      },
      "Write on one of the projects");
  if (shown.find(one.title) != std::string::npos) return {one, two};
  return {two, one};
}

// Manage ▸ Switch and the project's row: Write shows that project.
inline void openProject(Program& program, const TitledProject& project) {
  input::press("alt+1");
  program.clickInView(Query::byId("manage.switch"), "manage.screen");
  program.click(Query::byId("project." + project.library.id));
  program.waitUntilGone(Query::byId("projects.screen"));
  program.waitUntil(
      [&] {
        const auto named = program.application().find(Query::byId("shell.projectTitle"));
        return named && named->name().find(project.title) != std::string::npos;
      },
      "Write on " + project.title);
}

// The same, and its scene's text given the keyboard.
inline Element switchToProject(Program& program, const TitledProject& project) {
  openProject(program, project);
  return focusedEditor(program);
}

}  // namespace tavro::desktop
