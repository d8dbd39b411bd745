// Where the keyboard is as prompts, sheets and pages close or open, read
// through the accessibility tree, and the keys typed straight after landing
// there.
#include <gtest/gtest.h>

#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

  // Each page by the controls that open it from Manage, one page after
  // another, and the region of its work.
  using Step = std::pair<const char*, const char*>;  // a control, the page it opens
  const struct {
    std::vector<Step> road;
    const char* work;
    const char* spaceOpens;  // what a Space typed there opens, if anything harmless
  } pages[] = {
      {{{"manage.snapshots", "history.screen"}}, "history.list", "history.restore"},
      {{{"manage.settings", "settings.screen"}}, "settings.screen", nullptr},
      {{{"manage.settings", "settings.screen"}, {"settings.speech", "speech.screen"}}, "speech.screen", nullptr},
      {{{"manage.settings", "settings.screen"}, {"settings.speech", "speech.screen"},
        {"speech.myVoices", "myVoices.screen"}},
       "myVoices.screen", nullptr},
      {{{"manage.about", "about.screen"}}, "about.screen", nullptr},
      {{{"manage.switch", "projects.screen"}}, "projects.screen", nullptr},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.road.back().second);
    input::press("alt+1");
    std::string in = "manage.screen";
    for (const auto& [control, opened] : page.road) {
      program.clickInView(Query::byId(control), in);
      program.waitFor(Query::byId(opened));
      in = opened;
    }
    EXPECT_NE(waitForFocusWithin(program, page.work).name(), "Back");
    if (page.spaceOpens) {
      input::press("space");
      program.waitFor(Query::byId(page.spaceOpens));
      input::press("Escape");
      program.waitUntilGone(Query::byId(page.spaceOpens));
    }
    for (std::size_t closed = 0; closed < page.road.size(); ++closed) {
      input::press("Escape");
      program.waitUntilGone(Query::byId(page.road[page.road.size() - 1 - closed].second));
    }
  }
  EXPECT_EQ(program.close(), 0);
}

// A prompt or a confirm dialog opened from a project's ⋮ gives the keyboard
// back to that ⋮, also when the answer rebuilt its row (a rename): a Space
// typed at once opens its menu again.
TEST(KeyboardPlaceJourney, APromptOrAConfirmDialogGivesTheKeyboardBackToTheButtonThatOpenedIt) {
  ScratchHome home;
  const LibraryProject harbour = makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.switch"), "manage.screen");
  program.waitFor(Query::byId("projects.screen"));
  const std::string more = "project.menu." + harbour.id;
  const struct {
    const char* road;
    const char* choice;
    const char* waitsFor;
    const char* answer;
  } roads[] = {
      {"a rename answered", "project.rename.", "prompt.ok", "Harbour at night\n"},
      {"a rename given up", "project.rename.", "prompt.ok", "\x1b"},
      {"a delete given up", "project.delete.", "project.delete.confirm", "\x1b"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    program.click(Query::byId(more));
    program.click(Query::byId(road.choice + harbour.id));
    program.waitFor(Query::byId(road.waitsFor));
    if (std::string(road.answer) == "\x1b") {
      input::press("Escape");
    } else {
      input::type(road.answer);
    }
    program.waitUntilGone(Query::byId(road.waitsFor));
    input::press("space");
    program.waitFor(Query::byId("project.rename." + harbour.id));
    input::press("Escape");
    program.waitUntilGone(Query::byId("project.rename." + harbour.id));
  }
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
