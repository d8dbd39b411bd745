// Caret keys pressed while a long text is still going into its view act on
// the whole text, and the letters typed after them land where they put the
// caret, under a real X server. The keys are sent before the view first
// draws, when it holds only the first screens of the text.
#include "view_test_support.hpp"

#include "tavro_text/utf.hpp"

#include <gtkmm/label.h>

namespace tavro::editor_kit::view {
namespace {

using namespace testing;

constexpr int kParagraphs = 40'000;

Document longText() {
  std::vector<std::u16string> texts;
  texts.reserve(kParagraphs);
  for (int i = 0; i < kParagraphs; ++i) texts.push_back(u"Paragraph " + text::utf8ToUtf16(std::to_string(i)) + u" of the long text.");
  return paragraphs(texts);
}

std::string id(int paragraph) { return "p" + std::to_string(paragraph); }

struct CaretKey {
  const char* what;
  DocumentSelection from;
  const char* keys;  // as xdotool names them
  // Whether the letters typed after the key landed where it put the caret.
  bool (*landed)(const Editor& editor);
};

bool startsWith(const Editor& editor, int paragraph, const std::u16string& text) {
  return editor.document().nodeAt(static_cast<std::size_t>(paragraph)).text.text().starts_with(text);
}

const CaretKey kCaretKeys[] = {
    {"Ctrl+End goes to the end of the whole text", DocumentSelection::collapsed({id(0), 0}), "ctrl+End",
     [](const Editor& editor) {
       return editor.document().size() == kParagraphs &&
              editor.document().nodeAt(kParagraphs - 1).text.text() == u"Paragraph 39999 of the long text.zq";
     }},
    {"Ctrl+Home goes to the start from a caret past what the view holds",
     DocumentSelection::collapsed({id(kParagraphs - 1), 5}), "ctrl+Home",
     [](const Editor& editor) { return editor.document().size() == kParagraphs && startsWith(editor, 0, u"zqParagraph 0 "); }},
    {"Page Down goes a page below a caret past what the view holds", DocumentSelection::collapsed({id(20'000), 0}),
     "Page_Down",
     [](const Editor& editor) {
       for (int paragraph = 20'001; paragraph <= 20'100; ++paragraph) {
         if (startsWith(editor, paragraph, u"zq")) return true;
       }
       return false;
     }},
    {"Ctrl+A selects the whole text, which the letters replace", DocumentSelection::collapsed({id(0), 0}), "ctrl+a",
     [](const Editor& editor) { return textsOf(editor) == std::vector<std::u16string>{u"zq"}; }},
};

class CaretKeysWhileTheViewFills : public FocusedViewTest {
 protected:
  // The window holds the keyboard first with nothing in it; then the view of
  // the long text goes in, and keys sent now reach it before its first
  // drawing, with only the text's first part in its buffer.
  void openLongTextAt(const DocumentSelection& caret) {
    window.set_default_size(400, 300);
    window.set_title(title);
    window.add(placeholder);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return window.get_mapped(); }));
    ASSERT_EQ(run("xdotool search --sync --name '^" + title + "$' windowfocus --sync %1"), 0);
    ASSERT_TRUE(runUntil([&] { return window.has_toplevel_focus(); }));
    window.remove();
    editor = std::make_unique<Editor>(longText(), EditorOptions{});
    select(caret);
    view = std::make_unique<DocumentView>(*editor, standardStyle);
    window.add(*view);
    view->show_all();
    view->textView().grab_focus();
    ASSERT_LT(view->textView().get_buffer()->get_line_count(), kParagraphs);
  }

  Gtk::Label placeholder;
};

TEST_F(CaretKeysWhileTheViewFills, lettersTypedAfterTheKeyLandWhereItPutTheCaretInTheWholeText) {
  for (const CaretKey& key : kCaretKeys) {
    SCOPED_TRACE(key.what);
    openLongTextAt(key.from);
    if (HasFatalFailure()) return;
    ASSERT_EQ(run(std::string("xdotool key --delay 20 ") + key.keys + " z q"), 0);
    EXPECT_TRUE(runUntil([&] { return key.landed(*editor); }));
    TearDown();
  }
}

}  // namespace
}  // namespace tavro::editor_kit::view
