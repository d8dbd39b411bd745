// The script bar and keyboard row of the running write screen on a
// screenplay: the element of the caret's paragraph, its cycle, and the
// character cues the codex completes.
#include "write_tab_fixture.hpp"

#include <tavro/editor/script_ops.hpp>

namespace tavro::app {
namespace {

class WriteScriptBar : public WriteTab {};

// The text of the first label found under the keyed widget. A missing chip, or one without a
// label, gives "(no <key>)", so a failed comparison says which one it was.
std::string chipText(const std::string& key) {
  std::vector<Gtk::Label*> labels;
  if (auto* chip = findInAnyWindow(key)) ui::testing::collect(*chip, labels);
  return labels.empty() ? "(no " + key + ")" : std::string(labels.front()->get_text());
}

// Follows one cue from the first letters typed, through the chips offered and one chosen, to the
// next element in the cycle.
TEST_F(WriteScriptBar, TheElementCyclesAndCuesCompleteFromTheCodex) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  services::testing::await(state.shell().createProject("Night Ferry", format::ProjectType::screenplay));
  state.router().go("/write");
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.editor().state().status == bloc::EditorStatus::ready && state.editor().state().isScript; },
      kLimit));
  waitFor("write.scriptBar");
  waitFor("write.keyboardRow");
  EXPECT_FALSE(findInAnyWindow("kb.undo")->get_sensitive()) << "nothing to undo yet";
  // All three names begin with "Ma", so the text typed below matches each of them while only two
  // may be offered.
  for (const char* name : {"Mara", "Malik", "Mathilde"}) {
    services::testing::await(state.planNotes().createCodexEntry("character", name));
  }
  // The project's new entries may open the document again.
  platform::testing::runUntilIdle();
  // Waits for ready again before looking up the view, since a reopened document may come with
  // another one.
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.editor().state().status == bloc::EditorStatus::ready; }, kLimit));
  waitFor("write.editor");
  auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  ASSERT_NE(view, nullptr);
  auto& ops = *state.editor().state().ops;
  // The caret's paragraph must be a character cue before typing, as names are completed there.
  editor::ScriptOps(ops).setCaretElement("character");
  g_signal_emit_by_name(view->inputMethod(), "commit", "Ma");
  // The chips' keys hold the names in capitals, the way a cue is written.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shows("script.character.MALIK"); }, kLimit))
      << chipText("script.element") << ": " << shownKeys();
  EXPECT_EQ(chipText("script.element"), "Character");
  EXPECT_TRUE(shows("script.character.MARA"));
  EXPECT_FALSE(shows("script.character.MATHILDE")) << "two at most";
  click("script.character.MARA");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("script.character.MARA"); }, kLimit));
  // Choosing the chip replaced the typed "Ma" with the whole name in the document, not just on the
  // bar.
  EXPECT_NE(ops.flatten().text.find(u"MARA"), std::u16string::npos);

  // One click moves the paragraph on from Character to Dialogue.
  click("script.element");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return chipText("script.element") == "Dialogue"; }, kLimit))
      << chipText("script.element");
}

}  // namespace
}  // namespace tavro::app
