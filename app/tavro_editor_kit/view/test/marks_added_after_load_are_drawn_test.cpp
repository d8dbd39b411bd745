// Marks that edits add or remove once the view is showing must be drawn, or
// taken away, without anything else asking for a redraw: their lines are
// painted by the view, not by the text tags that carry them.
#include "view_test_support.hpp"

namespace tavro::editor_kit::view {
namespace {

using namespace testing;

class MarksAddedAfterLoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorkit.latemarks"); }

  void SetUp() override {
    window.set_default_size(420, 80);
    window.add(view);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return view.textView().get_realized(); }));
    drainEvents();
  }

  void change(const std::shared_ptr<EditRequest>& request) { editor.execute(request); }

  const DocumentRange words{{"p0", 0}, {"p0", 11}};
  Editor editor{paragraphs({u"Marked words here"})};
  DocumentView view{editor, markStyles};
  Gtk::OffscreenWindow window;
};

TEST_F(MarksAddedAfterLoad, anAddedUnderlineAndOverlineAreDrawnAndARemovedOneGoes) {
  ASSERT_EQ(countPixels(savedPicture(window, "late-marks-before"), isRed), 0);

  change(std::make_shared<AddAttributionsRequest>(words, AttributionSet{named("speaker")}));
  change(
      std::make_shared<AddAttributionsRequest>(DocumentRange{{"p0", 7}, {"p0", 16}}, AttributionSet{named("spoken")}));
  const auto marked = savedPicture(window, "late-marks-added");
  ASSERT_TRUE(marked);
  EXPECT_GT(countPixels(marked, isRed), 50);
  EXPECT_GT(countPixels(marked, isBlue), 20);

  change(std::make_shared<RemoveAttributionsRequest>(words, AttributionSet{named("speaker")}));
  const auto unmarked = savedPicture(window, "late-marks-removed");
  EXPECT_EQ(countPixels(unmarked, isRed), 0);
  EXPECT_GT(countPixels(unmarked, isBlue), 20);
}

TEST_F(MarksAddedAfterLoad, aToggledMarkIsDrawnAndUndoTakesItAway) {
  change(std::make_shared<ToggleAttributionsRequest>(words, AttributionSet{named("speaker")}));
  EXPECT_GT(countPixels(savedPicture(window, "late-marks-toggled"), isRed), 50);
  editor.undo();
  EXPECT_EQ(countPixels(savedPicture(window, "late-marks-undone"), isRed), 0);
}

}  // namespace
}  // namespace tavro::editor_kit::view
