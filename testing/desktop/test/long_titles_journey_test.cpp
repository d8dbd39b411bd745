// Titles with no place to break (a project and a scene named by files of
// 251 letters): every screen that shows them keeps the window
// within a screen 1,280 pixels wide, so nothing is drawn off it.
#include <gtest/gtest.h>

#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

// The tooltip windows the display shows, as the X server places them.
std::vector<Box> shownTooltips() {
  std::vector<Box> found;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return found;
  const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom tooltipAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      Atom actual = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display, children[i], typeAtom, 0, 1, False, XA_ATOM, &actual, &format, &items, &after,
                             &data) == Success &&
          data) {
        if (items == 1 && *reinterpret_cast<Atom*>(data) == tooltipAtom) {
          found.push_back(Box{attributes.x, attributes.y, attributes.width, attributes.height});
        }
        XFree(data);
      }
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return found;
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
  // Manage's card cuts the title short; its tooltip shows it whole, in
  // lines within the screen.
  const Box titleBox =
      program.waitUntilSettled(program.waitFor(Query::byId("manage.projectTitle")), "the project's title on Manage");
  input::moveTo(titleBox.at(4, titleBox.height / 2));
  input::moveTo(titleBox.centre());
  const Box tipBox = program.waitUntilSettled(
      [] {
        const std::vector<Box> shown = shownTooltips();
        return shown.empty() ? Box{} : shown.front();
      },
      "the title's tooltip on the screen");
  ASSERT_TRUE(tipBox.laidOut()) << "no tooltip shown";
  EXPECT_LE(tipBox.width, kNarrowScreenWidth) << "the tooltip is " << tipBox.width << " pixels wide";
  EXPECT_GE(tipBox.x, 0);
  EXPECT_GT(tipBox.height, 2 * titleBox.height) << "the title in one line";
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
