// Find and replace, opened from Contents with a real mouse and keyboard:
// the keys typed as it opens go into its Find field, and they find the
// scene's words; its scopes are chosen by keyboard as radio buttons are.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "one_program_suite.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace tavro::desktop;

class FindJourney : public OneProgramSuite<FindJourney> {
 protected:

  // Contents' magnifier opens the page; the Find button stays disabled
  // until the Find field holds something.
  Element openFind() {
    input::press("alt+3");
    program->click(Query::byId("contents.find"));
    program->waitFor(Query::byId("find.screen"));
    return program->waitFor(Query::byId("find.search"));
  }

  // What the count line says once the search is done.
  void waitForCount(const std::string& count) {
    program->waitUntil(
        [&] {
          const std::optional<Element> line = program->application().find(Query::byId("find.count"));
          return line && line->name() == count;
        },
        "the search to say \"" + count + "\"");
  }

};

TEST_F(FindJourney, AWordTypedIntoAFreshlyOpenedFindIsFound) {
  const Element editor = program->waitFor(Query::byIdPrefix("doc-"));
  input::clickAtCharacter(editor, 0);
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::type("Ada rowed out. Ada came back.");
  program->waitForText(editor, "Ada rowed out. Ada came back.");

  Element search = openFind();
  input::type("Ada");
  program->waitUntil([&] { return search.sensitive(); }, "the Find button enabled by the typed word");
  input::press("Return");
  waitForCount("2 matches in 1 document");

  // Shown again on the way back from the review, the field has the
  // keyboard with the word all selected, so the next word replaces it.
  program->click(Query::byId("find.review"));
  program->waitFor(Query::byId("changeset.screen"));
  input::press("Escape");
  program->waitUntilGone(Query::byId("changeset.screen"));
  program->waitFor(Query::byId("find.screen"));
  input::type("rowed\n");
  waitForCount("1 match in 1 document");

  // A new Find has the keyboard in its field again.
  input::press("Escape");
  program->waitUntilGone(Query::byId("find.screen"));
  search = openFind();
  input::type("came");
  program->waitUntil([&] { return search.sensitive(); }, "the Find button enabled by the typed word");
  input::press("Return");
  waitForCount("1 match in 1 document");
}

// Write chosen by its key the moment Find has closed, with Contents and
// Find opened by the pointer: the keys typed at once land in the text,
// where they went to the keyboard row's first key until the text asked
// for the keyboard again (the letters lost, a space turning italic on).
TEST(FindThenWrite, KeysTypedTheMomentWriteShowsLandInTheText) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  input::clickAtCharacter(editor, 0);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  program.click(Query::byId("tab.contents"));
  program.click(Query::byId("contents.find"));
  program.waitForFocus(Query::byId("find.query"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("find.screen"));
  input::press("alt+4");
  input::type("Rain fell on the quay");
  program.waitForText(editor, "Rain fell on the quay");
  for (const int offset : {0, 5, 18}) EXPECT_NE(editor.attribute(offset, "style"), "italic") << offset;
  EXPECT_EQ(program.close(), 0);
}

// The scope chips by keyboard, as radio buttons: Tab comes to the chosen
// scope alone and leaves the group from it; the arrows choose the scope
// they come to, round the group, and the search runs again in it. The word
// is in a codex entry alone, so only Everything finds it.
TEST(FindScopeJourney, TheScopesTakeTheArrowsAndTabAsRadioButtons) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::filesystem::create_directories(library.projectFolder + "/codex");
  std::ofstream(library.projectFolder + "/codex/c1.md")
      << "---\nid: c1\nkind: character\nname: Mara Vale\n---\n\nShe keeps the lantern.\n";
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+3");
  program.click(Query::byId("contents.find"));
  program.waitForFocus(Query::byId("find.query"));
  input::type("lantern\n");

  const char* scopes[] = {"find.scope.scene", "find.scope.chapter", "find.scope.draft", "find.scope.everything"};
  const auto chosenWithTheKeyboard = [&](const std::string& scope, const std::string& result) {
    program.waitUntil(
        [&] {
          const std::optional<Element> focus = program.focus();
          if (!focus || focus->id() != scope) return false;
          for (const char* chip : scopes) {
            const Element shown = program.waitFor(Query::byId(chip));
            if (shown.role() != "radio button" || shown.checked() != (chip == scope)) return false;
          }
          const Element application = program.application();
          const std::optional<Element> line = application.find(Query::byId("find.count"));
          const std::optional<Element> none = application.find(Query::byId("find.none"));
          return (line && line->name() == result) || (none && none->name() == result);
        },
        scope + " chosen alone, with the keyboard, and the search saying \"" + result + "\"");
  };
  // From the fields, Tab stops at the chosen scope, the draft.
  input::press("Tab");
  program.waitForFocus(Query::byId("find.replacement"));
  input::press("Tab");
  chosenWithTheKeyboard("find.scope.draft", "No matches in draft.");
  const struct {
    const char* key;
    const char* scope;
    const char* result;
  } steps[] = {
      {"Right", "find.scope.everything", "1 match in 1 document"},
      {"Right", "find.scope.scene", "No matches in this scene."},
      {"Left", "find.scope.everything", "1 match in 1 document"},
      {"Up", "find.scope.draft", "No matches in draft."},
      {"Up", "find.scope.chapter", "No matches in this chapter."},
      {"Down", "find.scope.draft", "No matches in draft."},
      {"Down", "find.scope.everything", "1 match in 1 document"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " to " + step.scope);
    input::press(step.key);
    chosenWithTheKeyboard(step.scope, step.result);
  }
  // Tab leaves the group for the options, and Shift+Tab comes back to the
  // chosen scope, the one before it walked past.
  input::press("Tab");
  program.waitForFocus(Query::byId("find.matchCase"));
  input::press("shift+Tab");
  chosenWithTheKeyboard("find.scope.everything", "1 match in 1 document");
  input::press("shift+Tab");
  program.waitForFocus(Query::byId("find.replacement"));
  EXPECT_EQ(program.close(), 0);
}

// A folder in one scene's place: Find says which scene it could not read,
// by its title, and why, in place of the machine's path; that scene's
// History compares nothing and says why in the sheet.
TEST(FindUnreadableScene, AFolderInAScenesPlaceIsNamedByItsTitle) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Disk Novel");
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  snapshotProject(library, "before the folder");
  const std::string file = library.projectFolder + "/text/" + scenes[1] + ".md";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  resumeAt(library, scenes[1]);
  Program program(home);
  program.activate();
  program.waitFor(Query::byId("write.title"));

  input::press("alt+3");
  program.click(Query::byId("contents.find"));
  program.waitForFocus(Query::byId("find.query"));
  input::type("lantern\n");
  const std::string said =
      "Couldn't search \u201CScene 1.2\u201D: a folder is in the way, where its file must go. Nothing else was "
      "searched.";
  program.waitUntil(
      [&] {
        const std::optional<Element> error = program.application().find(Query::byId("find.error"));
        return error && error->name() == said;
      },
      "Find to say \"" + said + "\"");
  input::press("Escape");
  program.waitUntilGone(Query::byId("find.screen"));

  input::press("alt+4");
  program.click(Query::byId("write.history"));
  program.click(Query::byIdPrefix("history.entry."));
  program.waitFor(Query::byId("history.sheet"));
  const std::string why = "Couldn't compare \u201CScene 1.2\u201D: a folder is in the way, where its file must go.";
  program.waitUntil(
      [&] {
        const std::optional<Element> failure = program.application().find(Query::byId("history.failure"));
        return failure && failure->name() == why;
      },
      "the compare to say \"" + why + "\"");
  input::press("Escape");
  program.waitUntilGone(Query::byId("history.sheet"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
