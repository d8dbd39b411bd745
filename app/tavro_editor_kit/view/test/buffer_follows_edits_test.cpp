// The buffer must show what the document holds: after a long document loaded
// in steps while it was being edited, and with the styles of typed text
// (which goes into the buffer as it is typed, not by drawing the paragraph
// again).
#include "view_test_support.hpp"

#include "tavro_text/utf.hpp"

namespace tavro::editor_kit::view {
namespace {

using namespace testing;

class BufferFollowsEdits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorkit.buffertest"); }

  void open(Document document) {
    EditorOptions options;
    options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
    editor = std::make_unique<Editor>(std::move(document), options);
    view = std::make_unique<DocumentView>(*editor, standardStyle);
    window.set_default_size(400, 300);
    window.add(*view);
    window.show_all();
  }
  // Not drained: the text view would lay out every line of the long text.
  void TearDown() override {
    window.hide();
    view.reset();
  }

  Glib::RefPtr<Gtk::TextBuffer> buffer() { return view->textView().get_buffer(); }
  bool fullyShown() { return static_cast<std::size_t>(buffer()->get_line_count()) == editor->document().size(); }
  std::string documentText() {
    std::u16string joined;
    for (const auto& node : editor->document().nodes()) {
      if (!joined.empty() || node != editor->document().nodes().front()) joined += u'\n';
      joined += node->text.text();
    }
    return text::utf16ToUtf8(joined);
  }
  bool boldAt(int line, int offset) {
    for (const auto& tag : buffer()->get_iter_at_line_offset(line, offset).get_tags()) {
      if (tag->property_weight() == Pango::WEIGHT_BOLD) return true;
    }
    return false;
  }
  void run(std::vector<RequestPtr> requests) { editor->execute(requests); }

  Gtk::Window window;
  std::unique_ptr<Editor> editor;
  std::unique_ptr<DocumentView> view;
};

TEST_F(BufferFollowsEdits, aLongDocumentEditedWhileItLoadsEndsUpShownAsTheDocumentIs) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < 30000; ++i)
    texts.push_back(u"Paragraph " + text::utf8ToUtf16(std::to_string(i)) + u" of a long text.");
  open(paragraphs(texts));
  // Edits at the start, which is shown, and at the end, which may not be yet.
  const std::string last = "p29999";
  run({std::make_shared<InsertTextRequest>(DocumentPosition{"p0", 0}, u">> ")});
  run({std::make_shared<SplitParagraphRequest>(DocumentPosition{"p1", 9}, "split1")});
  run({std::make_shared<DeleteContentRequest>(DocumentRange{{"p2", 4}, {"p4", 2}})});
  run({std::make_shared<InsertTextRequest>(DocumentPosition{last, 0}, u"The end: ")});
  run({std::make_shared<SplitParagraphRequest>(DocumentPosition{last, 3}, "split2")});
  run({std::make_shared<DeleteContentRequest>(DocumentRange{{"p29990", 0}, {"p29995", 1}})});
  editor->undo();
  ASSERT_TRUE(runUntil([&] { return fullyShown(); }))
      << buffer()->get_line_count() << " lines shown of " << editor->document().size();
  EXPECT_EQ(buffer()->get_text(), documentText());
  // Edits once loaded reach the end too.
  run({std::make_shared<SplitParagraphRequest>(DocumentPosition{"split2", 0}, "split3")});
  run({std::make_shared<DeleteContentRequest>(DocumentRange{{"p100", 0}, {"p2000", 0}})});
  EXPECT_TRUE(fullyShown());
  EXPECT_EQ(buffer()->get_text(), documentText());
}

// GTK counts lines it has not laid out as having no height, so the window's
// first drawing of the view lays out every line the buffer holds by then: a
// long document shows only its first screens at once, and the rest, in
// order, as it loads.
TEST_F(BufferFollowsEdits, aLongDocumentShowsItsFirstScreensAtOnceAndTheRestInOrderAsItLoads) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < 30000; ++i)
    texts.push_back(u"Paragraph " + text::utf8ToUtf16(std::to_string(i)) + u" of a long text.");
  open(paragraphs(texts));
  const int atOnce = buffer()->get_line_count();
  EXPECT_GE(atOnce, 40) << "the window's first screens";
  EXPECT_LE(buffer()->get_char_count(), 8 * 1024) << atOnce << " lines before the first drawing";
  ASSERT_TRUE(runUntil([&] { return fullyShown(); }));
  EXPECT_EQ(buffer()->get_text(), documentText());
}

// A document opened into a window already on screen, as a scene opened from
// the program's other screens: the view maps before its first drawing, and
// the rest of the text waits for that drawing, which would otherwise lay out
// all the text loaded by then in one go. The caret, deep in the text, and the
// text end up as the document has them.
TEST_F(BufferFollowsEdits, aLongDocumentOpenedInAShownWindowIsFirstDrawnWithItsFirstScreensOnly) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < 30000; ++i) {
    texts.push_back(u"Paragraph " + text::utf8ToUtf16(std::to_string(i)) + u" of a long text.");
  }
  window.set_default_size(400, 300);
  window.show_all();
  ASSERT_TRUE(paintOnce(window));
  EditorOptions options;
  options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
  editor = std::make_unique<Editor>(paragraphs(texts), options);
  editor->execute(std::make_shared<ChangeSelectionRequest>(DocumentSelection{{"p20000", 4}, {"p20000", 9}},
                                                           SelectionReason::userInteraction));
  view = std::make_unique<DocumentView>(*editor, standardStyle);
  int charactersAtFirstDrawing = -1;
  view->textView().signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        if (charactersAtFirstDrawing < 0) charactersAtFirstDrawing = buffer()->get_char_count();
        return false;
      },
      false);
  // The window draws late, as on a busy machine: everything else waiting in
  // the main loop runs before that drawing.
  gdk_window_freeze_updates(window.get_window()->gobj());
  window.add(*view);
  view->show_all();
  ASSERT_TRUE(view->textView().get_mapped());
  drainEvents();
  gdk_window_thaw_updates(window.get_window()->gobj());
  ASSERT_TRUE(runUntil([&] { return charactersAtFirstDrawing >= 0; }));
  EXPECT_LE(charactersAtFirstDrawing, 8 * 1024) << "characters the first drawing found in the buffer";
  ASSERT_TRUE(runUntil([&] { return fullyShown(); }));
  EXPECT_EQ(buffer()->get_text(), documentText());
  const Gtk::TextIter caret = buffer()->get_insert()->get_iter();
  const Gtk::TextIter bound = buffer()->get_selection_bound()->get_iter();
  EXPECT_EQ(caret.get_line(), 20000);
  EXPECT_EQ(caret.get_line_offset(), 9);
  EXPECT_EQ(bound.get_line(), 20000);
  EXPECT_EQ(bound.get_line_offset(), 4);
}

TEST_F(BufferFollowsEdits, typedTextHasItsOwnStylesNotItsNeighboursTags) {
  AttributedText text(u"plain bold plain");
  text.addAttribution(styles::bold(), 6, 9);
  open(Document::ofNodes({Node::paragraph("p0", std::move(text))}));
  drainEvents();
  ASSERT_TRUE(boldAt(0, 7));
  // Plain text typed inside the bold word stays plain, though the buffer
  // gives text put inside a tagged range that tag; bold text typed in plain
  // text is bold.
  run({std::make_shared<InsertTextRequest>(DocumentPosition{"p0", 8}, u"X")});
  run({std::make_shared<InsertTextRequest>(DocumentPosition{"p0", 11}, u"Y")});
  run({std::make_shared<InsertTextRequest>(DocumentPosition{"p0", 0}, u"Z", AttributionSet{styles::bold()})});
  drainEvents();
  EXPECT_EQ(buffer()->get_text(), "Zplain boXldY plain");
  EXPECT_TRUE(boldAt(0, 0));
  EXPECT_TRUE(boldAt(0, 8));
  EXPECT_FALSE(boldAt(0, 9));
  EXPECT_TRUE(boldAt(0, 10));
  EXPECT_FALSE(boldAt(0, 12));
  // A deletion across the bold word's end leaves the rest as it was.
  run({std::make_shared<DeleteContentRequest>(DocumentRange{{"p0", 10}, {"p0", 13}})});
  drainEvents();
  EXPECT_EQ(buffer()->get_text(), "Zplain boX plain");
  EXPECT_TRUE(boldAt(0, 8));
  EXPECT_FALSE(boldAt(0, 9));
  EXPECT_FALSE(boldAt(0, 10));
}

TEST_F(BufferFollowsEdits, newParagraphsBetweenStyledOnesTakeNoneOfTheirStyles) {
  AttributedText bold(u"bold");
  bold.addAttribution(styles::bold(), 0, 3);
  AttributedText next(u"next");
  next.addAttribution(styles::bold(), 0, 3);
  open(Document::ofNodes({Node::paragraph("p0", std::move(bold)), Node::paragraph("p1", std::move(next))}));
  drainEvents();
  // Two empty paragraphs after the first, as pasting two line breaks at its
  // end makes them, then one holding plain text.
  run({std::make_shared<SplitParagraphRequest>(DocumentPosition{"p0", 4}, "n0"),
       std::make_shared<SplitParagraphRequest>(DocumentPosition{"n0", 0}, "n1")});
  run({std::make_shared<SplitParagraphRequest>(DocumentPosition{"n1", 0}, "n2"),
       std::make_shared<InsertTextRequest>(DocumentPosition{"n2", 0}, u"plain")});
  drainEvents();
  EXPECT_EQ(buffer()->get_text(), "bold\n\n\nplain\nnext");
  EXPECT_TRUE(boldAt(0, 3));
  EXPECT_FALSE(boldAt(0, 4));
  EXPECT_FALSE(boldAt(1, 0));
  EXPECT_FALSE(boldAt(2, 0));
  EXPECT_FALSE(boldAt(3, 0));
  EXPECT_FALSE(boldAt(3, 5));
  EXPECT_TRUE(boldAt(4, 0));
  EXPECT_TRUE(boldAt(4, 3));
}

}  // namespace
}  // namespace tavro::editor_kit::view
