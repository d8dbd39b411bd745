// The edit toolbar a long press opens over a selection in Write, with a
// real mouse and keyboard: the keys and clicks that come while it shows do
// what they do without it, and the scene's text stays laid out and drawn
// after the toolbar is gone, however the author left it.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// A novel of one chapter of eight scenes, open at its last.
class EditToolbarJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    scenes = fillDraft(project, 1, 8, "novel", wordsPerScene);
    resumeAt(project, scenes.at(openAt));
    program = std::make_unique<Program>(home);
    program->activate();
  }

  // The scene's text on screen, laid out to the width of the page.
  Element shownEditor(const std::string& when) {
    const Element editor = program->waitFor(Query::byIdPrefix("doc-"));
    const Box box = program->waitUntilSettled(editor, "the scene's text " + when);
    EXPECT_GT(box.width, 200) << "the scene's text " << when << " is " << box.width << " px wide";
    EXPECT_GT(box.height, 100) << "the scene's text " << when << " is " << box.height << " px high";
    return editor;
  }

  // A double click selects a word (the first unless told), and a press held
  // on it opens the toolbar over it (its paragraph selected, as a third
  // click).
  void openToolbar(const Element& editor, int offset = 1) {
    const Box word = editor.characterBox(offset);
    const Point on{word.x + 1, word.y + word.height / 2};
    input::doubleClick(on);
    program->waitUntil([&] { return editor.selection().end > editor.selection().start; }, "the word selected");
    input::pressAndHold(on);
    program->waitFor(Query::byId("write.toolbar.copy"));
    input::releaseHeldButton();
  }

  // Waits for a scene other than `before` to open in Write with the keyboard
  // in it, laid out, and returns its text.
  Element nextShownEditor(const Element& before, const std::string& what) {
    program->waitUntil(
        [&] {
          const std::optional<Element> focused = program->focus();
          return focused && *focused != before && focused->id().starts_with("doc-");
        },
        what);
    return shownEditor(what);
  }

  // A key typed at the text's end shows there.
  void typeAtTheEnd(const Element& editor) {
    const std::string before = editor.text();
    input::press("ctrl+End");
    input::type("#");
    program->waitForText(editor, before + "#");
  }

  std::size_t wordsPerScene = 3;
  std::size_t openAt = 7;
  ScratchHome home;
  std::vector<std::string> scenes;
  std::unique_ptr<Program> program;
};

// A key typed with the toolbar open, over the first word selected or over
// the caret in it, with that word on the clipboard: what the text does with
// the key, the keyboard still in the text and the toolbar closed.
struct KeyOverTheToolbar {
  const char* name;
  bool selection;  // over the word selected, else over the caret in it
  const char* key;
  const char* typed;  // what the key puts in the text in place of the selection
};

constexpr KeyOverTheToolbar kKeysOverTheToolbar[] = {
    {"ALetter", true, "x", "x"},
    {"Space", true, "space", " "},
    {"Return", false, "Return", "\n"},
};

class KeyWithTheToolbarOpen : public EditToolbarJourney, public ::testing::WithParamInterface<KeyOverTheToolbar> {};

TEST_P(KeyWithTheToolbarOpen, ActsInTheTextAndClosesTheToolbar) {
  const KeyOverTheToolbar& row = GetParam();
  const Element editor = shownEditor("at the start");
  const std::string before = editor.text();
  const int wordEnd = static_cast<int>(before.find(' '));
  ASSERT_GT(wordEnd, 2);
  const auto pointAt = [&](int offset) {
    const Box character = editor.characterBox(offset);
    return Point{character.x + 1, character.y + character.height / 2};
  };
  input::doubleClick(pointAt(1));
  program->waitUntil([&] { return editor.selection() == Range{0, wordEnd}; }, "the first word selected");
  input::press("ctrl+c");
  // Held elsewhere than the double click, lest it count as a third click.
  Point held = pointAt(1);
  if (!row.selection) {
    input::press("Left");
    program->waitUntil([&] { return editor.selection() == Range{0, 0}; }, "the caret at the word's start");
    held = pointAt(static_cast<int>(before.rfind(' ')) + 2);
  }
  input::pressAndHold(held);
  program->waitFor(Query::byId("write.toolbar.paste"));
  input::releaseHeldButton();
  const Range selected = editor.selection();
  ASSERT_EQ(selected.start == selected.end, !row.selection);
  EXPECT_EQ(program->waitForFocus(Query::byIdPrefix("doc-")), editor) << "the toolbar took the keyboard";

  input::press(row.key);
  program->waitForText(editor, before.substr(0, selected.start) + row.typed + before.substr(selected.end));
  program->waitUntilGone(Query::byId("write.toolbar"));
  EXPECT_EQ(program->waitForFocus(Query::byIdPrefix("doc-")), editor);
  EXPECT_EQ(program->close(), 0);
}

INSTANTIATE_TEST_SUITE_P(EditToolbarJourney, KeyWithTheToolbarOpen, ::testing::ValuesIn(kKeysOverTheToolbar),
                         [](const ::testing::TestParamInfo<KeyOverTheToolbar>& info) { return info.param.name; });

// Ctrl+Tab moves the keyboard from the text to the toolbar's first button;
// Return there cuts, and the keyboard is back in the text for the next key.
TEST_F(EditToolbarJourney, CtrlTabMovesTheKeyboardToTheToolbar) {
  const Element editor = shownEditor("at the start");
  const std::string before = editor.text();
  openToolbar(editor);
  const Range selected = editor.selection();
  const std::string after = before.substr(0, selected.start) + before.substr(selected.end);
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::press("ctrl+Tab");
  program->waitForFocus(Query::byId("write.toolbar.cut"));
  input::press("Return");
  program->waitForText(editor, after);
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::type("y");
  program->waitForText(editor, before.substr(0, selected.start) + "y" + before.substr(selected.end));
  EXPECT_EQ(program->close(), 0);
}

// Ctrl+A selects the whole text and keeps the toolbar, as its own Select
// all does; the next key acts on the whole text and closes it.
TEST_F(EditToolbarJourney, CtrlASelectsAllAndKeepsTheToolbar) {
  const Element editor = shownEditor("at the start");
  const int length = static_cast<int>(editor.text().size());
  openToolbar(editor);
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::press("ctrl+a");
  program->waitUntil([&] { return editor.selection() == Range{0, length}; }, "the whole text selected");
  // The toolbar's buttons are made again for the new selection once the text
  // has taken it: a toolbar Ctrl+A closed shows no Copy, however long one waits.
  program->waitFor(Query::byId("write.toolbar.copy"));
  input::type("z");
  program->waitForText(editor, "z");
  program->waitUntilGone(Query::byId("write.toolbar"));
  EXPECT_EQ(program->close(), 0);
}

// Each round: the toolbar open, Alt+3 goes to Contents; back in Write,
// Ctrl+Page Up steps back a scene, whose text is laid out and takes keys.
TEST_F(EditToolbarJourney, TheNextSceneIsLaidOutAfterTheToolbarWasOpenWhenTheTabChanged) {
  Element editor = shownEditor("at the start");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    openToolbar(editor);
    input::press("alt+3");
    program->waitFor(Query::byId("contents.list"));
    program->waitUntilGone(Query::byId("write.toolbar.copy"));
    input::click(program->waitFor(Query::byId("tab.write")));
    editor = shownEditor("back in Write");
    input::press("ctrl+Prior");
    editor = nextShownEditor(editor, "the scene before open after Ctrl+Page Up");
    typeAtTheEnd(editor);
  }
  EXPECT_EQ(program->close(), 0);
}

// With the toolbar open, Ctrl+Page Up steps back a scene as it does in the
// text: Write stays, the toolbar goes and the scene before takes the keys.
TEST_F(EditToolbarJourney, CtrlPageUpWithTheToolbarOpenStepsBackAScene) {
  Element editor = shownEditor("at the start");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    openToolbar(editor);
    input::press("ctrl+Prior");
    editor = nextShownEditor(editor, "the scene before open after Ctrl+Page Up over the toolbar");
    EXPECT_FALSE(program->application().find(Query::byId("write.toolbar.copy"))) << "the toolbar stayed";
    EXPECT_FALSE(program->application().find(Query::byId("contents.list"))) << "Contents shown in place of Write";
    typeAtTheEnd(editor);
  }
  EXPECT_EQ(program->close(), 0);
}

// With the toolbar open, one click on the chip back to the scene before, or
// on a tab of the rail, does what it does without the toolbar.
TEST_F(EditToolbarJourney, AClickBesideTheToolbarActsAtOnce) {
  Element editor = shownEditor("at the start");
  input::press("ctrl+Prior");
  editor = nextShownEditor(editor, "the scene before open");
  const Box chip = program->waitUntilSettled(Query::byId("write.prevDoc"), "the chip back to the last scene");
  openToolbar(editor);
  input::click(chip.centre());
  editor = nextShownEditor(editor, "the last scene open again after one click on the chip");
  EXPECT_EQ(program->waitFor(Query::byId("write.title")).name(), "Scene 1.8");

  openToolbar(editor);
  input::click(program->waitFor(Query::byId("tab.contents")));
  program->waitFor(Query::byId("contents.list"));
  EXPECT_FALSE(program->application().find(Query::byId("write.toolbar.copy"))) << "the toolbar stayed";
  EXPECT_EQ(program->close(), 0);
}

// The same novel, each scene forty paragraphs long, far longer than the
// window; open at its next to last.
class LongSceneJourney : public EditToolbarJourney {
 protected:
  LongSceneJourney() {
    wordsPerScene = 40 * 60;
    openAt = 6;
  }
};

// The toolbar over a paragraph halfway down the window keeps its place over
// it as the wheel scrolls the text, and closes once the wheel has taken the
// paragraph out of sight.
TEST_F(LongSceneJourney, TheToolbarGoesWithItsSelectionAsTheTextScrolls) {
  const Element editor = shownEditor("at the start");
  const Box view = program->waitFor(Query::byId("write.editor")).box();
  int halfway = 0;
  while (editor.characterBox(halfway).y < view.y + view.height / 2) halfway += 20;
  openToolbar(editor, halfway);
  const int start = editor.selection().start;
  const auto toolbarAbove = [&] {
    return program->waitFor(Query::byId("write.toolbar")).box().y - editor.characterBox(start).y;
  };
  const int above = toolbarAbove();
  const Point wheel = view.at(view.width / 2, view.height - 20);
  const int before = editor.characterBox(start).y;
  input::click(wheel, 5);
  program->waitUntil([&] { return editor.characterBox(start).y < before; }, "the text scrolled on by the wheel");
  program->waitUntilSettled([&] { return editor.characterBox(start); }, "the text at rest");
  ASSERT_GT(editor.characterBox(start).y, view.y) << "one turn of the wheel took the selection out of sight";
  program->waitUntil([&] { return toolbarAbove() == above; }, "the toolbar as far above its selection as it opened");

  for (int turn = 0; turn < 12; ++turn) input::click(wheel, 5);
  program->waitUntil([&] { return editor.characterBox(start).y + editor.characterBox(start).height < view.y; },
                     "the selection scrolled out of sight");
  program->waitUntilGone(Query::byId("write.toolbar"));
  EXPECT_EQ(program->close(), 0);
}

// Scrolled down first, the wheel turned back up takes the paragraph under
// the toolbar out of sight below the view: the toolbar closes then too.
TEST_F(LongSceneJourney, TheToolbarClosesOnceTheWheelTakesItsSelectionOutOfSightBelow) {
  const Element editor = shownEditor("at the start");
  const Box view = program->waitFor(Query::byId("write.editor")).box();
  // The wheel turns near the view's top, away from the toolbar as it
  // follows its paragraph down.
  const Point wheel = view.at(view.width / 2, 20);
  for (int turn = 0; turn < 12; ++turn) input::click(wheel, 5);
  program->waitUntil([&] { return editor.characterBox(0).y < view.y; }, "the text's start scrolled out of sight");
  program->waitUntilSettled([&] { return editor.characterBox(0); }, "the text at rest");
  int halfway = 0;
  while (editor.characterBox(halfway).y < view.y + view.height / 2) halfway += 20;
  openToolbar(editor, halfway);
  const int start = editor.selection().start;
  for (int turn = 0; turn < 12; ++turn) input::click(wheel, 4);
  program->waitUntil([&] { return editor.characterBox(start).y > view.y + view.height; },
                     "the selection scrolled out of sight below");
  program->waitUntilGone(Query::byId("write.toolbar"));
  EXPECT_EQ(program->close(), 0);
}

// Its first word selected, with the toolbar over it or without.
struct SelectionLeft {
  const char* name;
  bool toolbar;
};

constexpr SelectionLeft kSelectionsLeft[] = {{"UnderTheToolbar", true}, {"Alone", false}};

class LongSceneLeft : public LongSceneJourney, public ::testing::WithParamInterface<SelectionLeft> {};

// The wheel scrolls the selection out of sight, and Ctrl+Page Down steps to
// the next scene: the scene left goes whole, its scroll bar with it, and
// nothing of it is driven after (the scroll bar's fade, on a timer).
TEST_P(LongSceneLeft, AfterTheWheelScrolledTheSelectionAwayGoesWhole) {
  Element editor = shownEditor("at the start");
  if (GetParam().toolbar) {
    openToolbar(editor);
  } else {
    const Box word = editor.characterBox(1);
    input::doubleClick({word.x + 1, word.y + word.height / 2});
    program->waitUntil([&] { return editor.selection().end > editor.selection().start; }, "the word selected");
  }
  const Box view = program->waitFor(Query::byId("write.editor")).box();
  const int top = editor.characterBox(1).y;
  for (int turn = 0; turn < 5; ++turn) input::click(view.at(view.width / 2, view.height * 3 / 4), 5);
  program->waitUntil([&] { return editor.characterBox(1).y < view.y; }, "the selection scrolled out of sight");
  EXPECT_LT(editor.characterBox(1).y, top);
  input::press("ctrl+Next");
  editor = nextShownEditor(editor, "the next scene open after Ctrl+Page Down");
  EXPECT_EQ(program->waitFor(Query::byId("write.title")).name(), "Scene 1.8");
  typeAtTheEnd(editor);
  EXPECT_EQ(program->close(), 0);
}

INSTANTIATE_TEST_SUITE_P(EditToolbarJourney, LongSceneLeft, ::testing::ValuesIn(kSelectionsLeft),
                         [](const ::testing::TestParamInfo<SelectionLeft>& info) { return info.param.name; });

}  // namespace

namespace {

// Select all from the toolbar over a caret, by its button or by either key
// of the text's that selects all, in a scene of three words or in one far
// longer than the window, where the view scrolls to the selection's end
// and its start leaves the view.
struct SelectAllRoad {
  const char* name;
  std::size_t wordsPerScene;
  const char* key;  // none: the toolbar's button
};

constexpr SelectAllRoad kSelectAllRoads[] = {
    {"ButtonInAShortScene", 3, nullptr},        {"KeyInAShortScene", 3, "ctrl+a"},
    {"SlashKeyInAShortScene", 3, "ctrl+slash"}, {"ButtonInALongScene", 40 * 60, nullptr},
    {"KeyInALongScene", 40 * 60, "ctrl+a"},     {"SlashKeyInALongScene", 40 * 60, "ctrl+slash"},
};

class SelectAllOverACaret : public EditToolbarJourney, public ::testing::WithParamInterface<SelectAllRoad> {
 protected:
  SelectAllOverACaret() { wordsPerScene = GetParam().wordsPerScene; }
};

// The toolbar stays and offers Copy and Cut for the whole text; Copy puts
// the whole text on the clipboard, and pasted at the end it doubles it.
TEST_P(SelectAllOverACaret, KeepsTheToolbarWithCopyAndCut) {
  const Element editor = shownEditor("at the start");
  const std::string text = editor.text();
  const int length = static_cast<int>(text.size());
  input::clickAtCharacter(editor, 1);
  program->waitUntil([&] { return editor.selection() == Range{1, 1}; }, "the caret in the first word");
  const Box held = editor.characterBox(static_cast<int>(text.find(' ')) + 2);
  input::pressAndHold({held.x + 1, held.y + held.height / 2});
  program->waitFor(Query::byId("write.toolbar.paste"));
  input::releaseHeldButton();
  ASSERT_EQ(editor.selection().start, editor.selection().end) << "the toolbar opened over a selection";

  if (GetParam().key) {
    program->waitForFocus(Query::byIdPrefix("doc-"));
    input::press(GetParam().key);
  } else {
    input::click(
        program->waitUntilClickable(Query::byId("write.toolbar.selectAll"), "the toolbar's Select all").centre());
  }
  program->waitUntil([&] { return editor.selection() == Range{0, length}; }, "the whole text selected");
  program->waitFor(Query::byId("write.toolbar.cut"));
  input::click(program->waitUntilClickable(Query::byId("write.toolbar.copy"), "the toolbar's Copy").centre());
  program->waitUntilGone(Query::byId("write.toolbar"));
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::press("ctrl+End");
  input::press("ctrl+v");
  program->waitUntil([&] { return editor.text().size() == text.size() * 2; }, "the whole text pasted at its end");
  EXPECT_EQ(program->close(), 0);
}

INSTANTIATE_TEST_SUITE_P(EditToolbarJourney, SelectAllOverACaret, ::testing::ValuesIn(kSelectAllRoads),
                         [](const ::testing::TestParamInfo<SelectAllRoad>& info) { return info.param.name; });

}  // namespace
