// The driver itself, on the real program: what it types and clicks reaches
// the program as an author's input does, and what it reads is what the
// program shows and keeps.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

namespace {

using namespace tavro::desktop;

bool aDocumentHolds(const std::string& home, const std::string& text) {
  for (const std::string& path : filesBelow(home + "/Tavro", ".md")) {
    if (readFile(path).value_or("").find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(DesktopDriver, ClicksAndKeysReachTheProgramAndItsTreeAndFilesShowThem) {
  ScratchHome home;
  Program program(home);
  program.activate();

  // A click on the first page's button, keys into the sheet it opens.
  program.click(Query::byId("onboarding.newProject"));
  program.waitForFocus(Query::byId("newProject.title"));
  input::type("The Lighthouse");
  input::press("Return");

  // The new project's first scene takes what is typed; its text, caret and
  // a selection made with the keyboard read back as the editor holds them.
  Element editor = program.waitForFocus(Query::byIdPrefix("doc-"));
  EXPECT_TRUE(editor.editable());
  input::type("Rain on the glass");
  program.waitForText(editor, "Rain on the glass");
  EXPECT_EQ(editor.caret(), 17);
  input::press("shift+ctrl+Left");
  program.waitUntil([&] { return editor.selection() == Range{12, 17}; }, "the last word selected");
  input::press("End");
  program.waitUntil([&] { return editor.selection() == Range{17, 17}; }, "the selection gone");

  // Closed from the window manager, the program ends well and the scene's
  // file holds the text.
  EXPECT_EQ(program.close(), 0);
  EXPECT_TRUE(aDocumentHolds(home.path(), "Rain on the glass"));
}

TEST(DesktopDriver, StartsIntoASeededLibraryAndEndsAtOnceWhenKilled) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byId("write.editor"));
  program.kill();
  EXPECT_FALSE(program.running());
  EXPECT_EQ(program.waitForExit(), -1);
}

// A click waits for its control to be laid out: one pixel, as a control
// reads in the moment between being shown and laid out, is not yet a place
// to click, and neither is a box of no width or height.
TEST(DesktopDriver, AControlIsClickableOnceItIsLargerThanAPixel) {
  struct Case {
    const char* name;
    Box box;
    bool laidOut;
  };
  const Case cases[] = {
      {"just shown, at the window's corner", {0, 0, 1, 1}, false},
      {"one pixel wide", {40, 60, 1, 24}, false},
      {"one pixel high", {40, 60, 80, 1}, false},
      {"not yet given a size", {40, 60, 0, 0}, false},
      {"the smallest laid out", {40, 60, 2, 2}, true},
      {"a button", {40, 60, 80, 24}, true},
  };
  for (const Case& each : cases) EXPECT_EQ(each.box.laidOut(), each.laidOut) << each.name;
}

// A control that reads as one pixel for a while, long enough to look
// settled there, and is laid out after: the wait for a place to click
// holds out for the place it is laid out at.
TEST(DesktopDriver, TheWaitForAPlaceToClickHoldsOutWhileTheControlIsOnePixel) {
  ScratchHome home;
  StartOptions options(home.path());
  options.program = TAVRO_LATE_LAYOUT_WINDOW;
  Program program(options);
  program.activate();
  const Box place = program.waitUntilClickable(Query::byId("late.button"), "the late button");
  EXPECT_EQ(place.width, 120);
  EXPECT_EQ(place.height, 40);
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
