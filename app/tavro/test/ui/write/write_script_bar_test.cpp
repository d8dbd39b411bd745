// The script bar and keyboard row of the running write screen on a
// screenplay: the element of the caret's paragraph, its cycle, and the
// character cues the codex completes.
#include "write_tab_fixture.hpp"

#include <tavro/editor/script_ops.hpp>
#include <tavro/ui/editor_style_sheet.hpp>

namespace tavro::app {
namespace {

// Opens its own kind of project instead of using WriteTab's openNewProject, because what is tested
// here depends on the editor reporting a script.
class WriteScriptBar : public WriteTab {
 protected:
  // A new screenplay open on the write tab.
  editor::EditorOps& openScreenplay(TavroAppState& state) {
    services::testing::await(state.shell().createProject("Night Ferry", format::ProjectType::screenplay));
    state.router().go("/write");
    // Both halves matter: ready says that a document is open, isScript that it is the screenplay
    // the bar belongs to.
    EXPECT_TRUE(platform::testing::waitUntil(
        [&] { return state.editor().state().status == bloc::EditorStatus::ready && state.editor().state().isScript; },
        kLimit));
    waitFor("write.scriptBar");
    // The reference is to the operations the state holds at this moment. A test that makes the
    // editor open the document again has to read them anew, as the cue test does.
    return *state.editor().state().ops;
  }
};

// Gives the first label inside the chip, or a text naming the missing key, so that a failed
// comparison says which chip was absent.
std::string chipText(const std::string& key) {
  std::vector<Gtk::Label*> labels;
  if (auto* chip = findInAnyWindow(key)) ui::testing::collect(*chip, labels);
  return labels.empty() ? "(no " + key + ")" : std::string(labels.front()->get_text());
}

TEST_F(WriteScriptBar, TheElementCyclesAndCuesCompleteFromTheCodex) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openScreenplay(state);
  waitFor("write.keyboardRow");
  EXPECT_FALSE(findInAnyWindow("kb.undo")->get_sensitive()) << "nothing to undo yet";
  // Three names starting with "Ma", one more than the bar offers, so that the limit shows.
  for (const char* name : {"Mara", "Malik", "Mathilde"}) {
    services::testing::await(state.planNotes().createCodexEntry("character", name));
  }
  // The project's new entries may open the document again.
  platform::testing::runUntilIdle();
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; }, kLimit));
  waitFor("write.editor");
  auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  ASSERT_NE(view, nullptr);
  auto& ops = *state.editor().state().ops;
  // The paragraph becomes a character cue before anything is typed, since the letters are to be
  // completed as a cue.
  editor::ScriptOps(ops).setCaretElement("character");
  // The input method's commit signal hands over both letters at once, as finished text without key
  // presses.
  g_signal_emit_by_name(view->inputMethod(), "commit", "Ma");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shows("script.character.MALIK"); }, kLimit))
      << chipText("script.element") << ": " << shownKeys();
  EXPECT_EQ(chipText("script.element"), "Character");
  EXPECT_TRUE(shows("script.character.MARA"));
  EXPECT_FALSE(shows("script.character.MATHILDE")) << "two at most";
  click("script.character.MARA");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("script.character.MARA"); }, kLimit));
  // The letters typed were "Ma", so the capitals can come from the clicked cue alone.
  EXPECT_NE(ops.flatten().text.find(u"MARA"), std::u16string::npos);

  click("script.element");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return chipText("script.element") == "Dialogue"; }, kLimit))
      << chipText("script.element");
}

// Measured in the drawn text: where each element's first letter sits, from
// the left edge of the page column, in a narrow window and in a wide one
// whose column is centred.
TEST_F(WriteScriptBar, ACharacterCueStarts120PixelsInAndDialogue60) {
  TavroApp& app = start(700, 760);
  TavroAppState& state = app.state();
  editor::EditorOps& ops = openScreenplay(state);
  waitFor("write.editor");
  auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  ASSERT_NE(view, nullptr);
  // Each element with its expected distance in pixels from the column's left edge.
  const std::vector<std::pair<std::string, int>> elements = {
      {"action", 24}, {"character", 120}, {"parenthetical", 90}, {"dialogue", 60}};
  for (const auto& [element, inset] : elements) ops.insertElement(element, u"Mara");
  platform::testing::runUntilIdle();
  Gtk::TextView& text = view->textView();
  // The column's edge lies kPageSide to the left of the view's margin. Measuring from that edge
  // cancels the shift that centring adds, so one inset holds at both widths.
  const auto fromColumn = [&](int line) {
    Gdk::Rectangle cell;
    text.get_iter_location(text.get_buffer()->get_iter_at_line(line), cell);
    return cell.get_x() - (text.get_left_margin() - ui::kPageSide);
  };
  // The node's index serves as the buffer's line number, which needs each paragraph to take one
  // line. Empty paragraphs are passed over, and -1 means the element was not found.
  const auto firstLineOf = [&](const std::string& element) {
    const auto& nodes = ops.document().nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i]->blockTypeId() == element && !nodes[i]->text.text().empty()) return static_cast<int>(i);
    }
    return -1;
  };
  for (const int width : {700, 1300}) {
    ui::testing::settleAt(*window_, width, 760);
    // Positions are read once the view has more than half the window, 350 pixels of 700 or 650 of
    // 1300.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return text.get_allocated_width() > width / 2; }, kLimit));
    for (const auto& [element, inset] : elements) {
      SCOPED_TRACE(element + " at " + std::to_string(width));
      const int line = firstLineOf(element);
      ASSERT_GE(line, 0) << "no " << element << " in the script";
      EXPECT_EQ(fromColumn(line), inset);
    }
  }
}

}  // namespace
}  // namespace tavro::app
