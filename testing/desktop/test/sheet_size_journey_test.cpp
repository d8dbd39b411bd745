// A sheet's height is a share of its window's: a window the author makes
// smaller while a sheet is up keeps the sheet within it, where its content
// scrolls, rather than leaving its lower part below the window's edge.
#include <gtest/gtest.h>

#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <fstream>
#include <string>

namespace {

using namespace tavro::desktop;

// The box lies within the other from top to bottom.
bool withinHeightOf(const Box& inner, const Box& outer) {
  return inner.y >= outer.y && inner.y + inner.height <= outer.y + outer.height;
}

TEST(SheetSizeJourney, TheStyleSheetStaysWithinAWindowMadeSmallerUnderIt) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "aiMode": "full"})";
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  const unsigned long window = program.windows().front();
  program.resize(window, 1000, 720);
  program.waitUntil([&] { return mainWindow(program).height < 768; }, "the window 720 pixels high");

  input::press("alt+2");
  program.click(Query::byId("plan.steps"));
  program.click(Query::byId("steps.style.choose"));
  const Element sheet = program.waitFor(Query::byId("steps.style.sheetWindow"));
  const int opened = program.waitUntilSettled(sheet, "the sheet opened").height;

  program.resize(window, 1000, 560);
  Box shown;
  Box under;
  program.waitUntil(
      [&] {
        under = mainWindow(program);
        shown = sheet.box();
        return under.height < 620 && withinHeightOf(shown, under);
      },
      "the sheet within the window made smaller");
  EXPECT_LT(shown.height, opened);
  // Its last control is there to scroll to and use.
  program.clickInView(Query::byId("steps.style.save"), "steps.style.sheetWindow");
  program.waitUntilGone(Query::byId("steps.style.sheetWindow"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
