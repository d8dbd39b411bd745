// Marks that edits add or remove once the view is showing must be drawn, or
// taken away, without anything else asking for a redraw: their lines are
// painted by the view, not by the text tags that carry them.
#include "view_test_support.hpp"

#include <gtkmm/offscreenwindow.h>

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

  // What the window shows once every pending redraw is done.
  Glib::RefPtr<Gdk::Pixbuf> picture(const std::string& name) {
    EXPECT_TRUE(paintOnce(window));
    auto pixbuf = window.get_pixbuf();
    if (pixbuf) pixbuf->save(std::string(TAVRO_VIEW_TEST_OUTPUT) + "/" + name + ".png", "png");
    return pixbuf;
  }

  void change(const std::shared_ptr<EditRequest>& request) {
    editor.execute(request);
  }

  const DocumentRange words{{"p0", 0}, {"p0", 11}};
  Editor editor{paragraphs({u"Marked words here"})};
  DocumentView view{editor, markStyles};
  Gtk::OffscreenWindow window;
};

TEST_F(MarksAddedAfterLoad, anAddedUnderlineAndOverlineAreDrawnAndARemovedOneGoes) {
  ASSERT_EQ(countPixels(picture("late-marks-before"), isRed), 0);

  change(std::make_shared<AddAttributionsRequest>(words, AttributionSet{named("speaker")}));
  change(std::make_shared<AddAttributionsRequest>(DocumentRange{{"p0", 7}, {"p0", 16}},
                                                  AttributionSet{named("spoken")}));
  const auto marked = picture("late-marks-added");
  ASSERT_TRUE(marked);
  EXPECT_GT(countPixels(marked, isRed), 50);
  EXPECT_GT(countPixels(marked, isBlue), 20);

  change(std::make_shared<RemoveAttributionsRequest>(words, AttributionSet{named("speaker")}));
  const auto unmarked = picture("late-marks-removed");
  EXPECT_EQ(countPixels(unmarked, isRed), 0);
  EXPECT_GT(countPixels(unmarked, isBlue), 20);
}

TEST_F(MarksAddedAfterLoad, aToggledMarkIsDrawnAndUndoTakesItAway) {
  change(std::make_shared<ToggleAttributionsRequest>(words, AttributionSet{named("speaker")}));
  EXPECT_GT(countPixels(picture("late-marks-toggled"), isRed), 50);
  editor.undo();
  EXPECT_EQ(countPixels(picture("late-marks-undone"), isRed), 0);
}

}  // namespace
}  // namespace tavro::editor_kit::view
