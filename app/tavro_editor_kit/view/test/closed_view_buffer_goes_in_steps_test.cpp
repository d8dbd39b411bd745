// GTK frees a text buffer whole when its view goes, which holds the window
// of a long document for most of a second. A closed view's buffer must be
// emptied a bounded piece at a time instead, with the editor's document left
// whole, and a view of the document opened again meanwhile loads first.
#include "view_test_support.hpp"

#include "../src/buffer_disposal.hpp"

#include "tavro_text/utf.hpp"

namespace tavro::editor_kit::view {
namespace {

using namespace testing;

class ClosedViewBuffer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorkit.closedbuffer"); }

  std::unique_ptr<DocumentView> show() {
    window.set_default_size(400, 300);
    auto view = std::make_unique<DocumentView>(editor, standardStyle);
    window.add(*view);
    window.show_all();
    return view;
  }

  static std::vector<std::u16string> longTexts() {
    std::vector<std::u16string> texts;
    for (int i = 0; i < 3000; ++i) {
      texts.push_back(u"Paragraph " + text::utf8ToUtf16(std::to_string(i)) + u" of a long text that goes on a while.");
    }
    return texts;
  }

  static std::string shownText(const std::vector<std::u16string>& texts) {
    std::string shown;
    for (const auto& text : texts) shown += (shown.empty() ? "" : "\n") + text::utf16ToUtf8(text);
    return shown;
  }

  const std::vector<std::u16string> texts = longTexts();
  Editor editor{paragraphs(texts)};
  Gtk::Window window;
};

TEST_F(ClosedViewBuffer, isEmptiedInBoundedStepsWhileTheDocumentStaysWholeAndAReopenedViewLoadsFirst) {
  auto view = show();
  GtkTextBuffer* closed = view->textView().get_buffer()->gobj();
  const int lines = static_cast<int>(texts.size());
  ASSERT_TRUE(runUntil([&] { return gtk_text_buffer_get_line_count(closed) == lines; }));
  const int shown = gtk_text_buffer_get_char_count(closed);
  ASSERT_GT(shown, 3 * kDisposalStepCharacters);
  g_object_add_weak_pointer(G_OBJECT(closed), reinterpret_cast<gpointer*>(&closed));

  window.remove();
  view.reset();
  ASSERT_NE(closed, nullptr) << "the buffer went whole with its view";
  EXPECT_EQ(gtk_text_buffer_get_char_count(closed), shown);

  auto reopened = show();
  auto reopenedBuffer = reopened->textView().get_buffer();
  int left = shown;
  int steps = 0;
  bool reopenedWasLoaded = false;
  for (int dispatch = 0; closed != nullptr && dispatch < 1'000'000; ++dispatch) {
    g_main_context_iteration(nullptr, FALSE);
    if (closed == nullptr) break;
    const int now = gtk_text_buffer_get_char_count(closed);
    if (now == left) continue;
    ASSERT_LT(now, left);
    EXPECT_LE(left - now, kDisposalStepCharacters);
    if (steps++ == 0) reopenedWasLoaded = reopenedBuffer->get_line_count() == lines;
    left = now;
  }
  EXPECT_EQ(closed, nullptr) << "the emptied buffer was never let go";
  EXPECT_LE(left, kDisposalStepCharacters) << "the rest went in one go";
  EXPECT_GE(steps, shown / kDisposalStepCharacters);
  EXPECT_TRUE(reopenedWasLoaded) << "the view opened again waited for the closed one's buffer";
  EXPECT_EQ(textsOf(editor), texts);
  EXPECT_EQ(reopenedBuffer->get_text().raw(), shownText(texts));
}

}  // namespace
}  // namespace tavro::editor_kit::view
