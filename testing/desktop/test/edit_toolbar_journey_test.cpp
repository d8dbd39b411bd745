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

  // A double click selects the first word, and a press held on it opens
  // the toolbar over it.
  void openToolbar(const Element& editor) {
    const Box word = editor.characterBox(1);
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
// window; open at its next to last, its first word selected, with the
// toolbar over it or without.
struct SelectionLeft {
  const char* name;
  bool toolbar;
};

constexpr SelectionLeft kSelectionsLeft[] = {{"UnderTheToolbar", true}, {"Alone", false}};

class LongSceneLeft : public EditToolbarJourney, public ::testing::WithParamInterface<SelectionLeft> {
 protected:
  LongSceneLeft() {
    wordsPerScene = 40 * 60;
    openAt = 6;
  }
};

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
