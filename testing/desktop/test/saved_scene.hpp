#pragma once

// Where the journeys of a save that later meets something in the scene's
// place begin: the program started on a project of one scene, which it
// opens at, and the author's first words typed at the scene's start and
// saved to its file.
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <string>

namespace tavro::desktop {

class SavedScene {
 public:
  SavedScene() {
    program.activate();
    input::clickAtCharacter(program.waitFor(Query::byIdPrefix("doc-")), 0);
    input::type(typed);
    program.waitUntil([&] { return readFile(file).value_or("").find(typed) != std::string::npos; }, "the typing saved");
  }

  static inline const std::string typed = "Rain. ";

  ScratchHome home;
  LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::string scene = openedAtItsOnlyScene(library);
  std::string file = library.projectFolder + "/text/" + scene + ".md";
  Program program{home};

 private:
  static std::string openedAtItsOnlyScene(const LibraryProject& library) {
    const std::string scene = fillDraft(library, 1, 1).front();
    resumeAt(library, scene);
    return scene;
  }
};

}  // namespace tavro::desktop
