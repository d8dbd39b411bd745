// Where the keyboard is as prompts, sheets and pages close or open, read
// through the accessibility tree, and the keys typed straight after landing
// there.
#include <gtest/gtest.h>

#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tavro::desktop;

// The name of the control with the keyboard, once it lies inside the
// region; a failure of the test when it does not, which goes on to the
// next case.
std::string focusWithin(Program& program, const std::string& region) {
  Query focused;
  focused.focused = true;
  std::optional<Element> found;
  try {
    program.waitUntil(
        [&] {
          found = program.waitFor(Query::byId(region)).find(focused);
          return found.has_value();
        },
        "the keyboard inside " + region);
  } catch (const std::exception& error) {
    const std::optional<Element> focus = program.focus();
    ADD_FAILURE() << error.what() << "; it is on " << (focus ? focus->id() + " '" + focus->name() + "'" : "nothing");
    return "";
  }
  return found->name();
}

// A colour chosen for a character, by the pointer or the keyboard, or a
// character renamed gives the keyboard back to the row's ⋮ that opened the
// sheet or the prompt, made anew with the change: a Space typed then opens
// the row's menu again, where the keyboard was nowhere once the list of two
// characters had been rebuilt.
TEST(KeyboardPlaceJourney, AColourChosenOrACharacterRenamedGivesTheKeyboardBackToTheRowsButton) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  addTheFirstCharacter(program, "Wren");
  input::press("alt+4");
  input::press("alt+2");
  program.click(Query::byId("plan.add.character"));
  program.waitFor(Query::byId("prompt.ok"));
  input::type("Moss\n");
  program.waitUntilGone(Query::byId("prompt.ok"));
  program.waitFor(Query::byId("character.voice"));
  input::press("alt+4");
  input::press("alt+2");
  // The characters' files, to see each change kept.
  const auto characters = [&] {
    std::string text;
    for (const std::string& file : filesBelow(library.projectFolder + "/codex", ".md")) text += readFile(file).value_or("");
    return text;
  };
  const struct {
    const char* road;
    const char* choice;
    std::function<void()> answer;
  } roads[] = {
      {"a colour chosen by the pointer", "codex.colour.",
       [&] { program.click(Query::byIdPrefix("colour.ff")); }},
      {"a colour chosen by the keyboard", "codex.colour.",
       [&] {
         program.waitForFocus(Query::byIdPrefix("colour.ff"));
         input::press("Right");
         input::press("space");
       }},
      {"a rename", "codex.rename.",
       [&] {
         program.waitFor(Query::byId("prompt.ok"));
         input::press("ctrl+a");
         input::type("Moss Hale\n");
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    program.click(Query::byIdPrefix("codex.menu."));
    program.click(Query::byIdPrefix(road.choice));
    const std::string before = characters();
    road.answer();
    program.waitUntilGone(Query::byId("colour.sheet"));
    program.waitUntilGone(Query::byId("prompt.ok"));
    program.waitUntil([&] { return characters() != before; }, std::string(road.road) + ", kept in the character's file");
    // Once the list has been made anew with it.
    program.waitUntilSettled(Query::byIdPrefix("codex.menu."), "the row's ⋮");
    try {
      program.waitForFocus(Query::byIdPrefix("codex.menu."));
      input::press("space");
      program.waitFor(Query::byIdPrefix("codex.colour."));
      input::press("Escape");
      program.waitUntilGone(Query::byIdPrefix("codex.colour."));
    } catch (const std::exception& error) {
      // On to the next road.
      ADD_FAILURE() << error.what();
    }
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
    focusWithin(program, tab.region);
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
    const std::string focus = focusWithin(program, page.work);
    EXPECT_NE(focus, "Back");
    if (page.spaceOpens && !focus.empty()) {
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

// A confirm dialog opened by a screen reader's press of Empty trash (which
// moves no keyboard) gives the keyboard back to Empty trash: a Space typed
// at once asks again, where it went back to the row that had it and would
// have opened that scene.
TEST(KeyboardPlaceJourney, AConfirmDialogGivesTheKeyboardBackToTheButtonAScreenReaderPressed) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  const std::string title = program.waitFor(Query::byIdPrefix("doc-")).name();
  input::press("alt+3");
  const Element scene = program.waitFor(Query::byIdPrefix("row.title.").withName(title));
  input::rightClick(program.waitUntilSettled(scene, "the scene's row").centre());
  program.click(Query::byIdPrefix("row.menu.trash."));
  const Element empty = program.waitFor(Query::byId("contents.emptyTrash"));
  focusWithin(program, "contents.list");

  empty.doAction("click");
  program.waitFor(Query::byId("contents.emptyTrash.confirm"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("contents.emptyTrash.confirm"));
  input::press("space");
  program.waitFor(Query::byId("contents.emptyTrash.confirm"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("contents.emptyTrash.confirm"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
