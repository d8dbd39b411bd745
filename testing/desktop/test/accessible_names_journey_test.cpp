// What a screen reader is told of controls the author changed or that show
// no text of their own, read through the accessibility tree.
#include <gtest/gtest.h>

#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <tavro_platform/testing/silent_peer.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tavro::desktop;

TEST(AccessibleNamesJourney, ARenamedSceneAndTheExportSwitchAreNamedAsTheyShow) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  const std::string title = program.waitFor(Query::byIdPrefix("doc-")).name();

  // Renamed in Contents, the scene's text is named by its new title.
  input::press("alt+3");
  Query row = Query::byIdPrefix("row.title.");
  const Element scene = program.waitFor(row.withName(title));
  input::rightClick(program.waitUntilSettled(scene, "the scene's row").centre());
  program.click(Query::byIdPrefix("row.menu.rename."));
  program.waitFor(Query::byId("prompt.ok"));
  input::press("ctrl+a");
  input::type("Harbour at night\n");
  program.waitUntilGone(Query::byId("prompt.ok"));
  input::press("alt+4");
  program.waitUntil([&] { return program.waitFor(Query::byIdPrefix("doc-")).name() == "Harbour at night"; },
                    "the scene's text named by its new title");

  // The switch for chapter breaks is named as its label reads.
  input::press("alt+1");
  program.clickInView(Query::byId("manage.export"), "manage.screen");
  EXPECT_EQ(program.waitFor(Query::byId("export.breaks")).name(), "Start chapters on a new page");
  input::press("Escape");
  program.waitUntilGone(Query::byId("export.sheet"));
  EXPECT_EQ(program.close(), 0);
}

// A program with the AI on in full, so the Plan tab offers its steps. The
// relay takes the start's request for the credits and never answers: the
// close still ends the program at once.
class FullAiProgram {
 public:
  FullAiProgram() { program.activate(); }

  ScratchHome home;
  tavro::platform::testing::SilentPeer relay;
  Program program{withFullAiPreferences()};

 private:
  const ScratchHome& withFullAiPreferences() {
    const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
    std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "aiMode": "full", )"
        << R"("relayChatBase": ")" << relay.url("") << R"(", "relayAccountBase": ")" << relay.url("") << R"("})";
    return home;
  }
};

// The Plan tab's lists and the Steps cards are named as they read, so a
// screen reader says which list it is in and which item it is on.
TEST(AccessibleNamesJourney, ThePlanListsAndTheStepsAreNamedAsTheyRead) {
  FullAiProgram started;
  Program& program = started.program;

  // A new note: back on Plan, its list and its row are named.
  input::press("alt+2");
  program.click(Query::byId("plan.empty.notes"));
  program.waitFor(Query::byId("prompt.ok"));
  input::press("ctrl+a");
  input::type("Lighthouse keepers\n");
  program.waitFor(Query::byId("write.screen"));
  input::press("alt+2");
  EXPECT_EQ(program.waitFor(Query::byId("plan.notes")).name(), "Notes");
  EXPECT_EQ(program.waitFor(Query::byIdPrefix("note.").withRole("list item")).name(), "Lighthouse keepers");

  // Each step's card is named by its title, and its mark by how far it is.
  program.click(Query::byId("plan.steps"));
  const Element card = program.waitFor(Query::byId("steps.style"));
  EXPECT_EQ(card.name(), "1. Style");
  EXPECT_EQ(program.waitFor(Query::byIdPrefix("steps.style.").withRole("icon")).name(), "To do");
  // The Style sheet's note says what it is for.
  program.click(Query::byId("steps.style.choose"));
  // (below the choices, which the sheet's scroll may hold out of view).
  EXPECT_EQ(program.waitFor(Query::byId("steps.style.extra").anywhere()).name(), "Anything else");
  input::press("Escape");
  program.waitUntilGone(Query::byId("steps.style.sheet"));
  program.waitUntil([&] { return started.relay.heard(); }, "the relay to take the start's request");
  EXPECT_EQ(program.close(), 0);
}

// Tab walks the Style sheet's choices one stop each, every stop a choice
// named as it reads: no unnamed list item stands between two of them.
TEST(AccessibleNamesJourney, TheStyleSheetsChoicesAreOneNamedTabStopEach) {
  FullAiProgram started;
  Program& program = started.program;
  input::press("alt+2");
  program.click(Query::byId("plan.steps"));
  program.click(Query::byId("steps.style.choose"));
  program.waitFor(Query::byId("steps.style.sheet"));
  const std::size_t choices =
      program.application().findAll(Query::byIdPrefix("steps.style.").withRole("toggle button").anywhere()).size();
  ASSERT_GE(choices, 20u);

  std::vector<std::string> stops;
  std::optional<Element> at = program.focus();
  // The sheet may open with the keyboard on its first choice.
  if (at && at->id().starts_with("steps.style.") && at->role() == "toggle button") stops.push_back(at->name());
  while (stops.size() <= 2 * choices + 4) {
    input::press("Tab");
    program.waitUntil(
        [&] {
          const std::optional<Element> now = program.focus();
          return now && now != at;
        },
        "Tab to move the keyboard on");
    at = program.focus();
    if (at->id() == "steps.style.extra") break;
    if (stops.empty() && !at->id().starts_with("steps.style.")) continue;  // what comes before the choices
    stops.push_back(at->name());
    EXPECT_EQ(at->role(), "toggle button") << "stop " << stops.size() << " is no choice";
    EXPECT_FALSE(at->name().empty()) << "stop " << stops.size() << " is unnamed";
  }
  EXPECT_EQ(stops.size(), choices) << "Tab stops over " << choices << " choices";
  input::press("Escape");
  program.waitUntilGone(Query::byId("steps.style.sheet"));
  EXPECT_EQ(program.close(), 0);
}

// Tab goes from a Steps card's button to the next card's, stopping on no
// unnamed cell of the row that holds them.
TEST(AccessibleNamesJourney, TheStepsCardsButtonsAreOneNamedTabStopEach) {
  FullAiProgram started;
  Program& program = started.program;
  input::press("alt+2");
  program.click(Query::byId("plan.steps"));
  program.waitUntilClickable(Query::byId("steps.synopsis.write"), "Write it");
  std::optional<Element> at = program.focus();
  const auto tab = [&] {
    input::press("Tab");
    program.waitUntil(
        [&] {
          const std::optional<Element> now = program.focus();
          return now && now != at;
        },
        "Tab to move the keyboard on");
    at = program.focus();
  };
  for (int stop = 0; stop < 40 && at->id() != "steps.style.choose"; ++stop) tab();
  ASSERT_EQ(at->id(), "steps.style.choose") << "Tab never reached the first card's button";
  tab();
  EXPECT_EQ(at->id(), "steps.synopsis.write") << "Tab stopped on " << at->role() << " '" << at->name() << "'";
  EXPECT_EQ(at->name(), "Write it");
  EXPECT_EQ(program.close(), 0);
}

// A project titled with 500 letters: Manage names it to a screen reader as
// every other long name is named, its first 160 letters and "…", the
// whole title in its tooltip.
TEST(AccessibleNamesJourney, ALongProjectTitleIsNamedAsFarAsAnyName) {
  ScratchHome home;
  const std::string title = "Harbour" + std::string(493, 'o');
  makeLibraryWithProject(home.path(), title);
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  const Element shown = program.waitFor(Query::byId("manage.projectTitle"));
  EXPECT_EQ(shown.name(), title.substr(0, 160) + "\u2026");
  EXPECT_EQ(program.close(), 0);
}

// A new pronunciation's "Hear it" is a button of its own, after the field
// it speaks, which Tab comes to and names.
TEST(AccessibleNamesJourney, APronunciationsHearItIsAButtonTabComesTo) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "voiceOn": true})";
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.pronunciations"), "manage.screen");
  program.click(Query::byId("pron.add"));
  program.waitForFocus(Query::byId("pron.word"));
  input::press("Tab");
  program.waitForFocus(Query::byId("pron.say"));
  input::press("Tab");
  const Element hear = program.waitForFocus(Query::byId("pron.say.hear"));
  EXPECT_EQ(hear.role(), "push button");
  EXPECT_EQ(hear.name(), "Hear it");
  input::press("Escape");
  program.waitUntilGone(Query::byId("pron.dialog"));
  EXPECT_EQ(program.close(), 0);
}

// One round of Tab over Plan's notes list, with a character and no note:
// every stop says what it is (no heading, "No notes yet." or panel is a
// stop of its own), and Note, drawn at the page's foot, comes after Steps
// at its top.
TEST(AccessibleNamesJourney, EveryStopOfThePlansNotesIsNamedAndNoteComesAfterSteps) {
  FullAiProgram started;
  Program& program = started.program;
  addTheFirstCharacter(program, "Wren");
  input::press("alt+2");
  program.waitFor(Query::byId("plan.notes"));
  program.click(Query::byId("plan.add.character"));
  program.waitFor(Query::byId("prompt.ok"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("prompt.ok"));

  std::vector<std::pair<std::string, std::string>> stops;  // id and name
  for (int presses = 0; presses < 60; ++presses) {
    const std::optional<Element> focused = program.focus();
    ASSERT_TRUE(focused) << "the keyboard is nowhere";
    if (!stops.empty() && focused->id() == stops.front().first && focused->name() == stops.front().second) break;
    stops.emplace_back(focused->id(), focused->name());
    input::press("Tab");
    program.waitUntil([&] { return program.focus() != focused; }, "Tab to move the keyboard on");
  }
  const auto at = [&](const std::string& id) {
    return std::find_if(stops.begin(), stops.end(), [&](const auto& stop) { return stop.first == id; }) - stops.begin();
  };
  std::rotate(stops.begin(), stops.begin() + at("tab.manage"), stops.end());
  for (const auto& [id, name] : stops) EXPECT_FALSE(name.empty()) << "a stop with no name (id \"" << id << "\")";
  ASSERT_LT(at("plan.newNote"), static_cast<long>(stops.size())) << "Tab never reached Note";
  ASSERT_LT(at("plan.steps"), static_cast<long>(stops.size())) << "Tab never reached Steps";
  EXPECT_LT(at("plan.steps"), at("plan.newNote"));
  EXPECT_LT(at("plan.add.character"), at("plan.newNote"));
  EXPECT_EQ(program.close(), 0);
}

// The text fields of Find and of the Info sheet are in the tree, named by
// their labels, and the one the author types in has the focus, so a screen
// reader says where the keys go and reads back what they wrote; the notes
// written there are kept by a window closed right after the sheet.
TEST(AccessibleNamesJourney, TheFindAndInfoFieldsAreNamedAndHoldTheFocus) {
  ScratchHome home;
  const std::string scene = fillDraft(makeLibraryWithProject(home.path(), "Harbour Lights"), 1, 1).front();
  Program program(home);
  program.activate();

  input::press("alt+3");
  program.click(Query::byId("contents.find"));
  const Element find = program.waitForFocus(Query::byId("find.query"));
  EXPECT_EQ(find.name(), "Find");
  EXPECT_EQ(find.role(), "text");
  input::type("harbour");
  program.waitForText(find, "harbour");
  input::press("Tab");
  const Element replacement = program.waitForFocus(Query::byId("find.replacement"));
  EXPECT_EQ(replacement.name(), "Replace with");
  input::press("Escape");
  program.waitUntilGone(Query::byId("find.screen"));

  const Element row = program.waitFor(Query::byId("row.title." + scene));
  const std::string title = row.name();
  input::rightClick(program.waitUntilSettled(row, "the scene's row").centre());
  program.click(Query::byId("row.menu.info." + scene));
  const Element titleField = program.waitForFocus(Query::byId("inspector.title"));
  EXPECT_EQ(titleField.name(), "Title");
  EXPECT_EQ(titleField.text(), title);
  for (const auto& [key, name] : {std::pair{"inspector.synopsis", "Synopsis"}, std::pair{"inspector.notes", "Notes"}}) {
    input::press("Tab");
    const Element field = program.waitForFocus(Query::byId(key));
    EXPECT_EQ(field.name(), name);
    EXPECT_TRUE(field.editable()) << name;
  }
  input::type("Fog at dawn");
  program.waitForText(program.waitFor(Query::byId("inspector.notes")), "Fog at dawn");
  input::press("Escape");
  program.waitUntilGone(Query::byId("inspector"));
  EXPECT_EQ(program.close(), 0);
  std::vector<std::string> keeping;
  for (const std::string& path : filesBelow(home.path() + "/Tavro", ".md")) {
    if (readFile(path).value_or("").find("Fog at dawn") != std::string::npos) keeping.push_back(path);
  }
  EXPECT_EQ(keeping.size(), 1u) << "the notes typed into the Info sheet";
}

// Controls that show an icon, a number or a sign say what they are and what
// they act on: Contents' list, its dictation button and drag handles, the
// assistant's credits and its chips, every stop of its sheet's Tab walk,
// and the Plan's add buttons.
TEST(AccessibleNamesJourney, ControlsWithoutWordsSayWhatTheyActOn) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  // The relay takes the credits' request and never answers: the balance is
  // not known while the sheet shows.
  tavro::platform::testing::SilentPeer relay;
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "aiMode": "full", )"
      << R"("voiceOn": true, "relayChatBase": ")" << relay.url("") << R"(", "relayAccountBase": ")" << relay.url("")
      << R"("})";
  Program program(home);
  program.activate();

  input::press("alt+3");
  EXPECT_EQ(program.waitFor(Query::byId("contents.list")).name(), "Contents");
  const Element row = program.waitFor(Query::byId("row.title." + scenes[0]));
  const std::string title = row.name();
  input::rightClick(program.waitUntilSettled(row, "the scene's row").centre());
  program.click(Query::byId("row.menu.move." + scenes[0]));
  EXPECT_EQ(program.waitFor(Query::byId("row.drag." + scenes[0])).name(), "Drag to reorder " + title);
  // The move bar's steps, icons alone on the screen, name what they move.
  EXPECT_EQ(program.waitFor(Query::byId("move.down")).name(), "Move " + title + " down");
  EXPECT_EQ(program.waitFor(Query::byId("move.indent")).name(), "Move " + title + " into the folder above");
  program.click(Query::byId("contents.done"));
  program.waitUntilGone(Query::byId("row.drag." + scenes[0]));
  EXPECT_EQ(program.waitFor(Query::byId("contents.dictateNew")).name(), "Dictate new scene here");

  // A first character: the Plan lists its sections, each with its own add.
  addTheFirstCharacter(program, "Wren");
  input::press("alt+2");
  EXPECT_EQ(program.waitFor(Query::byId("plan.add.character")).name(), "Add a character");
  EXPECT_EQ(program.waitFor(Query::byId("plan.add.place")).name(), "Add a place");

  // The assistant over a paragraph: its context chips show once a request
  // is typed.
  input::press("alt+4");
  program.click(Query::byId("write.suggest"));
  const Element request = program.waitForFocus(Query::byId("ai.request"));
  EXPECT_EQ(program.waitFor(Query::byId("ai.credits")).name(), "AI credits: balance not known yet");
  input::type("make it shorter");
  program.waitForText(request, "make it shorter");
  program.waitFor(Query::byId("ai.chip.0"));
  int removes = 0;
  for (const Element& chip : program.application().findAll(Query::byIdPrefix("ai.chip."))) {
    if (!chip.id().ends_with(".remove")) continue;
    ++removes;
    const std::string leaves = program.waitFor(Query::byId(chip.id().substr(0, chip.id().size() - 7))).name();
    EXPECT_EQ(chip.name(), "Leave out " + leaves);
  }
  EXPECT_GT(removes, 0);

  // Every stop of the sheet's Tab walk has a name, until the walk comes
  // back to the request.
  std::vector<std::string> stops;
  for (int step = 0; step < 30; ++step) {
    const std::optional<Element> before = program.focus();
    input::press("Tab");
    program.waitUntil([&] { return program.focus() && program.focus() != before; }, "the focus moved on by Tab");
    const Element stop = *program.focus();
    if (stop == request) break;
    stops.push_back(stop.role() + " " + stop.id() + " '" + stop.name() + "'");
    EXPECT_FALSE(stop.name().empty()) << "an unnamed stop after "
                                      << (stops.size() > 1 ? stops[stops.size() - 2] : "the request");
  }
  EXPECT_GT(stops.size(), 3u);
  input::press("Escape");
  program.waitUntilGone(Query::byId("ai.sheet"));
  EXPECT_EQ(program.close(), 0);
}

// The author past the new project's title, on the page of the ways of writing.
void startOnTheWaysOfWriting(Program& program) {
  program.activate();
  program.click(Query::byId("onboarding.newProject"));
  program.waitForFocus(Query::byId("newProject.title"));
  input::type("The Lighthouse\n");
}

// A character's colour sheet as a screen reader reads it: each of the
// twelve swatches named for its colour, the chosen one alone checked and
// holding the keyboard; a colour chosen from the keyboard is the one checked,
// with the keyboard on it, when it opens again.
TEST(AccessibleNamesJourney, TheColourSwatchesAreNamedWithTheChosenOneChecked) {
  const std::vector<std::pair<std::string, std::string>> swatches{
      {"colour.ffa33b2b", "Red"},    {"colour.ff2b4c7e", "Blue"},  {"colour.ff2f6b4f", "Green"},
      {"colour.ff6b3f8e", "Purple"}, {"colour.ff8e5e12", "Ochre"}, {"colour.ff1f6f78", "Teal"},
      {"colour.ff9a4a6a", "Rose"},   {"colour.ff4f5b2a", "Olive"}, {"colour.ffb35a00", "Orange"},
      {"colour.ff00699e", "Azure"},  {"colour.ff5b3a29", "Brown"}, {"colour.ff7a1e48", "Wine"},
  };
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  addTheFirstCharacter(program, "Wren");
  const auto openSheet = [&] {
    input::press("alt+2");
    program.click(Query::byIdPrefix("codex.menu."));
    program.click(Query::byIdPrefix("codex.colour."));
    program.waitFor(Query::byId("colour.sheet"));
  };
  const auto expectChecked = [&](const std::string& chosen) {
    for (const auto& [id, name] : swatches) {
      const Element swatch = program.waitFor(Query::byId(id));
      EXPECT_EQ(swatch.name(), name) << id;
      EXPECT_EQ(swatch.checked(), id == chosen) << name;
    }
  };
  // The first character has the palette's first colour.
  openSheet();
  expectChecked("colour.ffa33b2b");
  program.waitForFocus(Query::byId("colour.ffa33b2b"));
  for (int presses = 0; presses < 5; ++presses) input::press("Tab");
  const Element teal = program.waitForFocus(Query::byId("colour.ff1f6f78"));
  EXPECT_EQ(teal.name(), "Teal");
  input::press("space");
  program.waitUntilGone(Query::byId("colour.sheet"));
  openSheet();
  expectChecked("colour.ff1f6f78");
  program.waitForFocus(Query::byId("colour.ff1f6f78"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("colour.sheet"));
  EXPECT_EQ(program.close(), 0);
}

// A character's colour sheet closed with Escape gives the keyboard back to
// the row's ⋮ it was opened from, whether a pointer or a screen reader (the
// button's accessible action, which moves no keyboard) pressed it; after
// the screen reader's press it went back to the Plan tab's button, where
// the next Space would have chosen the tab.
TEST(AccessibleNamesJourney, AColourSheetClosedGivesTheKeyboardBackToTheButtonThatOpenedIt) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  addTheFirstCharacter(program, "Wren");
  const struct {
    const char* road;
    std::function<void(const Element&)> press;
  } roads[] = {
      {"the pointer",
       [&](const Element& more) { input::click(program.waitUntilSettled(more, "the row's ⋮").centre()); }},
      {"a screen reader", [](const Element& more) { more.doAction("click"); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    input::press("alt+4");
    input::press("alt+2");
    const Element more = program.waitFor(Query::byIdPrefix("codex.menu."));
    road.press(more);
    program.click(Query::byIdPrefix("codex.colour."));
    program.waitFor(Query::byId("colour.sheet"));
    input::press("Escape");
    program.waitUntilGone(Query::byId("colour.sheet"));
    EXPECT_EQ(program.waitForFocus(Query::byIdPrefix("codex.menu.")), more);
  }
  EXPECT_EQ(program.close(), 0);
}

// A first start with voice on, so that every way of writing is offered.
void writeVoiceOnFirstStart(const ScratchHome& home) {
  std::filesystem::create_directories(supportFolderOf(home.path()));
  std::ofstream(supportFolderOf(home.path()) + "/preferences.json") << R"({"voiceOn": true})";
}

// A new author's first steps as an assistive tool reads them: the ways of
// writing are one group of choices, only the chosen one checked.
TEST(AccessibleNamesJourney, TheWaysOfWritingAreChoicesWithTheChosenOneChecked) {
  ScratchHome home;
  writeVoiceOnFirstStart(home);
  Program program(home);
  startOnTheWaysOfWriting(program);
  const char* styles[] = {"onboarding.style.type", "onboarding.style.talk", "onboarding.style.both"};
  for (const char* chosen : {"onboarding.style.type", "onboarding.style.talk"}) {
    SCOPED_TRACE(chosen);
    input::click(program.waitUntilClickable(Query::byId(chosen), "the way of writing").centre());
    program.waitUntil([&] { return program.waitFor(Query::byId(chosen)).checked(); }, "the choice checked");
    for (const char* style : styles) {
      const Element card = program.waitFor(Query::byId(style));
      EXPECT_EQ(card.role(), "radio button") << style;
      EXPECT_EQ(card.checked(), std::string(style) == chosen) << style;
    }
  }
  program.click(Query::byId("onboarding.continue"));
  program.waitFor(Query::byId("onboarding.voice"));
  EXPECT_EQ(program.close(), 0);
}

// The same by keyboard, as radio buttons: the arrows choose the way they
// come to, the keyboard with it, round the group; Tab leaves the group
// from the chosen way, and comes back to it.
TEST(AccessibleNamesJourney, TheWaysOfWritingTakeTheArrowsAndTabAsRadioButtons) {
  ScratchHome home;
  writeVoiceOnFirstStart(home);
  Program program(home);
  startOnTheWaysOfWriting(program);
  const auto chosenAndFocused = [&](const std::string& way) {
    program.waitUntil(
        [&] {
          const std::optional<Element> focus = program.focus();
          if (!focus || focus->id() != way || !focus->checked()) return false;
          for (const char* other : {"onboarding.style.type", "onboarding.style.talk", "onboarding.style.both"}) {
            if (other != way && program.waitFor(Query::byId(other)).checked()) return false;
          }
          return true;
        },
        way + " chosen alone, with the keyboard");
  };
  // The page opens with the keyboard on the way chosen for a new author.
  chosenAndFocused("onboarding.style.both");
  const struct {
    const char* key;
    const char* way;
  } steps[] = {
      {"Up", "onboarding.style.talk"},    {"Up", "onboarding.style.type"},   {"Down", "onboarding.style.talk"},
      {"Right", "onboarding.style.both"}, {"Down", "onboarding.style.type"}, {"Left", "onboarding.style.both"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " to " + step.way);
    input::press(step.key);
    chosenAndFocused(step.way);
  }
  input::press("Tab");
  program.waitForFocus(Query::byId("onboarding.continue"));
  input::press("shift+Tab");
  chosenAndFocused("onboarding.style.both");
  input::press("Down");
  chosenAndFocused("onboarding.style.type");
  input::press("shift+Tab");
  program.waitUntil(
      [&] {
        const std::optional<Element> focus = program.focus();
        return focus && !focus->id().starts_with("onboarding.style.");
      },
      "Shift+Tab to leave the ways of writing");
  EXPECT_EQ(program.close(), 0);
}

// Each voice engine's button names the engine it acts on, not the kind its
// tile's title gives ("Light", "Cloud"), which several engines share.
TEST(AccessibleNamesJourney, EachVoiceEnginesButtonNamesItsEngine) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.settings"), "manage.screen");
  program.clickInView(Query::byId("settings.speech"), "settings.screen");
  program.clickInView(Query::byId("speech.engines"), "speech.screen");
  const Element screen = program.waitFor(Query::byId("speech.engines.screen"));
  const Element addKey = program.waitFor(Query::byId("speech.engine.elevenlabs.addKey").anywhere());
  EXPECT_EQ(addKey.name(), "Add key ElevenLabs");
  // Every engine's button ends with the engine's name, which leads the
  // tile's subtitle.
  const std::string prefix = "speech.engine.";
  int buttons = 0;
  for (const Element& button : screen.findAll(Query::byIdPrefix(prefix).withRole("push button").anywhere())) {
    const std::string id = button.id();
    const std::string engine = id.substr(prefix.size(), id.rfind('.') - prefix.size());
    const std::string subtitle = program.waitFor(Query::byId("engine." + engine + ".subtitle").anywhere()).name();
    const std::string model = subtitle.substr(0, subtitle.find(" \u00B7 "));
    EXPECT_TRUE(button.name().ends_with(" " + model)) << id << " is named \"" << button.name() << "\"";
    ++buttons;
  }
  EXPECT_GT(buttons, 1);
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
