// The view under a real X server: keys typed with xdotool must change the
// editor's document, and styled text must be drawn with its lines.
#include "tavro_editor_kit_view/document_view.hpp"

#include "tavro_editor_kit/utf16.hpp"

#include <gdkmm/pixbuf.h>
#include <gtkmm/application.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/window.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace tavro::editor_kit::view {
namespace {

Document paragraphs(const std::vector<std::u16string>& texts) {
  std::vector<Node> nodes;
  for (std::size_t i = 0; i < texts.size(); ++i) nodes.push_back(Node::paragraph("p" + std::to_string(i), AttributedText(texts[i])));
  return Document::ofNodes(std::move(nodes));
}

std::vector<std::u16string> textsOf(const Editor& editor) {
  std::vector<std::u16string> texts;
  for (const auto& node : editor.document().nodes()) texts.push_back(node->text.text());
  return texts;
}

// Runs the main loop until the condition holds; gives up after five seconds
// so a lost event fails the test instead of hanging it.
bool runUntil(const std::function<bool()>& condition) {
  bool expired = false;
  const guint timeout = g_timeout_add_seconds(5, [](gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
  }, &expired);
  while (!condition() && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(timeout);
  return condition();
}

void drainEvents() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

class DocumentViewTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorkit.viewtest"); }

  void open(Document document, KeyRoutes routes = {}) {
    EditorOptions options;
    options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
    editor = std::make_unique<Editor>(std::move(document), options);
    view = std::make_unique<DocumentView>(*editor, standardStyle, std::move(routes));
    window.set_default_size(400, 300);
    window.set_title(title);
    window.add(*view);
    window.show_all();
    view->textView().grab_focus();
    ASSERT_TRUE(runUntil([&] { return window.get_mapped(); }));
    // Without a window manager the window gets the keyboard only when asked.
    gdk_display_flush(gdk_display_get_default());
    ASSERT_EQ(run("xdotool search --sync --name '^" + title + "$' windowfocus --sync %1"), 0);
    ASSERT_TRUE(runUntil([&] { return view->textView().has_focus() && window.has_toplevel_focus(); }));
  }

  void placeCaret(const std::string& id, int offset) {
    editor->execute(std::make_shared<ChangeSelectionRequest>(DocumentSelection::collapsed({id, offset}),
                                                             SelectionReason::userInteraction));
  }

  static int run(const std::string& command) {
    gdk_display_flush(gdk_display_get_default());
    return std::system(command.c_str());
  }

  void TearDown() override {
    window.hide();
    view.reset();
    drainEvents();
  }

  const std::string title = "tavro-view-test-" + std::to_string(getpid());
  Gtk::Window window;
  std::unique_ptr<Editor> editor;
  std::unique_ptr<DocumentView> view;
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

TEST_F(DocumentViewTest, pastingThreeLinesMakesThreeParagraphs) {
  open(paragraphs({u"[]"}));
  placeCaret("p0", 1);
  Gtk::Clipboard::get()->set_text("one\ntwo\nthree");
  ASSERT_EQ(run("xdotool key --delay 5 ctrl+v"), 0);
  ASSERT_TRUE(runUntil([&] { return editor->document().size() == 3; }));
  EXPECT_EQ(textsOf(*editor), (std::vector<std::u16string>{u"[one", u"two", u"three]"}));
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "[one\ntwo\nthree]");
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

TEST(DocumentViewDrawing, aStyledParagraphShowsItsUnderlineAndOverline) {
  static auto app = Gtk::Application::create("org.tavro.editorkit.viewdraw");
  const Rgba red{1, 0, 0, 1};
  const Rgba blue{0, 0, 1, 1};
  StyleSheet sheet = [&](const std::string& blockType, const AttributionSet& attributions) {
    TextStyle style = standardStyle(blockType, attributions);
    style.sizePoints = 20;
    for (const auto& attribution : attributions) {
      if (attribution->id() == "speaker") style.underline = Decoration{red, 3.0, LineStyle::solid};
      if (attribution->id() == "spoken") style.overline = Decoration{blue, 2.0, LineStyle::dotted};
    }
    if (containsAttribution(attributions, *styles::bold())) style.background = Rgba{1, 1, 0, 1};
    return style;
  };
  AttributedText text(u"Marked words here");
  text.addAttribution(named("speaker"), 0, 11);
  text.addAttribution(named("spoken"), 7, 16);
  text.addAttribution(styles::bold(), 13, 16);
  Editor editor(Document::ofNodes({Node::paragraph("p0", text)}));
  DocumentView view(editor, sheet);
  Gtk::OffscreenWindow window;
  window.set_default_size(420, 80);
  window.add(view);
  window.show_all();
  ASSERT_TRUE(runUntil([&] { return view.textView().get_realized(); }));
  drainEvents();
  view.textView().queue_draw();
  drainEvents();
  const auto pixbuf = window.get_pixbuf();
  ASSERT_TRUE(pixbuf);
  const std::string path = std::string(TAVRO_VIEW_TEST_OUTPUT) + "/styled-paragraph.png";
  pixbuf->save(path, "png");

  auto count = [&](auto matches) {
    int found = 0;
    const int channels = pixbuf->get_n_channels();
    for (int y = 0; y < pixbuf->get_height(); ++y) {
      const guint8* row = pixbuf->get_pixels() + y * pixbuf->get_rowstride();
      for (int x = 0; x < pixbuf->get_width(); ++x) found += matches(row + x * channels) ? 1 : 0;
    }
    return found;
  };
  const int redPixels = count([](const guint8* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; });
  const int bluePixels = count([](const guint8* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; });
  const int yellowPixels = count([](const guint8* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; });
  EXPECT_GT(redPixels, 50) << path;
  EXPECT_GT(bluePixels, 20) << path;
  EXPECT_GT(yellowPixels, 100) << path;
}

}  // namespace
}  // namespace tavro::editor_kit::view
