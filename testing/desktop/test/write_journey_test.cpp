// The author's basic journeys in the Write screen, with a real mouse and
// keyboard: what is typed and clicked reaches the scene's text, and the
// project's files keep it.
#include <gtest/gtest.h>

#include "one_program_suite.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "write_steps.hpp"

#include <algorithm>
#include <fstream>

namespace {

using namespace tavro::desktop;

bool aSceneFileHolds(const std::string& home, const std::string& text) {
  for (const std::string& path : filesBelow(home + "/Tavro", ".md")) {
    if (readFile(path).value_or("").find(text) != std::string::npos) return true;
  }
  return false;
}

// One program for the suite, on a novel's first scene; each test starts
// from an empty scene with the keyboard in it, and leaves the program on
// the scene with every menu and sheet it opened closed again.
class WriteJourney : public OneProgramSuite<WriteJourney> {
 protected:
  void SetUp() override { editor = emptiedEditor(*program); }
  void TearDown() override { startAfreshAfterAFailure(program, *home); }

  Element editor;
};

TEST_F(WriteJourney, AClickPlacesTheCaretWhereTheAuthorClicked) {
  input::type("First line\nSecond line");
  program->waitForText(editor, "First line\nSecond line");
  input::clickAtCharacter(editor, 0);
  program->waitUntil([&] { return editor.caret() == 0; }, "the caret at the start of the first line");
  input::type("X");
  program->waitForText(editor, "XFirst line\nSecond line");
}

// Keys sent the same instant as the click, with no wait between them, land
// where the click put the caret: at the start, inside a word, on the second
// line, and with the keyboard first on a button.
TEST_F(WriteJourney, AKeyTypedAtTheInstantOfAClickLandsAtTheClickedPlace) {
  input::type("First line\nSecond line");
  program->waitForText(editor, "First line\nSecond line");
  std::string expected = "First line\nSecond line";
  // Each click lands before a character of the text as it then is.
  for (const auto& [offset, fromAButton] : {std::pair{0, false}, {3, false}, {12, false}, {1, true}, {20, true}}) {
    if (fromAButton) {
      input::press("ctrl+Tab");  // on to the next control, a button
      program->waitUntil([&] { return !editor.focused(); }, "the keyboard away from the text");
    }
    input::clickAtCharacter(editor, offset);
    input::type("#");
    expected.insert(static_cast<std::size_t>(offset), "#");
    program->waitForText(editor, expected);
  }
}

TEST_F(WriteJourney, AClickInTheTextTakesTheKeyboardBackFromAButton) {
  input::type("Kept");
  program->waitForText(editor, "Kept");
  input::press("ctrl+Tab");  // on to the next control, a button
  program->waitUntil([&] { return !editor.focused(); }, "the keyboard away from the text");
  input::clickAtCharacter(editor, 4);
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::type("!");
  program->waitForText(editor, "Kept!");
}

TEST_F(WriteJourney, DraggingAndDoubleClickingSelectText) {
  input::type("Rain on the glass");
  program->waitForText(editor, "Rain on the glass");
  const Box from = editor.characterBox(0);
  const Box to = editor.characterBox(7);
  input::drag({from.x + 1, from.y + from.height / 2}, {to.x + 1, to.y + to.height / 2});
  program->waitUntil([&] { return editor.selection() == Range{0, 7}; }, "\"Rain on\" selected by the drag");
  const Box word = editor.characterBox(13);
  input::doubleClick({word.x + 1, word.y + word.height / 2});
  program->waitUntil([&] { return editor.selection() == Range{12, 17}; }, "\"glass\" selected by the double click");
}

// A double click on a word straight after typing selects the word, and a
// triple click the whole paragraph, though a click in the text came a moment
// before them elsewhere (the text view's own count of clicks starts again
// from one after such a click).
TEST_F(WriteJourney, ADoubleOrTripleClickStraightAfterTypingSelectsTheWordOrParagraph) {
  input::type("Julio went home.\nThe rain kept on.");
  program->waitForText(editor, "Julio went home.\nThe rain kept on.");
  const Box went = editor.characterBox(7);
  input::doubleClick({went.x + 1, went.y + went.height / 2});
  program->waitUntil([&] { return editor.selection() == Range{6, 10}; }, "\"went\" selected by the double click");
  const Box rain = editor.characterBox(21);
  input::tripleClick({rain.x + 1, rain.y + rain.height / 2});
  program->waitUntil(
      [&] {
        return editor.selection() == Range{17, 34};
      },
      "the second paragraph selected by the triple click");
}

// A double click past the end of a wrapped paragraph's last line selects
// the paragraph's last word, as a double click on that word would, and
// nothing of the next paragraph.
TEST_F(WriteJourney, ADoubleClickPastTheEndOfAWrappedParagraphSelectsItsLastWord) {
  std::string first;
  for (int i = 0; i < 6; ++i) first += "The rain kept falling on the old house by the river ";
  first += "and the glass.";
  const std::string text = first + "\nA second paragraph follows.";
  input::type(text);
  program->waitForText(editor, text);
  const int stop = static_cast<int>(first.size()) - 1;
  const Box start = editor.characterBox(0);
  const Box end = editor.characterBox(stop);
  ASSERT_GT(end.y, start.y) << "the first paragraph wraps";
  const Box shown = editor.box();
  input::doubleClick({std::min(end.x + end.width + 60, shown.x + shown.width - 4), end.y + end.height / 2});
  program->waitUntil(
      [&] {
        return editor.selection() == Range{stop - 5, stop};
      },
      "\"glass\" selected by the double click past the paragraph's end");
}

TEST_F(WriteJourney, ARightClickOpensTheMenuOfTheClickedParagraph) {
  input::type("One\nTwo");
  program->waitForText(editor, "One\nTwo");
  const Box first = editor.characterBox(1);
  input::rightClick({first.x + 1, first.y + first.height / 2});
  program->waitFor(Query::byId("write.ctx.speaker"));
  EXPECT_LE(editor.caret(), 3) << "the menu is for the clicked paragraph, where the caret now is";
  input::press("Escape");
  program->waitUntilGone(Query::byId("write.ctx.speaker"));
}

// The More menu, opened with a click, shows its entries in the tree, and
// one chosen there (Info) does what it says.
TEST_F(WriteJourney, TheMoreMenusEntriesAreInTheTreeAndActOnAClick) {
  program->click(Query::byId("write.overflow"));
  const Element info = program->waitFor(Query::byId("write.menu.inspector"));
  EXPECT_EQ(info.role(), "menu item");
  EXPECT_EQ(info.name(), "Info");
  input::click(info);
  program->waitFor(Query::byId("inspector.sheet"));
  input::press("Escape");
  program->waitUntilGone(Query::byId("inspector.sheet"));
}

// Keys typed the instant "New character…" is clicked in the speaker sheet,
// as it closes, name the new character in full in the prompt it opens, and
// none reaches the scene behind it. The new character changes the project,
// so it has a program of its own.
class NewCharacterJourney : public WriteJourney {};

TEST_F(NewCharacterJourney, KeysTypedAtOnceAfterNewCharacterNameItInFull) {
  input::type("Rain fell.");
  program->waitForText(editor, "Rain fell.");
  const Box first = editor.characterBox(1);
  input::rightClick({first.x + 1, first.y + first.height / 2});
  program->click(Query::byId("write.ctx.speaker"));
  program->click(Query::byId("speaker.new"));
  input::type("Wren Ashdown\n");
  program->waitUntilGone(Query::byId("prompt.ok"));
  program->waitUntil([&] { return aSceneFileHolds(home->path(), "Wren Ashdown"); }, "a character named Wren Ashdown");
  // The scene's text, in whichever view of it shows now.
  program->waitUntil(
      [&] {
        for (const Element& shown : program->application().findAll(Query::byIdPrefix("doc-"))) {
          if (shown.text() == "Rain fell.") return true;
        }
        return false;
      },
      "the scene's text unchanged");
}

// At an author's pace (a key every 150 ms), a typed sentence is one undo
// step and the sentence after it another.
TEST_F(WriteJourney, UndoTakesBackATypedSentenceAtOnce) {
  input::type("It rains. Then", std::chrono::milliseconds(150));
  program->waitForText(editor, "It rains. Then");
  input::press("ctrl+z");
  program->waitForText(editor, "It rains.");
  input::press("ctrl+z");
  program->waitForText(editor, "");
}

// An italic sentence copied and pasted inside the editor stays italic,
// shown and kept.
TEST_F(WriteJourney, CopyAndPasteKeepItalics) {
  input::type("It rains.");
  program->waitForText(editor, "It rains.");
  input::press("shift+Home");
  program->waitUntil([&] { return editor.selection() == Range{0, 9}; }, "the sentence selected");
  input::press("ctrl+i");
  program->waitUntil([&] { return editor.attribute(3, "style") == "italic"; }, "the sentence in italics");
  input::press("ctrl+c");
  input::press("End");
  input::press("Return");
  input::press("ctrl+v");
  program->waitForText(editor, "It rains.\nIt rains.");
  EXPECT_EQ(editor.attribute(13, "style"), "italic");
  EXPECT_EQ(editor.attribute(18, "style"), "italic");
  program->waitUntil(
      [&] {
        std::string kept;
        for (const std::string& path : filesBelow(home->path() + "/Tavro", ".md")) kept += readFile(path).value_or("");
        return kept.find("*It rains.*") != kept.rfind("*It rains.*");
      },
      "both sentences kept in italics in the scene's file");
}

// A paste that would make a paragraph longer than one laid out once drew
// it over itself and took most of a gigabyte: it is refused whole with a
// sentence, the scene stays as it was and the next key typed is taken.
TEST(LongParagraphJourney, APasteThatWouldMakeAParagraphTooLongToLayOutIsRefusedInASentence) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 1);
  std::string words;
  while (words.size() < 22'000) words += "rain ";
  words += "end";
  std::ofstream(library.projectFolder + "/text/" + scenes.front() + ".md") << words << " <!-- p:000001 -->\n";
  resumeAt(library, scenes.front());

  Program program(home);
  program.activate();
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  program.waitForText(editor, words);
  input::click(editor);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  const int length = static_cast<int>(words.size());
  input::press("ctrl+a");
  program.waitUntil([&] { return editor.selection() == Range{0, length}; }, "the paragraph selected");
  input::press("ctrl+c");
  input::press("ctrl+End");
  program.waitUntil([&] { return editor.caret() == length; }, "the caret at the paragraph's end");
  input::press("ctrl+v");
  EXPECT_EQ(program.waitFor(Query::byId("write.refused.text")).name(),
            "Nothing was changed: a paragraph would hold more than 40,000 characters, more than Tavro lays out as one "
            "paragraph. Break the text into shorter paragraphs first.");
  EXPECT_EQ(editor.text(), words);
  input::type("!");
  program.waitForText(editor, words + "!");
  EXPECT_EQ(program.close(), 0);
}

// A letter with thousands of accents over it held the window for seconds at
// each key. Marks pasted onto a letter, a paragraph of marks joined to it and
// a mark typed onto it, each making it longer than a character laid out in
// time, are refused with a sentence, the scene left as it was; the next keys
// typed, a letter and a mark on it, are taken.
TEST(LongParagraphJourney, MarksPastedJoinedOrTypedOntoALetterPastTheLongestAreRefusedInASentence) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 1);
  // A letter with as many marks as it may carry, and a paragraph of marks
  // with no letter under them.
  std::string letter = "She said a";
  std::string marks;
  for (int i = 0; i < 999; ++i) letter += "\u0301";
  for (int i = 0; i < 600; ++i) marks += "\u0301";
  std::ofstream(library.projectFolder + "/text/" + scenes.front() + ".md") << letter << " <!-- p:000001 -->\n\n"
                                                                           << marks << " <!-- p:000002 -->\n";
  resumeAt(library, scenes.front());

  Program program(home);
  program.activate();
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  const std::string text = letter + "\n" + marks;
  program.waitForText(editor, text);
  input::click(editor);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  const int letterEnd = 10 + 999;
  input::press("ctrl+End");
  input::press("shift+Home");
  program.waitUntil([&] { return editor.selection() == Range{letterEnd + 1, letterEnd + 601}; }, "the marks selected");
  input::press("ctrl+c");
  input::press("ctrl+Home");
  input::press("End");
  program.waitUntil([&] { return editor.caret() == letterEnd; }, "the caret after the letter");
  const std::string refusal =
      "Nothing was changed: a paragraph would hold characters of more letters and marks than Tavro lays out in time: "
      "one of more than 1,000 (a letter with as many accents over it), or many of hundreds each.";
  input::press("ctrl+v");
  EXPECT_EQ(program.waitFor(Query::byId("write.refused.text")).name(), refusal);
  input::press("Delete");
  input::type("\u0301");
  // A mark typed onto a letter that may carry it is taken.
  input::type("!\u0301");
  program.waitForText(editor, letter + "!\u0301\n" + marks);
  EXPECT_EQ(program.waitFor(Query::byId("write.refused.text")).name(), refusal);
  EXPECT_EQ(program.close(), 0);
}

// Thirty-nine letters with 999 accents each held the window for seconds to
// open and most of a second at each key, though each letter was within the
// longest. A paragraph of 39 letters with 159 accents each costs as much to
// lay out as the longest letter: one more such letter pasted at its end is
// refused with a sentence, the scene left as it was, and the next key typed
// is taken.
TEST(LongParagraphJourney, ALongLetterPastedBesideAsManyAsAParagraphMayHoldIsRefusedInASentence) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 1);
  std::string letter = "a";
  for (int i = 0; i < 159; ++i) letter += "\u0301";
  std::string letters = "She said ";
  for (int i = 0; i < 39; ++i) letters += letter;
  std::ofstream(library.projectFolder + "/text/" + scenes.front() + ".md") << letters << " <!-- p:000001 -->\n\n"
                                                                           << letter << " <!-- p:000002 -->\n";
  resumeAt(library, scenes.front());

  Program program(home);
  program.activate();
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  program.waitForText(editor, letters + "\n" + letter);
  input::click(editor);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  const int lettersEnd = 9 + 39 * 160;
  input::press("ctrl+End");
  input::press("shift+Home");
  program.waitUntil([&] { return editor.selection() == Range{lettersEnd + 1, lettersEnd + 161}; },
                    "the last letter selected");
  input::press("ctrl+c");
  input::press("ctrl+Home");
  input::press("End");
  program.waitUntil([&] { return editor.caret() == lettersEnd; }, "the caret after the letters");
  input::press("ctrl+v");
  EXPECT_EQ(program.waitFor(Query::byId("write.refused.text")).name(),
            "Nothing was changed: a paragraph would hold characters of more letters and marks than Tavro lays out in "
            "time: one of more than 1,000 (a letter with as many accents over it), or many of hundreds each.");
  input::type("!");
  program.waitForText(editor, letters + "!\n" + letter);
  EXPECT_EQ(program.close(), 0);
}

// What a screen reader says for the controls that show no text of their own.
TEST_F(WriteJourney, TheTextAndTheContentsControlsHaveNames) {
  EXPECT_EQ(editor.name(), "Scene 1");
  program->click(Query::byId("tab.contents"));
  const Element row = program->waitFor(Query::byIdPrefix("row.menu."));
  EXPECT_EQ(row.name().rfind("More for ", 0), 0u) << row.name();
  Element expand = program->waitFor(Query::byIdPrefix("row.expand."));
  EXPECT_TRUE(expand.name() == "Expand Front matter" || expand.name() == "Collapse Front matter") << expand.name();
  EXPECT_FALSE(program->waitFor(Query::byIdPrefix("row.")).name().empty());
  Element create = program->waitFor(Query::byId("contents.new"));
  EXPECT_EQ(create.name(), "New");
  input::click(create);
  EXPECT_EQ(program->waitFor(Query::byId("contents.newScene")).name(), "New scene");
  EXPECT_EQ(program->waitFor(Query::byId("contents.newChapter")).name(), "New chapter");
  input::press("Escape");
  program->waitUntilGone(Query::byId("contents.newScene"));
  program->click(Query::byId("tab.write"));
  program->waitFor(Query::byIdPrefix("doc-"));
}

// Whatever road opens a scene, the author types into it at once.
class OpeningScenes : public WriteJourney {
 protected:
  // Types into the scene that the road opened, once the keyboard is in its
  // new view, and returns its text.
  std::string typeIntoOpenScene(const std::string& road, const std::string& text) {
    try {
      std::optional<Element> shown;
      program->waitUntil(
          [&] {
            shown = program->focus();
            return shown && shown->id().starts_with("doc-") && *shown != current;
          },
          "the keyboard in the scene's new view");
      current = *shown;
      const std::string before = current.text();
      input::type(text);
      program->waitForText(current, before + text);
      return current.text();
    } catch (const DesktopError& error) {
      throw DesktopError("after " + road + ": " + error.what());
    }
  }

  Element current;
};

// Each opening makes a new view, so the scene is known by its text.
TEST_F(OpeningScenes, EveryRoadIntoASceneGivesItTheKeyboard) {
  input::type("One");
  program->waitForText(editor, "One");
  current = editor;

  // New scene, from Contents: the new scene opens in Write.
  program->click(Query::byId("tab.contents"));
  program->click(Query::byId("contents.new"));
  // The dial's buttons slide out as it opens: clicked where they come to rest.
  const Element newScene = program->waitFor(Query::byId("contents.newScene"));
  input::click(program->waitUntilSettled(newScene, "the dial's New scene").centre());
  EXPECT_EQ(typeIntoOpenScene("New scene", "Two"), "Two");

  // The scene keys, back and on.
  input::press("ctrl+Prior");
  EXPECT_EQ(typeIntoOpenScene("Ctrl+Page Up", "a"), "Onea");
  input::press("ctrl+Next");
  EXPECT_EQ(typeIntoOpenScene("Ctrl+Page Down", "b"), "Twob");

  // The previous and next buttons.
  program->click(Query::byId("write.prevScene"));
  EXPECT_EQ(typeIntoOpenScene("the previous button", "c"), "Oneac");
  program->click(Query::byId("write.nextScene"));
  EXPECT_EQ(typeIntoOpenScene("the next button", "d"), "Twobd");

  // The chip back to the scene open before.
  const Element back = program->waitFor(Query::byId("write.prevDoc"));
  EXPECT_EQ(back.name(), "Scene 1");
  input::click(back);
  EXPECT_EQ(typeIntoOpenScene("the previous-document chip", "x"), "Oneacx");

  // A click on a Contents row, and Enter on one reached with Tab.
  program->click(Query::byId("tab.contents"));
  const auto rowTitle = [&](const std::string& title) {
    Query query = Query::byIdPrefix("row.title.");
    return program->waitFor(query.withName(title));
  };
  input::click(rowTitle("Scene 1"));
  EXPECT_EQ(typeIntoOpenScene("a click on the first scene's row", "e"), "Oneacxe");
  program->click(Query::byId("tab.contents"));
  for (int presses = 0; presses < 20; ++presses) {
    const std::optional<Element> focused = program->focus();
    if (focused && focused->id().starts_with("row.") && focused->name() == "Scene 2") break;
    input::press("Tab");
    program->waitUntil([&] { return program->focus() != focused; }, "Tab to move the keyboard on");
  }
  input::press("Return");
  EXPECT_EQ(typeIntoOpenScene("Enter on the second scene's row", "f"), "Twobdf");
}

// Whatever took the keyboard away from the text, coming back to Write gives
// it back: the author types on at once. Full AI offers the assistant.
class ComingBackToWrite : public WriteJourney {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<ScratchHome>();
    const LibraryProject library = makeLibraryWithProject(home->path(), "Harbour Lights");
    std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home->path() << R"(/Tavro", "aiMode": "full"})";
    program = std::make_unique<Program>(*home);
    program->activate();
  }

  // Types at once once the keyboard is in a scene's text, and waits for
  // what was typed to show there after what it held.
  void typeOnceTheTextHasTheKeyboard(const std::string& road, const std::string& text) {
    try {
      const Element shown = program->waitForFocus(Query::byIdPrefix("doc-"));
      const std::string before = shown.text();
      input::type(text);
      program->waitForText(shown, before + text);
    } catch (const DesktopError& error) {
      throw DesktopError("after " + road + ": " + error.what());
    }
  }
};

TEST_F(ComingBackToWrite, FromManageAndFromSettings) {
  input::type("A");
  program->waitForText(editor, "A");
  program->click(Query::byId("tab.manage"));
  program->waitFor(Query::byId("manage.screen"));
  program->click(Query::byId("tab.write"));
  typeOnceTheTextHasTheKeyboard("Manage, then the Write tab", "b");

  input::press("alt+1");
  program->waitFor(Query::byId("manage.screen"));
  // Keys straight after the shortcut go to the text: it has the keyboard
  // by the time the shortcut is handled.
  input::press("alt+4");
  input::type("c");
  program->waitForText(editor, "Abc");

  input::press("alt+1");
  program->clickInView(Query::byId("manage.settings"), "manage.screen");
  program->waitFor(Query::byId("settings.screen"));
  program->click(Query::byName("Back").withRole("push button"));
  program->waitUntilGone(Query::byId("settings.screen"));
  program->click(Query::byId("tab.write"));
  typeOnceTheTextHasTheKeyboard("Settings, back to Manage, then the Write tab", "d");
  EXPECT_EQ(editor.text(), "Abcd");
}

// The Write tab clicked while Write shows gives the text the keyboard: the
// author types on, and Ctrl+Page Up is the scene's key, not the rail's.
TEST_F(ComingBackToWrite, FromTheWriteTabItself) {
  input::type("A");
  program->waitForText(editor, "A");
  program->click(Query::byId("tab.write"));
  typeOnceTheTextHasTheKeyboard("the Write tab clicked in Write", "b");
  input::press("ctrl+Prior");
  input::type("c");
  program->waitForText(editor, "Abc");
  EXPECT_FALSE(program->application().find(Query::byId("contents.list"))) << "Contents shown in place of Write";
}

TEST_F(ComingBackToWrite, FromTheAssistantsSheet) {
  input::type("A");
  program->waitForText(editor, "A");
  for (const std::string close : {"Escape", "ai.cancel"}) {
    program->click(Query::byId("write.suggest"));
    program->waitForFocus(Query::byId("ai.request"));
    if (close == "Escape") {
      input::press("Escape");
    } else {
      program->click(Query::byId(close));
    }
    program->waitUntilGone(Query::byId("ai.sheet"));
    typeOnceTheTextHasTheKeyboard("the assistant's sheet closed by " + close, close.substr(0, 1));
  }
  EXPECT_EQ(editor.text(), "AEa");
}

// A new note changes the project and leaves the keyboard in the note, so
// it has a program of its own.
class NewPlanNoteJourney : public ComingBackToWrite {};

TEST_F(NewPlanNoteJourney, ANewPlanNoteTakesTheKeyboard) {
  input::press("alt+2");
  program->click(Query::byId("plan.empty.notes"));
  program->waitFor(Query::byId("prompt.ok"));
  input::press("ctrl+a");
  input::type("Tides\n");
  program->waitUntilGone(Query::byId("prompt.ok"));
  program->waitUntil(
      [&] {
        const std::optional<Element> focused = program->focus();
        return focused && focused->id().starts_with("doc-") && *focused != editor;
      },
      "the keyboard in the new note's text");
  typeOnceTheTextHasTheKeyboard("a new plan note", "Low water at six");
  program->waitUntil([&] { return aSceneFileHolds(home->path(), "Low water at six"); }, "the note saved");
}

// Keys typed the instant Plan's Add is clicked, with no wait for the
// prompt, all land in its field: each new character is named in full.
TEST(PlanAddJourney, KeysTypedAtOnceAfterAddNameTheNewCharacterInFull) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  for (int round = 1; round <= 6; ++round) {
    const std::string name = "Wren " + std::to_string(round);
    SCOPED_TRACE(name);
    input::press("alt+2");
    // The first goes through the empty Plan's card.
    const Element add = program.waitFor(Query::byId(round == 1 ? "plan.empty.character" : "plan.add.character"));
    input::click(program.waitUntilSettled(add, "Plan's Add").centre());
    input::type(name + "\n");
    program.waitUntil([&] { return program.waitFor(Query::byId("write.title")).name() == name; },
                      "the new character opened as " + name);
  }
  EXPECT_EQ(program.close(), 0);
}

// A second program on a project another one writes opens it read-only: its
// text shows and cannot change, and closing it loses nothing.
TEST(ReadOnlyWindow, TypingChangesNothingAndClosingLosesNothing) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program writer(home);
  writer.activate();
  Element written = writer.waitFor(Query::byIdPrefix("doc-"));
  input::click(written);
  writer.waitForFocus(Query::byIdPrefix("doc-"));
  input::type("Kept");
  writer.waitForText(written, "Kept");
  writer.waitUntil([&] { return aSceneFileHolds(home.path(), "Kept"); }, "the scene saved");

  Program reader(home);
  reader.activate();
  Element shown = reader.waitFor(Query::byIdPrefix("doc-"));
  reader.waitForText(shown, "Kept");
  EXPECT_FALSE(shown.editable());
  input::click(shown);
  reader.waitForFocus(Query::byIdPrefix("doc-"));
  input::press("End");
  input::type("Lost\n");
  input::press("BackSpace");
  // Select-all still works there: once it shows, every key before it was handled.
  input::press("ctrl+a");
  reader.waitUntil([&] { return shown.selection() == Range{0, 4}; }, "the whole text selected");
  EXPECT_EQ(shown.text(), "Kept");
  EXPECT_EQ(reader.close(), 0);

  EXPECT_EQ(written.text(), "Kept");
  EXPECT_FALSE(aSceneFileHolds(home.path(), "Lost"));
  EXPECT_EQ(writer.close(), 0);
  EXPECT_TRUE(aSceneFileHolds(home.path(), "Kept"));
}

bool inside(const Box& inner, const Box& outer) {
  return inner.height > 0 && inner.y >= outer.y && inner.y + inner.height <= outer.y + outer.height &&
         inner.x >= outer.x && inner.x + inner.width <= outer.x + outer.width;
}

// A scene opened again after a restart shows its text from the start.
TEST(ReopenedScene, ShowsItsTextFromTheStartAfterARestart) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string text = "The tide came in over the flats.\nBy noon the boats were afloat again.";
  {
    Program first(home);
    first.activate();
    Element editor = first.waitFor(Query::byIdPrefix("doc-"));
    input::click(editor);
    first.waitForFocus(Query::byIdPrefix("doc-"));
    input::type(text);
    first.waitForText(editor, text);
    EXPECT_EQ(first.close(), 0);
  }
  Program again(home);
  again.activate();
  Element editor = again.waitFor(Query::byIdPrefix("doc-"));
  again.waitForText(editor, text);
  const Element view = again.waitFor(Query::byId("write.editor"));
  const auto where = [&] {
    const Box letter = editor.characterBox(0);
    const Box shown = view.box();
    return "the scene's first letter (at " + std::to_string(letter.x) + "," + std::to_string(letter.y) + ") in view (" +
           std::to_string(shown.x) + "," + std::to_string(shown.y) + " " + std::to_string(shown.width) + "x" +
           std::to_string(shown.height) + ")";
  };
  again.waitUntil([&] { return inside(editor.characterBox(0), view.box()); }, where());
  EXPECT_TRUE(inside(editor.characterBox(static_cast<int>(text.find('\n')) + 1), view.box()));
}

// A long scene left with the caret at its end shows the caret's line when it
// is opened again after a restart, and each caret move then scrolls to it.
TEST(ReopenedScene, ALongSceneLeftAtItsEndShowsTheCaretAndEachCaretMoveScrollsToIt) {
  ScratchHome home;
  const std::string sceneId = fillDraft(makeLibraryWithProject(home.path(), "Harbour Lights"), 1, 1, "novel", 4000)[0];
  const auto caretInView = [](Program& program, Element& editor, int caret, const std::string& when) {
    const Element view = program.waitFor(Query::byId("write.editor"));
    program.waitUntil(
        [&] { return editor.caret() == caret && inside(editor.characterBox(std::max(caret - 1, 0)), view.box()); },
        "the caret at " + std::to_string(caret) + " and its line in view " + when);
  };
  int end = 0;
  {
    Program first(home);
    first.activate();
    first.click(Query::byId("tab.contents"));
    const Element title = first.waitFor(Query::byId("row.title." + sceneId));
    first.waitUntilSettled(title, "the scene's row");
    input::click(title);
    Element editor = first.waitFor(Query::byIdPrefix("doc-"));
    input::click(editor);
    first.waitForFocus(Query::byIdPrefix("doc-"));
    end = static_cast<int>(editor.text().size());
    ASSERT_GT(end, 20000);
    input::press("ctrl+End");
    caretInView(first, editor, end, "after Ctrl+End");
    EXPECT_EQ(first.close(), 0);
  }
  Program again(home);
  again.activate();
  Element editor = again.waitFor(Query::byIdPrefix("doc-"));
  caretInView(again, editor, end, "after the restart");
  input::press("ctrl+Home");
  caretInView(again, editor, 0, "after Ctrl+Home");
  input::press("ctrl+End");
  caretInView(again, editor, end, "after Ctrl+End again");
  // Wheeled away from the caret, which stays at the end: Ctrl+End scrolls back to it.
  const Element view = again.waitFor(Query::byId("write.editor"));
  const Box shown = view.box();
  for (int turn = 0; turn < 12; ++turn) input::click({shown.x + shown.width / 2, shown.y + shown.height / 2}, 4);
  again.waitUntil([&] { return !inside(editor.characterBox(end - 1), view.box()); },
                  "the caret's line wheeled out of view");
  input::press("ctrl+End");
  caretInView(again, editor, end, "after Ctrl+End with the caret already at the end");
}

// A screenplay's first scene, in a program of its own.
class ScriptJourney : public WriteJourney {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<ScratchHome>();
    makeLibraryWithProject(home->path(), "Night Shift", "screenplay");
    program = std::make_unique<Program>(*home);
    program->activate();
  }

  // Cycles the caret's element with the script bar's chip until it reads
  // so (the chip is looked up afresh each time: the bar is built again as
  // the element changes); the keyboard is back in the text after each click.
  void chooseElement(const std::string& label) {
    const auto chip = [&] { return program->waitFor(Query::byId("script.element")); };
    for (int clicks = 0; clicks < 8 && chip().name() != label; ++clicks) {
      const std::string before = chip().name();
      input::click(chip());
      program->waitUntil([&] { return chip().name() != before; }, "the element chip to move on from " + before);
    }
    ASSERT_EQ(chip().name(), label);
    program->waitForFocus(Query::byIdPrefix("doc-"));
  }

  std::string scriptFile() {
    const std::vector<std::string> scripts = filesBelow(home->path() + "/Tavro", ".fountain");
    std::string all;
    for (const std::string& path : scripts) all += readFile(path).value_or("");
    return all;
  }
};

TEST_F(ScriptJourney, AParentheticalTypedInBracketsIsWrittenInOnePair) {
  input::type("ANNA");
  chooseElement("Character");
  input::type("\n(not looking up)");
  program->waitForText(editor, "ANNA\n(not looking up)");
  chooseElement("Parenthetical");
  EXPECT_EQ(program->close(), 0);
  const std::string written = scriptFile();
  EXPECT_NE(written.find("\n(not looking up) [[p:"), std::string::npos) << written;
  EXPECT_EQ(written.find("(("), std::string::npos) << written;
}

}  // namespace
