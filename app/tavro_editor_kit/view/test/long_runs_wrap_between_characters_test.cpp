// A paragraph holding a long run with no place to break (one word of
// thousands of letters) is wrapped between characters, which lays it out
// in time linear in its length, where wrapping it at words took seconds a
// layout; every other paragraph keeps wrapping at words, and edits that
// make or unmake such a run move its paragraph from one wrap to the other.
#include "view_test_support.hpp"

#include "tavro_platform/text/long_runs.hpp"

namespace tavro::editor_kit::view {
namespace {

using namespace testing;

const std::size_t kRun = platform::kLongestRunWrappedAtWords;

std::u16string repeated(const std::u16string& piece, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

class LongRunsWrap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorkit.wraptest"); }

  void open(const std::vector<std::u16string>& texts) {
    editor = std::make_unique<Editor>(paragraphs(texts), EditorOptions{});
    view = std::make_unique<DocumentView>(*editor, standardStyle);
    view->textView().set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    window.set_default_size(400, 300);
    window.add(*view);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return shownLines() == texts.size(); }));
  }
  void TearDown() override {
    window.hide();
    view.reset();
  }

  std::size_t shownLines() { return static_cast<std::size_t>(view->textView().get_buffer()->get_line_count()); }

  // The wrap the text view lays the paragraph out with.
  Gtk::WrapMode wrapOf(int line) {
    GtkTextAttributes* values = gtk_text_view_get_default_attributes(view->textView().gobj());
    GtkTextIter start = *view->textView().get_buffer()->get_iter_at_line(line).gobj();
    gtk_text_iter_get_attributes(&start, values);
    const auto mode = static_cast<Gtk::WrapMode>(values->wrap_mode);
    gtk_text_attributes_unref(values);
    return mode;
  }

  void run(RequestPtr request) {
    editor->execute({std::move(request)});
    drainEvents();
  }

  Gtk::Window window;
  std::unique_ptr<Editor> editor;
  std::unique_ptr<DocumentView> view;
};

TEST_F(LongRunsWrap, OnlyAParagraphWithALongRunWrapsBetweenCharacters) {
  open({repeated(u"The tide came in. ", 400), std::u16string(39'994, u'x') + u" moon ",
        u"Then " + std::u16string(kRun, u'x') + u" moon", repeated(u"x .", 200), repeated(u"\u6f22\u5b57\u3002", 1'000),
        u""});
  EXPECT_EQ(wrapOf(0), Gtk::WRAP_WORD_CHAR) << "prose";
  EXPECT_EQ(wrapOf(1), Gtk::WRAP_CHAR) << "a word of 39,994 letters";
  EXPECT_EQ(wrapOf(2), Gtk::WRAP_WORD_CHAR) << "a word as long as a run may be";
  EXPECT_EQ(wrapOf(3), Gtk::WRAP_CHAR) << "spaces before full stops, which give no place to break";
  EXPECT_EQ(wrapOf(4), Gtk::WRAP_WORD_CHAR) << "ideographs, which break between any two";
  EXPECT_EQ(wrapOf(5), Gtk::WRAP_WORD_CHAR) << "an empty paragraph";
}

TEST_F(LongRunsWrap, EditsThatMakeOrBreakALongRunChangeTheParagraphsWrap) {
  open({u"Then " + std::u16string(kRun, u'x') + u" moon", u"After."});
  ASSERT_EQ(wrapOf(0), Gtk::WRAP_WORD_CHAR);
  // A letter typed into the word makes it one too long.
  run(std::make_shared<InsertTextRequest>(DocumentPosition{"p0", 10}, u"x"));
  EXPECT_EQ(wrapOf(0), Gtk::WRAP_CHAR);
  // Text typed at the paragraph's start, before the long word, keeps it so.
  run(std::make_shared<InsertTextRequest>(DocumentPosition{"p0", 0}, u"And "));
  EXPECT_EQ(wrapOf(0), Gtk::WRAP_CHAR);
  // A space typed into the word breaks it into two short ones.
  run(std::make_shared<InsertTextRequest>(DocumentPosition{"p0", 100}, u" "));
  EXPECT_EQ(wrapOf(0), Gtk::WRAP_WORD_CHAR);
  // Deleting the space joins them again.
  run(std::make_shared<DeleteContentRequest>(DocumentRange{{"p0", 100}, {"p0", 101}}));
  EXPECT_EQ(wrapOf(0), Gtk::WRAP_CHAR);
  // Split inside the word, each half is short and wraps at words, and so
  // does the paragraph after, untouched.
  run(std::make_shared<SplitParagraphRequest>(DocumentPosition{"p0", 150}, "n0"));
  ASSERT_EQ(shownLines(), 3u);
  EXPECT_EQ(wrapOf(0), Gtk::WRAP_WORD_CHAR);
  EXPECT_EQ(wrapOf(1), Gtk::WRAP_WORD_CHAR);
  EXPECT_EQ(wrapOf(2), Gtk::WRAP_WORD_CHAR);
}

}  // namespace
}  // namespace tavro::editor_kit::view
