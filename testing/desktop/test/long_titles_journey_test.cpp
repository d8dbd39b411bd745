// Titles with no place to break (a project and a scene named by files of
// 251 letters): every screen that shows them keeps the window
// within a screen 1,280 pixels wide, so nothing is drawn off it.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// The narrowest screen the window must keep within, and the width the
// journey gives the window on whatever screen it runs: a screen whose
// titles asked for more would widen it past that.
constexpr int kNarrowScreenWidth = 1280;
constexpr int kWindowWidth = 1200;

// The program's main window, as the window manager placed it.
Box mainWindow(Program& program) {
  for (const Element& window : program.application().children()) {
    if (window.role() == "frame") return window.box();
  }
  return {};
}

TEST(NarrowScreenJourney, TitlesWithNoPlaceToBreakKeepTheWindowWithinTheScreen) {
  ScratchHome home;
  const std::string projectTitle(251, 'W');
  const std::string sceneTitle(251, 'S');
  const LibraryProject library = makeLibraryWithProject(home.path(), projectTitle);
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  const std::string structureFile = library.projectFolder + "/structure.json";
  const std::string structure = readFile(structureFile).value_or("");
  std::ofstream(structureFile, std::ios::trunc) << std::regex_replace(structure, std::regex("Scene 1\\.1"), sceneTitle);
  resumeAt(library, scenes.front());
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  program.resize(program.windows().front(), kWindowWidth, 760);
  program.waitUntil([&] { return mainWindow(program).width <= kNarrowScreenWidth; }, "the window as narrow as asked");

  const struct {
    const char* chord;
    const char* screen;
  } screens[] = {
      {"alt+4", "write.screen"}, {"alt+3", "contents.screen"}, {"alt+2", "plan.screen"}, {"alt+1", "manage.screen"}};
  const auto withinTheScreen = [&](const std::string& screen) {
    program.waitFor(Query::byId(screen));
    const Box window = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed");
    EXPECT_LE(window.width, kNarrowScreenWidth) << screen << " widened the window to " << window.width;
  };
  for (const auto& shown : screens) {
    SCOPED_TRACE(shown.screen);
    input::press(shown.chord);
    withinTheScreen(shown.screen);
  }
  // Find names each document it found words in by its title.
  input::press("alt+3");
  input::click(program.waitUntilClickable(Query::byId("contents.find"), "Contents' Find").centre());
  program.waitForFocus(Query::byId("find.query"));
  input::type("e\n");
  program.waitUntil(
      [&] {
        const std::optional<Element> line = program.application().find(Query::byId("find.count"));
        return line && line->name().ends_with(" in 2 documents");
      },
      "the search to find the word in both scenes");
  withinTheScreen("find.screen");
  input::press("Escape");
  program.waitUntilGone(Query::byId("find.screen"));
  // Manage's card shows the title, and its projects and snapshots too.
  input::press("alt+1");
  program.clickInView(Query::byId("manage.switch"), "manage.screen");
  withinTheScreen("projects.screen");
  input::press("Escape");
  program.waitUntilGone(Query::byId("projects.screen"));
  program.clickInView(Query::byId("manage.snapshots"), "manage.screen");
  withinTheScreen("history.screen");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
