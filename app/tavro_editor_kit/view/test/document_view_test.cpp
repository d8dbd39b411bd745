// The view under a real X server: keys typed with xdotool must change the
// editor's document, styled text must be drawn with its lines and each
// paragraph kind at the size the style sheet gives it.
#include "view_test_support.hpp"

#include <gtkmm/clipboard.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <map>
#include <optional>
#include <utility>

namespace tavro::editor_kit::view {
namespace {

using namespace testing;

// Where the line begins in the text view, from its left edge.
int startOfLine(Gtk::TextView& text, int line) {
  Gdk::Rectangle cell;
  text.get_iter_location(text.get_buffer()->get_iter_at_line(line), cell);
  return cell.get_x();
}

// Where the first display line of the paragraph ends, from the view's right edge.
int rightGapOfLine(Gtk::TextView& text, int line) {
  Gtk::TextIter lineEnd = text.get_buffer()->get_iter_at_line(line);
  text.forward_display_line_end(lineEnd);
  Gdk::Rectangle cell;
  text.get_iter_location(lineEnd, cell);
  Gdk::Rectangle visible;
  text.get_visible_rect(visible);
  return visible.get_width() - cell.get_x();
}

class DocumentViewTest : public FocusedViewTest {
 protected:
  // The first of two paragraphs just given its text, not laid out yet; on
  // the screen, the middle of its first character, where it is drawn (as an
  // assistive tool is told).
  std::string firstCharacterBeforeLayout() {
    // A paragraph with text stands well below where an empty one did.
    open(paragraphs({u"", u"Second line"}), {}, [](const std::string& blockType, const AttributionSet& attributions) {
      TextStyle style = standardStyle(blockType, attributions);
      style.spaceAbove = 40;
      return style;
    });
    placeCaret("p1", 11);
    EXPECT_TRUE(paintOnce(*view));
    drainEvents();
    editor->execute(std::make_shared<InsertTextRequest>(DocumentPosition{"p0", 0}, u"First line"));
    Gtk::TextView& shown = view->textView();
    Gdk::Rectangle first;
    shown.get_iter_location(shown.get_buffer()->begin(), first);
    int x = 0, y = 0;
    shown.buffer_to_window_coords(Gtk::TEXT_WINDOW_TEXT, first.get_x() + 1, first.get_y() + first.get_height() / 2, x,
                                  y);
    int left = 0, top = 0;
    gdk_window_get_origin(gtk_text_view_get_window(shown.gobj(), GTK_TEXT_WINDOW_TEXT), &left, &top);
    return std::to_string(left + x) + " " + std::to_string(top + y);
  }
};

TEST_F(DocumentViewTest, typingEnterAndBackspaceAtAParagraphStartEditTheDocument) {
  open(paragraphs({u"Hello"}));
  placeCaret("p0", 5);
  ASSERT_EQ(run("xdotool type --delay 5 ' you'"), 0);
  ASSERT_TRUE(runUntil([&] { return textsOf(*editor) == std::vector<std::u16string>{u"Hello you"}; }));
  ASSERT_EQ(run("xdotool key --delay 5 Return"), 0);
  ASSERT_EQ(run("xdotool type --delay 5 Next"), 0);
  ASSERT_TRUE(runUntil([&] { return textsOf(*editor) == std::vector<std::u16string>{u"Hello you", u"Next"}; }));
  EXPECT_EQ(editor->document().nodeAt(1).id.size(), 36u);  // a new UUID
  // Home moves the caret through the text view; Backspace then joins.
  ASSERT_EQ(run("xdotool key --delay 5 Home BackSpace"), 0);
  ASSERT_TRUE(runUntil([&] { return textsOf(*editor) == std::vector<std::u16string>{u"Hello youNext"}; }));
  EXPECT_EQ(editor->selection(), DocumentSelection::collapsed({"p0", 9}));
  // The buffer shows what the document holds.
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "Hello youNext");
}

// GTK lays out changed lines when the main loop is idle. A click that comes
// first (the events of a busy machine are handled before its idle work) must
// still land on the line under the pointer, not where the lines' heights from
// before the edit would put it: the view's own left click, and a handler of
// the press connected to the text view (as a right-click menu is), which
// places the caret by the press's position itself.
TEST_F(DocumentViewTest, aClickBeforeTheEditedLinesAreLaidOutLandsUnderThePointer) {
  const std::string at = firstCharacterBeforeLayout();
  ASSERT_EQ(run("xdotool mousemove --sync " + at + " click 1"), 0);
  // The press is read before the idle layout can run.
  gdk_display_sync(gdk_display_get_default());
  ASSERT_TRUE(runUntil([&] { return editor->selection() != DocumentSelection::collapsed({"p1", 11}); }));
  EXPECT_EQ(editor->selection(), DocumentSelection::collapsed({"p0", 0}));
}

TEST_F(DocumentViewTest, aRightClickHandlerBeforeTheEditedLinesAreLaidOutFindsTheLineUnderThePointer) {
  const std::string at = firstCharacterBeforeLayout();
  Gtk::TextView& shown = view->textView();
  std::optional<int> line;
  shown.signal_button_press_event().connect(
      [&](GdkEventButton* event) {
        if (event->button != GDK_BUTTON_SECONDARY) return false;
        int x = 0, y = 0;
        shown.window_to_buffer_coords(Gtk::TEXT_WINDOW_TEXT, static_cast<int>(event->x), static_cast<int>(event->y), x,
                                      y);
        Gtk::TextIter found;
        shown.get_iter_at_location(found, x, y);
        line = found.get_line();
        return true;
      },
      false);
  ASSERT_EQ(run("xdotool mousemove --sync " + at + " click 3"), 0);
  gdk_display_sync(gdk_display_get_default());
  ASSERT_TRUE(runUntil([&] { return line.has_value(); }));
  EXPECT_EQ(line, 0) << "the first paragraph is under the pointer";
}

TEST_F(DocumentViewTest, pastingThreeLinesMakesThreeParagraphs) {
  open(paragraphs({u"[]"}));
  placeCaret("p0", 1);
  Gtk::Clipboard::get()->set_text("one\ntwo\nthree");
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+v"), 0);
  ASSERT_TRUE(runUntil([&] { return editor->document().size() == 3; }));
  EXPECT_EQ(textsOf(*editor), (std::vector<std::u16string>{u"[one", u"two", u"three]"}));
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "[one\ntwo\nthree]");
}

// A paste or an Enter that would take the document past the editor's most
// paragraphs changes neither the document nor the text shown, and the view
// says why; Enter up to the bound still splits.
TEST_F(DocumentViewTest, aPasteOrEnterPastTheEditorsBoundChangesNothingAndSaysWhy) {
  maxParagraphs = 3;
  open(paragraphs({u"[]", u"end"}));
  std::vector<std::string> told;
  view->onRefused([&](const std::string& sentence) { told.push_back(sentence); });
  placeCaret("p0", 1);
  Gtk::Clipboard::get()->set_text("one\ntwo\nthree");
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+v"), 0);
  ASSERT_TRUE(runUntil([&] { return told.size() == 1; }));
  EXPECT_EQ(told[0], ParagraphLimitReached(3).what());
  EXPECT_EQ(textsOf(*editor), (std::vector<std::u16string>{u"[]", u"end"}));
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "[]\nend");
  ASSERT_EQ(run("xdotool key --delay 5 Return"), 0);
  ASSERT_TRUE(runUntil([&] { return editor->document().size() == 3; }));
  ASSERT_EQ(run("xdotool key --delay 5 Return"), 0);
  ASSERT_TRUE(runUntil([&] { return told.size() == 2; }));
  EXPECT_EQ(textsOf(*editor), (std::vector<std::u16string>{u"[", u"]", u"end"}));
}

// A key, a join or a paste that would leave a paragraph past the editor's
// longest changes neither the document nor the text shown, and the view
// says why; typing up to the bound still types.
TEST_F(DocumentViewTest, aKeyAJoinOrAPastePastTheLongestParagraphChangesNothingAndSaysWhy) {
  maxParagraphLength = 6;
  open(paragraphs({u"abcde", u"end"}));
  std::vector<std::string> told;
  view->onRefused([&](const std::string& sentence) { told.push_back(sentence); });
  placeCaret("p0", 5);
  ASSERT_EQ(run("xdotool type --delay 5 xy"), 0);
  ASSERT_TRUE(runUntil([&] { return told.size() == 1; }));
  EXPECT_EQ(told[0], ParagraphTooLong(6).what());
  EXPECT_EQ(textsOf(*editor), (std::vector<std::u16string>{u"abcdex", u"end"}));
  ASSERT_EQ(run("xdotool key --delay 5 Delete"), 0);
  ASSERT_TRUE(runUntil([&] { return told.size() == 2; }));
  placeCaret("p1", 3);
  Gtk::Clipboard::get()->set_text("1234");
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+v"), 0);
  ASSERT_TRUE(runUntil([&] { return told.size() == 3; }));
  EXPECT_EQ(textsOf(*editor), (std::vector<std::u16string>{u"abcdex", u"end"}));
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "abcdex\nend");
}

TEST_F(DocumentViewTest, deleteJoinsAndControlKeysStyleCopyCutAndSelect) {
  open(paragraphs({u"One", u"Two"}));
  placeCaret("p0", 3);
  ASSERT_EQ(run("xdotool key --delay 5 Delete"), 0);
  ASSERT_TRUE(runUntil([&] { return textsOf(*editor) == std::vector<std::u16string>{u"OneTwo"}; }));
  select(DocumentSelection{{"p0", 0}, {"p0", 3}});
  const auto styledOnlyOverOne = [&](const AttributionPtr& style) {
    const AttributedText& text = editor->document().nodeAt(0).text;
    return text.hasAttributionThroughout(*style, 0, 2) && !text.hasAttributionAt(*style, 3);
  };
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+b ctrl+i"), 0);
  ASSERT_TRUE(runUntil([&] { return styledOnlyOverOne(styles::bold()) && styledOnlyOverOne(styles::italics()); }));
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+c"), 0);
  drainEvents();
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "One");
  EXPECT_EQ(textsOf(*editor), std::vector<std::u16string>{u"OneTwo"});
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+a"), 0);
  ASSERT_TRUE(runUntil([&] { return editor->selection() == DocumentSelection{{"p0", 0}, {"p0", 6}}; }));
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+x"), 0);
  ASSERT_TRUE(runUntil([&] { return textsOf(*editor) == std::vector<std::u16string>{u""}; }));
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "OneTwo");
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "");
}

// Ctrl+Backspace deletes back to the start of the word before the caret and
// Ctrl+Delete on to the end of the word after it, across a run of spaces, and
// across a paragraph's start or end into the paragraph beside it. Each key
// works on a paragraph of its own, so the others show it touched nothing.
TEST_F(DocumentViewTest, wordKeysDeleteTheWordBeforeOrAfterTheCaret) {
  struct Case {
    const char* what;
    DocumentPosition caret;
    const char* keys;  // as xdotool names them
    const char* kept;  // the paragraph that holds the caret after the key
    std::u16string text;
    const char* gone;  // the paragraph joined to it, if any
  };
  const Case cases[] = {
      {"ctrl+backspace inside a word", {"p0", 9}, "ctrl+BackSpace", "p0", u"Delta ilon", nullptr},
      {"ctrl+delete inside a word", {"p1", 8}, "ctrl+Delete", "p1", u"Delta ep", nullptr},
      {"ctrl+backspace at a paragraph end", {"p2", 8}, "ctrl+BackSpace", "p2", u"Zeta ", nullptr},
      {"ctrl+delete at a paragraph start", {"p3", 0}, "ctrl+Delete", "p3", u" iota", nullptr},
      {"ctrl+backspace across a run of spaces", {"p4", 6}, "ctrl+BackSpace", "p4", u"two", nullptr},
      {"ctrl+delete across a run of spaces", {"p5", 3}, "ctrl+Delete", "p5", u"one", nullptr},
      {"ctrl+backspace at a paragraph start takes a word", {"p7", 0}, "ctrl+BackSpace", "p6", u"lambda mu", "p7"},
      {"ctrl+delete at a paragraph end takes a word", {"p8", 5}, "ctrl+Delete", "p8", u"nu xi pi", "p9"},
  };
  open(paragraphs({u"Delta epsilon", u"Delta epsilon", u"Zeta eta", u"Theta iota", u"one   two", u"one   two", u"Kappa",
                   u"lambda mu", u"nu xi", u"omicron pi", u"rho"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    select(DocumentSelection::collapsed(c.caret));
    ASSERT_EQ(run(std::string("xdotool key --delay 5 ") + c.keys), 0);
    const auto textOf = [&](const char* id) {
      const Node* node = editor->document().nodeById(id);
      return node ? std::optional<std::u16string>(node->text.text()) : std::nullopt;
    };
    EXPECT_TRUE(runUntil([&] { return textOf(c.kept) == c.text && (!c.gone || !textOf(c.gone)); }))
        << ::testing::PrintToString(textOf(c.kept));
  }
  EXPECT_EQ(textsOf(*editor), (std::vector<std::u16string>{u"Delta ilon", u"Delta ep", u"Zeta ", u" iota", u"two",
                                                           u"one", u"lambda mu", u"nu xi pi", u"rho"}));
}

TEST_F(DocumentViewTest, anInputMethodCommitIsOneInsertionAndUndoKeysGoToTheApplication) {
  int undos = 0;
  int redos = 0;
  open(paragraphs({u"ab"}), KeyRoutes{[&] { ++undos; }, [&] { ++redos; }});
  placeCaret("p0", 1);
  const std::size_t before = editor->historySize();
  g_signal_emit_by_name(view->inputMethod(), "commit", "\xC3\xA9t\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(editor->document().nodeAt(0).text.text(), u"a\u00E9t\u00E9\U0001F600b");
  EXPECT_EQ(editor->historySize(), before + 1);
  EXPECT_EQ(editor->selection(), DocumentSelection::collapsed({"p0", 6}));
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+z ctrl+shift+z ctrl+y"), 0);
  ASSERT_TRUE(runUntil([&] { return undos == 1 && redos == 2; }));
  EXPECT_EQ(editor->document().nodeAt(0).text.text(), u"a\u00E9t\u00E9\U0001F600b");
}

TEST_F(DocumentViewTest, aDeadKeyShowsAPreeditAndItsCompositionIsOneInsertion) {
  open(paragraphs({u"ab"}));
  gtk_im_multicontext_set_context_id(GTK_IM_MULTICONTEXT(view->inputMethod()), "gtk-im-context-simple");
  placeCaret("p0", 1);
  const std::size_t before = editor->historySize();
  Gtk::TextView& shown = view->textView();
  // xdotool cannot type dead keys under a bare X server; the key events go
  // to the view as GDK would deliver them.
  const auto press = [&](guint keyval) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_text_view_get_window(shown.gobj(), GTK_TEXT_WINDOW_TEXT)));
    event->key.keyval = keyval;
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    const bool handled = gtk_widget_event(GTK_WIDGET(shown.gobj()), event);
    gdk_event_free(event);
    return handled;
  };
  ASSERT_TRUE(press(GDK_KEY_dead_acute));
  drainEvents();
  // The accent being composed is shown at the caret, but is not in the document.
  EXPECT_EQ(shown.get_buffer()->get_text(), "a\u00B4b");
  EXPECT_EQ(textsOf(*editor), std::vector<std::u16string>{u"ab"});
  EXPECT_EQ(editor->historySize(), before);
  ASSERT_TRUE(press(GDK_KEY_e));
  drainEvents();
  EXPECT_EQ(textsOf(*editor), std::vector<std::u16string>{u"a\u00E9b"});
  EXPECT_EQ(editor->historySize(), before + 1);
  EXPECT_EQ(shown.get_buffer()->get_text(), "a\u00E9b");
}

TEST_F(DocumentViewTest, theScrollOffsetIsReportedAndRestored) {
  std::vector<std::u16string> texts(300, u"A line of text that fills the view.");
  open(paragraphs(texts));
  std::vector<double> reported;
  view->onScrolled([&](double offset) { reported.push_back(offset); });
  view->restoreScroll(700);
  ASSERT_TRUE(runUntil([&] { return view->scrollOffset() == 700; }));
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), 700);
  // A caret placed far away is scrolled into view.
  placeCaret("p299", 0);
  EXPECT_TRUE(runUntil([&] { return view->scrollOffset() > 700; }));
  view->onScrolled(nullptr);  // the list it fills ends with this test
}

TEST_F(DocumentViewTest, aStoredScrollPastTheEndLandsAtTheEndAndLaterGrowthLeavesTheViewAlone) {
  open(paragraphs(std::vector<std::u16string>(150, u"A line of text that fills the view.")));
  auto adjustment = view->get_vadjustment();
  const auto reachable = [&] { return adjustment->get_upper() - adjustment->get_page_size(); };
  // Loading, layout and drawing done: nothing is left to move the view.
  const auto settle = [&] {
    for (int frame = 0; frame < 3; ++frame) {
      drainEvents();
      ASSERT_TRUE(paintOnce(*view));
    }
    drainEvents();
  };
  settle();
  const double end = reachable();
  ASSERT_GT(end, 1000);
  ASSERT_LT(end, 5000);

  view->restoreScroll(5000);
  settle();
  EXPECT_EQ(view->scrollOffset(), end);

  // Forty more paragraphs at the end, as typing or a paste would add them.
  for (int added = 0; added < 40; ++added) {
    const std::string last = editor->document().nodeAt(editor->document().size() - 1).id;
    const int length = static_cast<int>(editor->document().nodeAt(editor->document().size() - 1).text.text().size());
    editor->execute(
        std::make_shared<SplitParagraphRequest>(DocumentPosition{last, length}, "g" + std::to_string(added)));
  }
  settle();
  ASSERT_GT(reachable(), end + 200);
  EXPECT_EQ(view->scrollOffset(), end);
}

TEST_F(DocumentViewTest, theViewGoesBackToTheCaretOnlyForChangesOfItsParagraph) {
  struct Case {
    const char* change;
    RequestPtr request;
    bool followsCaret;
  };
  const DocumentRange farAway{{"p250", 0}, {"p250", 5}};
  const std::vector<Case> cases = {
      {"marks on another paragraph", std::make_shared<AddAttributionsRequest>(farAway, AttributionSet{named("mark")}),
       false},
      {"kind of another paragraph", std::make_shared<ChangeBlockTypeRequest>("p250", named("header1")), false},
      {"marks on the caret's paragraph",
       std::make_shared<AddAttributionsRequest>(DocumentRange{{"p0", 0}, {"p0", 5}}, AttributionSet{named("mark")}),
       true},
  };
  open(paragraphs(std::vector<std::u16string>(300, u"A line of text that fills the view.")));
  placeCaret("p0", 0);
  Gtk::TextView& shown = view->textView();
  const auto topLine = [&] {
    Gdk::Rectangle visible;
    shown.get_visible_rect(visible);
    Gtk::TextIter top;
    int lineTop = 0;
    shown.get_line_at_y(top, visible.get_y(), lineTop);
    return top.get_line();
  };
  // The scroll to the caret placed first is done before the author scrolls away.
  ASSERT_TRUE(runUntil([&] { return paintOnce(*view) && topLine() == 0; }));
  drainEvents();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.change);
    view->restoreScroll(700);
    ASSERT_TRUE(runUntil([&] { return view->scrollOffset() == 700; }));
    ASSERT_TRUE(paintOnce(*view));
    const int lineBefore = topLine();
    ASSERT_GT(lineBefore, 0);
    editor->execute(test.request);
    if (test.followsCaret) {
      EXPECT_TRUE(runUntil([&] { return paintOnce(*view) && topLine() == 0; })) << "top line " << topLine();
    } else {
      // A scroll to the caret would start with the next frames.
      for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(paintOnce(*view));
      EXPECT_EQ(topLine(), lineBefore);
    }
  }
}

TEST_F(DocumentViewTest, aPasteOfLongParagraphsEndsWithTheCaretInView) {
  open(paragraphs(std::vector<std::u16string>(300, u"A line of text that fills the view.")));
  drainEvents();
  ASSERT_TRUE(paintOnce(*view));
  placeCaret("p100", 5);
  Gtk::TextView& shown = view->textView();
  const auto caretInSight = [&] {
    Gdk::Rectangle visible, caret;
    shown.get_visible_rect(visible);
    shown.get_iter_location(shown.get_buffer()->get_insert()->get_iter(), caret);
    return caret.get_y() >= visible.get_y() &&
           caret.get_y() + caret.get_height() <= visible.get_y() + visible.get_height();
  };
  ASSERT_TRUE(runUntil([&] { return paintOnce(*view) && caretInSight(); }));
  // The caret's paragraph at the top: the pasted text's end is still in
  // sight until the view has laid out the new paragraphs.
  int top = 0, height = 0;
  shown.get_line_yrange(shown.get_buffer()->get_insert()->get_iter(), top, height);
  view->restoreScroll(top);
  ASSERT_TRUE(runUntil([&] { return view->scrollOffset() == top && paintOnce(*view); }));
  // Each pasted paragraph wraps over several lines of the view: the pasted
  // text is taller than the view, and the caret ends below where it was.
  std::string pasted;
  for (int line = 0; line < 8; ++line) {
    if (line > 0) pasted += "\n";
    for (int word = 0; word < 60; ++word) pasted += "word ";
  }
  Gtk::Clipboard::get()->set_text(pasted);
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+v"), 0);
  ASSERT_TRUE(runUntil([&] { return editor->document().size() == 307; }));
  EXPECT_TRUE(runUntil([&] { return paintOnce(*view) && caretInSight(); }));
  EXPECT_EQ(editor->selection()->extent.nodeId, editor->document().nodeAt(107).id);
}

// A view alone in an off-screen window, and where its text lands in the
// window's picture.
class DocumentViewDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorkit.viewdraw"); }

  void show(DocumentView& shown, int width, int height) {
    view = &shown;
    window.set_default_size(width, height);
    window.add(shown);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return shown.textView().get_realized(); }));
    drainEvents();
    shown.textView().queue_draw();
  }

  // A point of the text view's buffer in the window's coordinates.
  std::pair<int, int> inWindow(int bufferX, int bufferY) {
    int x = 0, y = 0, inWindowX = 0, inWindowY = 0;
    view->textView().buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, bufferX, bufferY, x, y);
    view->textView().translate_coordinates(window, x, y, inWindowX, inWindowY);
    return {inWindowX, inWindowY};
  }

  // Where a character starts in the picture.
  int xOf(int offset) {
    Gtk::TextView& shown = view->textView();
    Gdk::Rectangle cell;
    shown.get_iter_location(shown.get_buffer()->get_iter_at_offset(offset), cell);
    return inWindow(cell.get_x(), cell.get_y()).first;
  }

  // The rows of the picture that a paragraph's line takes, first to last.
  std::pair<int, int> rowsOfLine(int line) {
    Gtk::TextView& shown = view->textView();
    int top = 0, height = 0;
    shown.get_line_yrange(shown.get_buffer()->get_iter_at_line(line), top, height);
    const int first = inWindow(0, top).second;
    return {first, first + height - 1};
  }

  Gtk::OffscreenWindow window;
  DocumentView* view = nullptr;
};

TEST_F(DocumentViewDrawing, aStyledParagraphShowsItsUnderlineAndOverline) {
  const StyleSheet sheet = [](const std::string& blockType, const AttributionSet& attributions) {
    TextStyle style = markStyles(blockType, attributions);
    style.sizePoints = 20;
    return style;
  };
  AttributedText text(u"Marked words here");
  text.addAttribution(named("speaker"), 0, 11);
  text.addAttribution(named("spoken"), 7, 16);
  text.addAttribution(styles::bold(), 13, 16);
  Editor editor(Document::ofNodes({Node::paragraph("p0", text)}));
  DocumentView shown(editor, sheet);
  show(shown, 420, 80);
  const auto pixbuf = savedPicture(window, "styled-paragraph");
  ASSERT_TRUE(pixbuf);
  const std::string path = picturePath("styled-paragraph");

  const PixelArea letters = findPixels(pixbuf, isDark);
  const PixelArea underline = findPixels(pixbuf, isRed);
  const PixelArea overline = findPixels(pixbuf, isBlue);
  const int yellowPixels = countPixels(pixbuf, [](const guint8* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; });
  ASSERT_GT(letters.count, 100) << path;
  EXPECT_GT(underline.count, 50) << path;
  EXPECT_GT(overline.count, 20) << path;
  EXPECT_GT(yellowPixels, 100) << path;
  // The underline runs below the letters under "Marked words" and stops
  // before "here"; the overline runs above them over "words here".
  EXPECT_GT(underline.top, letters.bottom) << path;
  EXPECT_LT(overline.bottom, letters.top) << path;
  EXPECT_NEAR(underline.left, xOf(0), 2) << path;
  EXPECT_NEAR(underline.right, xOf(12), 2) << path;
  EXPECT_LT(underline.right, xOf(13)) << path;
  EXPECT_NEAR(overline.left, xOf(7), 2) << path;
  EXPECT_GT(overline.right, xOf(16)) << path;
  EXPECT_LE(overline.right, xOf(17) + 1) << path;
}

TEST_F(DocumentViewDrawing, eachParagraphKindIsDrawnAtTheSizeTheStyleSheetGivesIt) {
  // The same letters in every kind; the standard sheet sizes the headings
  // and leaves body text at the view's own size.
  const std::vector<std::string> kinds = {"paragraph", "header1", "header2", "header3"};
  std::vector<Node> nodes;
  for (const std::string& kind : kinds) {
    nodes.push_back(Node::paragraph(kind, AttributedText(u"Hg Hg"), Metadata{{kBlockTypeKey, named(kind)}}));
  }
  Editor editor(Document::ofNodes(std::move(nodes)));
  DocumentView shown(editor, standardStyle);
  show(shown, 300, 200);
  const auto pixbuf = savedPicture(window, "paragraph-kinds");
  ASSERT_TRUE(pixbuf);
  const std::string path = picturePath("paragraph-kinds");

  // The height of the letters' ink on each kind's line.
  std::map<std::string, int> inkHeight;
  for (std::size_t line = 0; line < kinds.size(); ++line) {
    const auto [first, last] = rowsOfLine(static_cast<int>(line));
    ASSERT_GE(first, 0) << path;
    ASSERT_LT(last, pixbuf->get_height()) << path;
    const auto band = Gdk::Pixbuf::create_subpixbuf(pixbuf, 0, first, pixbuf->get_width(), last - first + 1);
    const PixelArea ink = findPixels(band, isDark);
    ASSERT_GT(ink.count, 20) << kinds[line] << " in " << path;
    inkHeight[kinds[line]] = ink.bottom - ink.top + 1;
  }
  // Ink grows with the size in points; a pixel either way is hinting.
  const auto pointsOf = [](const std::string& kind) { return *standardStyle(kind, {}).sizePoints; };
  for (const char* smaller : {"header2", "header3"}) {
    SCOPED_TRACE(smaller);
    const double expected = inkHeight["header1"] * pointsOf(smaller) / pointsOf("header1");
    EXPECT_NEAR(inkHeight[smaller], expected, 1.5) << path;
  }
  EXPECT_LT(inkHeight["paragraph"], inkHeight["header3"]) << path;
}

TEST_F(DocumentViewDrawing, insetParagraphsStandInFromTheViewsMarginsAsTheyChange) {
  // A cue stands 96 in from the left; a spoken line 36 from the left and 60
  // from the right, where its long text wraps.
  const StyleSheet sheet = [](const std::string& blockType, const AttributionSet& attributions) {
    TextStyle style = standardStyle(blockType, attributions);
    if (blockType == "cue") style.leftInset = 96;
    if (blockType == "spoken") {
      style.leftInset = 36;
      style.rightInset = 60;
    }
    return style;
  };
  const auto kind = [](const std::string& id, const std::string& type, const std::u16string& text) {
    return Node::paragraph(id, AttributedText(text), Metadata{{kBlockTypeKey, named(type)}});
  };
  Editor editor(Document::ofNodes({Node::paragraph("p0", AttributedText(u"Plain")), kind("p1", "cue", u"MARA"),
                                   kind("p2", "spoken", std::u16string(60, u'w') + u" " + std::u16string(60, u'w'))}));
  DocumentView shown(editor, sheet);
  Gtk::TextView& text = shown.textView();
  text.set_left_margin(24);
  text.set_right_margin(24);
  text.set_wrap_mode(Gtk::WRAP_CHAR);
  show(shown, 420, 200);
  struct Case {
    int left;
    int right;
  };
  for (const Case& margins : {Case{24, 24}, Case{124, 64}, Case{24, 24}}) {
    SCOPED_TRACE(std::to_string(margins.left) + " " + std::to_string(margins.right));
    text.set_left_margin(margins.left);
    text.set_right_margin(margins.right);
    ASSERT_TRUE(paintOnce(window));
    drainEvents();
    EXPECT_EQ(startOfLine(text, 0), margins.left);
    EXPECT_EQ(startOfLine(text, 1), margins.left + 96);
    EXPECT_EQ(startOfLine(text, 2), margins.left + 36);
    // A line wrapped letter by letter stops short of the right inset by
    // less than two letters.
    EXPECT_GE(rightGapOfLine(text, 2), margins.right + 60);
    EXPECT_LT(rightGapOfLine(text, 2), margins.right + 60 + 30);
  }
}

// The text kept to a measure stands centred in a wide view and at the least
// margin in a narrow one, and each width's margins are in place when the
// text view is given that width: its lines are never laid out at a width
// they are not shown at.
TEST_F(DocumentViewDrawing, aKeptMeasureIsInPlaceBeforeTheTextIsLaidOutAtEachWidth) {
  Editor editor(paragraphs({u"Harbour lights", std::u16string(400, u'w')}));
  DocumentView shown(editor, standardStyle);
  Gtk::TextView& text = shown.textView();
  text.set_wrap_mode(Gtk::WRAP_CHAR);
  shown.keepMeasure(300, 24);
  // The margins the text view had each time it was given a width.
  std::vector<std::pair<int, int>> marginsAtAllocation;
  text.signal_size_allocate().connect([&](Gtk::Allocation&) {
    const int expected = 24 + std::max(0, shown.get_allocated_width() - 300 - 48) / 2;
    marginsAtAllocation.emplace_back(text.get_left_margin() - expected, text.get_right_margin() - expected);
  });
  struct Case {
    int width;
    int side;
  };
  bool first = true;
  for (const Case& sized : {Case{200, 24}, Case{420, 60}, Case{600, 150}, Case{1000, 350}}) {
    SCOPED_TRACE(std::to_string(sized.width));
    if (first) {
      show(shown, sized.width, 160);
      first = false;
    } else {
      // An off-screen window grows to what its child asks for.
      shown.set_size_request(sized.width, -1);
    }
    ASSERT_TRUE(runUntil([&] { return paintOnce(window) && shown.get_allocated_width() == sized.width; }));
    drainEvents();
    ASSERT_FALSE(marginsAtAllocation.empty());
    for (const auto& [left, right] : marginsAtAllocation) {
      EXPECT_EQ(left, 0) << "the left margin was off by that much when the text was given its width";
      EXPECT_EQ(right, 0) << "the right margin was off by that much when the text was given its width";
    }
    marginsAtAllocation.clear();
    EXPECT_EQ(text.get_left_margin(), sized.side);
    EXPECT_EQ(text.get_right_margin(), sized.side);
    EXPECT_EQ(startOfLine(text, 0), sized.side);
    // A line wrapped letter by letter stops short of the right margin by
    // less than two letters.
    EXPECT_GE(rightGapOfLine(text, 1), sized.side);
    EXPECT_LT(rightGapOfLine(text, 1), sized.side + 30);
  }
}

// The size of the typeface the text view lays its text out in by default.
int defaultSize(Gtk::TextView& text) {
  GtkTextAttributes* attributes = gtk_text_view_get_default_attributes(text.gobj());
  const int size = pango_font_description_get_size(attributes->font);
  gtk_text_attributes_unref(attributes);
  return size;
}

// A view placed in a window that shows already takes its style from the
// window at the next frame, after its lines were laid out for the view's
// width. Where the theme gives the view its typeface wherever it is, as the
// program's does, that style lays the lines out as before: the frame draws
// them as they were laid out, and lays none of them out again. A style that
// changes the typeface still lays them out anew, in it.
TEST_F(DocumentViewDrawing, aViewPlacedInAShownWindowIsLaidOutAgainOnlyForAStyleThatChangesItsTypeface) {
  auto theme = Gtk::CssProvider::create();
  theme->load_from_data("* { font-family: \"Inter\"; }");
  auto larger = Gtk::CssProvider::create();
  larger->load_from_data("textview { font-size: 30px; }");
  auto screen = Gdk::Screen::get_default();
  Gtk::StyleContext::add_provider_for_screen(screen, theme, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  window.set_default_size(600, 300);
  window.show_all();
  ASSERT_TRUE(runUntil([&] { return paintOnce(window); }));

  Editor editor(paragraphs({u"Harbour lights", u"The ferry is late.", u"Gulls over the pier."}));
  DocumentView shown(editor, standardStyle);
  Gtk::TextView& text = shown.textView();
  // How often the lines were laid out from the first one on, once the view
  // had its width, until it was drawn next.
  struct Watch {
    bool allocated = false;
    bool drawn = false;
    int laidOutAgain = 0;
  } watch;
  const guint changed = g_signal_lookup("changed", g_type_from_name("GtkTextLayout"));
  ASSERT_NE(changed, 0u);
  const gulong hook = g_signal_add_emission_hook(
      changed, 0,
      +[](GSignalInvocationHint*, guint count, const GValue* values, gpointer data) -> gboolean {
        auto& seen = *static_cast<Watch*>(data);
        if (count > 1 && g_value_get_int(&values[1]) == 0 && seen.allocated && !seen.drawn) ++seen.laidOutAgain;
        return TRUE;
      },
      &watch, nullptr);
  text.signal_size_allocate().connect([&](Gtk::Allocation&) { watch.allocated = true; });
  text.signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        watch.drawn = watch.allocated;
        return false;
      },
      true);
  window.add(shown);
  shown.show_all();
  const bool drawnFirst = runUntil([&] { return watch.drawn; });
  const int laidOutForThePlacing = watch.laidOutAgain;
  const int sizeBefore = defaultSize(text);

  watch = {true, false, 0};
  Gtk::StyleContext::add_provider_for_screen(screen, larger, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  const bool drawnLarger = runUntil([&] { return watch.drawn; });
  g_signal_remove_emission_hook(changed, hook);
  const int sizeAfter = defaultSize(text);
  const int styledSize = text.get_style_context()->get_font(text.get_style_context()->get_state()).get_size();
  Gtk::StyleContext::remove_provider_for_screen(screen, larger);
  Gtk::StyleContext::remove_provider_for_screen(screen, theme);

  ASSERT_TRUE(drawnFirst);
  EXPECT_EQ(laidOutForThePlacing, 0) << "the frame that styled the view laid its lines out again";
  ASSERT_TRUE(drawnLarger);
  EXPECT_GE(watch.laidOutAgain, 1) << "the lines stayed laid out in the typeface they had";
  EXPECT_GT(sizeAfter, sizeBefore);
  EXPECT_EQ(sizeAfter, styledSize) << "the text is laid out in the size its style gives it";
}

// Where each input method was last told the caret is drawn, through the
// input method's own entry point.
class CaretLocationsTold {
 public:
  CaretLocationsTold() {
    klass_ = GTK_IM_CONTEXT_CLASS(g_type_class_ref(GTK_TYPE_IM_MULTICONTEXT));
    original() = klass_->set_cursor_location;
    klass_->set_cursor_location = +[](GtkIMContext* context, GdkRectangle* area) {
      told()[context] = *area;
      original()(context, area);
    };
  }
  ~CaretLocationsTold() {
    klass_->set_cursor_location = original();
    told().clear();
    g_type_class_unref(klass_);
  }
  std::optional<GdkRectangle> of(GtkIMContext* context) const {
    const auto found = told().find(context);
    return found == told().end() ? std::nullopt : std::optional(found->second);
  }

 private:
  using SetLocation = void (*)(GtkIMContext*, GdkRectangle*);
  static SetLocation& original() {
    static SetLocation kept = nullptr;
    return kept;
  }
  static std::map<GtkIMContext*, GdkRectangle>& told() {
    static std::map<GtkIMContext*, GdkRectangle> locations;
    return locations;
  }
  GtkIMContextClass* klass_ = nullptr;
};

// A view opened with its caret in the text tells the input method where the
// caret is drawn once the view is laid out at its width, for the window of
// candidates of a language typed through one; nothing it said before the
// view had its width stands.
TEST_F(DocumentViewDrawing, theInputMethodIsToldWhereTheCaretIsDrawnOnceTheViewIsLaidOut) {
  CaretLocationsTold told;
  Editor editor(paragraphs({std::u16string(300, u'w'), u"Second paragraph"}));
  editor.execute(std::make_shared<ChangeSelectionRequest>(DocumentSelection::collapsed({"p1", 7}),
                                                          SelectionReason::userInteraction));
  DocumentView shown(editor, standardStyle);
  shown.textView().set_wrap_mode(Gtk::WRAP_CHAR);
  show(shown, 420, 300);
  ASSERT_TRUE(paintOnce(window));
  drainEvents();
  Gtk::TextView& text = shown.textView();
  Gdk::Rectangle caret;
  text.get_iter_location(text.get_buffer()->get_insert()->get_iter(), caret);
  int x = 0, y = 0;
  text.buffer_to_window_coords(Gtk::TEXT_WINDOW_TEXT, caret.get_x(), caret.get_y(), x, y);
  const std::optional<GdkRectangle> location = told.of(shown.inputMethod());
  ASSERT_TRUE(location.has_value()) << "the input method was never told where the caret is";
  EXPECT_EQ(location->x, x);
  EXPECT_EQ(location->y, y);
  EXPECT_EQ(location->height, caret.get_height());
  EXPECT_GT(location->y, caret.get_height()) << "the caret is below the wrapped first paragraph";
}

TEST_F(DocumentViewDrawing, washesCoverTheirStretchAndGoOnlyWhenTheirParagraphsTextChanges) {
  Editor editor(paragraphs({u"Plain words washed here", u"Second paragraph"}));
  DocumentView shown(editor, standardStyle);
  show(shown, 420, 120);
  const Rgba green{0, 0.8, 0, 0.5};
  shown.setWashes({{"p0", 6, 19, green}, {"p1", 0, 6, green}});
  const auto isGreen = [](const guint8* p) { return p[1] > 150 && p[0] < 160 && p[2] < 160 && p[1] > p[0] + 40; };
  const auto washedIn = [&](int line) {
    const auto pixbuf = savedPicture(window, "washes");
    const auto [first, last] = rowsOfLine(line);
    return findPixels(Gdk::Pixbuf::create_subpixbuf(pixbuf, 0, first, pixbuf->get_width(), last - first + 1), isGreen);
  };
  const PixelArea first = washedIn(0);
  ASSERT_GT(first.count, 100) << picturePath("washes");
  // "words washed" and nothing of "Plain " or " here".
  EXPECT_NEAR(first.left, xOf(6), 2);
  EXPECT_NEAR(first.right, xOf(19), 2);
  EXPECT_GT(washedIn(1).count, 50);

  // A mark added to the first paragraph keeps its wash; typing into the
  // second takes the second's away at once, and only it.
  editor.execute(
      std::make_shared<AddAttributionsRequest>(DocumentRange{{"p0", 0}, {"p0", 5}}, AttributionSet{styles::bold()}));
  editor.execute(std::make_shared<InsertTextRequest>(DocumentPosition{"p1", 0}, u"A "));
  EXPECT_EQ(shown.washes(), (std::vector<Wash>{{"p0", 6, 19, green}}));
  EXPECT_GT(washedIn(0).count, 100);
  EXPECT_EQ(washedIn(1).count, 0);
  // A narrower text lays the paragraph out again, and the wash follows it.
  shown.textView().set_left_margin(60);
  const PixelArea moved = washedIn(0);
  EXPECT_NEAR(moved.left, xOf(6), 2);
  EXPECT_GT(moved.left, first.left + 30);

  // A wash beyond its paragraph's end is drawn to the end, not past it.
  shown.setWashes({{"p1", 2, 400, green}});
  const PixelArea clipped = washedIn(1);
  EXPECT_GT(clipped.count, 50);
  EXPECT_LE(clipped.right,
            xOf(static_cast<int>(std::u16string(u"Plain words washed here\nA Second paragraph").size())) + 2);
  shown.setWashes({});
  EXPECT_EQ(washedIn(1).count, 0);
}

}  // namespace
}  // namespace tavro::editor_kit::view
