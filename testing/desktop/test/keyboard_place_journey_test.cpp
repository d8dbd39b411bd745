// Where the keyboard is as prompts, sheets and pages close or open, read
// through the accessibility tree, and the keys typed straight after landing
// there.
#include <gtest/gtest.h>

#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <optional>
#include <string>

namespace {

using namespace tavro::desktop;

// The control with the keyboard, once it lies inside the region.
Element waitForFocusWithin(Program& program, const std::string& region) {
  Query focused;
  focused.focused = true;
  std::optional<Element> found;
  program.waitUntil(
      [&] {
        found = program.waitFor(Query::byId(region)).find(focused);
        return found.has_value();
      },
      "the keyboard inside " + region);
  return *found;
}

// A colour chosen for a character gives the keyboard back to the row's ⋮
// that opened its sheet, the row made anew with the colour: a Space typed
// at once opens the row's menu again, where it went nowhere.
TEST(KeyboardPlaceJourney, AColourChosenGivesTheKeyboardBackToTheButtonThatOpenedItsSheet) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  addTheFirstCharacter(program, "Wren");
  input::press("alt+4");
  input::press("alt+2");

  // Chosen by the pointer, then by the keyboard (the first swatch has it).
  for (const bool pointer : {true, false}) {
    SCOPED_TRACE(pointer ? "the pointer" : "the keyboard");
    program.click(Query::byIdPrefix("codex.menu."));
    program.click(Query::byIdPrefix("codex.colour."));
    program.waitFor(Query::byId("colour.sheet"));
    if (pointer) {
      program.click(Query::byIdPrefix("colour.ff"));
    } else {
      program.waitForFocus(Query::byIdPrefix("colour.ff"));
      input::press("space");
    }
    program.waitUntilGone(Query::byId("colour.sheet"));
    input::press("space");
    program.waitFor(Query::byIdPrefix("codex.colour."));
    input::press("Escape");
    program.waitUntilGone(Query::byIdPrefix("codex.colour."));
  }
  EXPECT_EQ(program.close(), 0);
}

// History and the pages Manage opens have the keyboard in their work, not
// on Back, where a Space typed at once closed them (in History it opens the
// newest snapshot); Alt+1 to 4 put it in
// the tab's work, not on the rail's button.
TEST(KeyboardPlaceJourney, PagesAndTabsOpenWithTheKeyboardWhereTheirWorkIs) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::type("Low tide.");

  const struct {
    const char* tab;
    const char* region;
  } tabs[] = {{"alt+1", "manage.screen"}, {"alt+2", "plan.screen"}, {"alt+3", "contents.list"}, {"alt+4", "write.screen"}};
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.tab);
    input::press(tab.tab);
    waitForFocusWithin(program, tab.region);
  }

  const struct {
    const char* opener;
    const char* page;
    const char* work;
    const char* spaceOpens;  // what a Space typed there opens, if anything harmless
  } pages[] = {
      {"manage.snapshots", "history.screen", "history.list", "history.restore"},
      {"manage.settings", "settings.screen", "settings.screen", nullptr},
      {"manage.about", "about.screen", "about.screen", nullptr},
      {"manage.switch", "projects.screen", "projects.screen", nullptr},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    input::press("alt+1");
    program.clickInView(Query::byId(page.opener), "manage.screen");
    program.waitFor(Query::byId(page.page));
    EXPECT_NE(waitForFocusWithin(program, page.work).name(), "Back");
    if (page.spaceOpens) {
      input::press("space");
      program.waitFor(Query::byId(page.spaceOpens));
      input::press("Escape");
      program.waitUntilGone(Query::byId(page.spaceOpens));
    }
    input::press("Escape");
    program.waitUntilGone(Query::byId(page.page));
  }
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
