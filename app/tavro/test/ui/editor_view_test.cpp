// The write screen's editor drawn by the real view: typed straight quotes
// and "--" come out curly and as an em dash, speaker and spoken marks are
// drawn with their lines, the sentence read aloud on amber, and each kind
// of block has its space above and below.
#include "tavro/ui/editor_style_sheet.hpp"

#include <tavro/editor/editor_ops.hpp>
#include <tavro/editor/speaker_marks.hpp>
#include <tavro/editor/spoken_marks.hpp>
#include <tavro_editor_kit_view/document_view.hpp>

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/application.h>
#include <gtkmm/offscreenwindow.h>

#include <filesystem>

namespace tavro::ui {
namespace {

namespace kit = editor_kit;

void drainEvents() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

bool runUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 2000 && !condition(); ++i) g_main_context_iteration(nullptr, TRUE);
  return condition();
}

int countPixels(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, const std::function<bool(const guint8*)>& matches) {
  int found = 0;
  const int channels = pixbuf->get_n_channels();
  for (int y = 0; y < pixbuf->get_height(); ++y) {
    const guint8* row = pixbuf->get_pixels() + y * pixbuf->get_rowstride();
    for (int x = 0; x < pixbuf->get_width(); ++x) found += matches(row + x * channels) ? 1 : 0;
  }
  return found;
}

class EditorViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorview.test"); }

  // Shows the editor in an offscreen window with the write screen's styles.
  void show(kit::Document document) {
    editor = editor::EditorOps::createEditor(std::move(document));
    ops = std::make_unique<editor::EditorOps>(editor, u"\u2042");
    look.bodyColor = {0, 0, 1, 1};  // spoken marks without a speaker take the body colour
    view = std::make_unique<kit::view::DocumentView>(*editor, editorStyleSheet(look));
    setPageSpacing(view->textView());
    // An off-screen window is as wide as its child asks, and the view asks
    // for no width of its text.
    view->set_size_request(520, -1);
    window.set_default_size(520, 160);
    window.add(*view);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return view->textView().get_realized(); }));
    drainEvents();
  }
  // Waits for the view to draw what it holds now, then takes its picture.
  Glib::RefPtr<Gdk::Pixbuf> picture(const std::string& name) {
    bool drawn = false;
    auto connection = view->textView().signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
      drawn = true;
      return false;
    });
    view->textView().queue_draw();
    EXPECT_TRUE(runUntil([&] { return drawn; })) << "the view never drew";
    connection.disconnect();
    drainEvents();
    auto pixbuf = window.get_pixbuf();
    pixbuf->save((std::filesystem::temp_directory_path() / name).string(), "png");
    return pixbuf;
  }

  EditorLook look;
  std::shared_ptr<kit::Editor> editor;
  std::unique_ptr<editor::EditorOps> ops;
  std::unique_ptr<kit::view::DocumentView> view;
  Gtk::OffscreenWindow window;
};

TEST_F(EditorViewTest, typedStraightQuotesAndTwoHyphensComeOutCurlyAndAsADash) {
  show(kit::Document::ofNodes({kit::Node::paragraph("p00001")}));
  ops->placeCaret({"p00001", 0});
  // One character at a time through the view's input method, as typed.
  for (const char* piece : {"\"", "H", "i", ",", "\"", " ", "s", "h", "e", " ", "s", "a",
                            "i",  "d", " ", "-", "-",  " ", "d", "o", "n", "'", "t", "."}) {
    g_signal_emit_by_name(view->inputMethod(), "commit", piece);
  }
  drainEvents();
  EXPECT_EQ(ops->document().nodeAt(0).text.text(), u"\u201CHi,\u201D she said \u2014 don\u2019t.");
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "\u201CHi,\u201D she said \u2014 don\u2019t.");
  const auto pixbuf = picture("tavro-editor-typed.png");
  const int inkPixels = countPixels(pixbuf, [](const guint8* p) { return p[0] < 160 && p[1] < 160; });
  EXPECT_GT(inkPixels, 150);
}

TEST_F(EditorViewTest, speakerAndSpokenMarksAreDrawnWithTheirLines) {
  kit::AttributedText quote(u"\u201CHi,\u201D she said.");
  quote.addAttribution(std::make_shared<editor::SpeakerAttribution>("c0000001", 0xFFFF0000), 0, 4);
  kit::AttributedText spoken(u"Dr Lee waved.");
  spoken.addAttribution(std::make_shared<editor::SpokenAttribution>(u"Doctor", editor::SpeechStyle{}), 0, 1);
  show(kit::Document::ofNodes({kit::Node::paragraph("p00001", quote), kit::Node::paragraph("p00002", spoken)}));
  const auto pixbuf = picture("tavro-editor-marks.png");
  // The speaker's red at 75% over white; the body blue of the spoken line.
  const int speakerPixels = countPixels(
      pixbuf, [](const guint8* p) { return p[0] > 200 && p[1] > 30 && p[1] < 120 && p[2] > 30 && p[2] < 120; });
  const int spokenPixels = countPixels(pixbuf, [](const guint8* p) { return p[2] > 200 && p[0] < 80 && p[1] < 80; });
  EXPECT_GT(speakerPixels, 20);
  EXPECT_GT(spokenPixels, 4);
}

TEST_F(EditorViewTest, theSentenceBeingReadAloudIsDrawnOnAmberUntilTheMarkMoves) {
  show(kit::Document::ofNodes({kit::Node::paragraph("p00001", kit::AttributedText(u"One sentence. Another one."))}));
  // The amber at 22% over the white page.
  const auto amberPixels = [](const Glib::RefPtr<Gdk::Pixbuf>& pixbuf) {
    return countPixels(pixbuf, [](const guint8* p) { return p[0] > 225 && p[0] > p[2] + 20 && p[1] > p[2] + 8; });
  };
  ops->editor().execute(std::make_shared<editor::SetReadingRequest>("p00001", 0, 13));
  EXPECT_GT(amberPixels(picture("tavro-editor-reading.png")), 300);
  ops->editor().execute(std::make_shared<editor::SetReadingRequest>(std::string(), 0, 0));
  EXPECT_EQ(amberPixels(picture("tavro-editor-not-reading.png")), 0);
}

// Where each paragraph's letters begin and end, down the view, as laid out:
// the space between two paragraphs is the first one's space below and the
// second one's space above.
TEST_F(EditorViewTest, eachKindOfBlockHasItsSpaceAboveAndBelow) {
  struct Block {
    const char* type;
    int above;
    int below;
  };
  const std::vector<Block> blocks{
      {"paragraph", 14, 0},    {"header1", 28, 6},   {"header2", 24, 4},      {"header3", 20, 0},
      {"sceneBreak", 22, 8},   {"paragraph", 14, 0}, {"sceneHeading", 24, 0}, {"action", 12, 0},
      {"character", 16, 0},    {"dialogue", 0, 0},   {"transition", 16, 0},   {"shot", 16, 0},
      {"parenthetical", 0, 0},
  };
  std::vector<kit::Node> nodes;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    nodes.push_back(kit::Node::paragraph("p" + std::to_string(i), kit::AttributedText(u"Wave"),
                                         kit::Metadata{{kit::kBlockTypeKey, kit::named(blocks[i].type)}}));
  }
  // A last paragraph without letters, which no style can reach, takes the
  // view's own space above.
  nodes.push_back(kit::Node::paragraph("pEnd"));
  show(kit::Document::ofNodes(std::move(nodes)));
  window.set_default_size(520, 1200);
  window.resize(520, 1200);
  drainEvents();
  Gtk::TextView& text = view->textView();
  const auto letters = [&](std::size_t line) {
    Gdk::Rectangle cell;
    text.get_iter_location(text.get_buffer()->get_iter_at_line(static_cast<int>(line)), cell);
    return cell;
  };
  EXPECT_EQ(letters(0).get_y(), 14) << "the first paragraph's text begins 14 down";
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    SCOPED_TRACE(std::string(blocks[i].type) + " then " + blocks[i + 1].type);
    const Gdk::Rectangle upper = letters(i);
    EXPECT_EQ(letters(i + 1).get_y() - (upper.get_y() + upper.get_height()), blocks[i].below + blocks[i + 1].above);
  }
  const Gdk::Rectangle last = letters(blocks.size() - 1);
  EXPECT_EQ(letters(blocks.size()).get_y() - (last.get_y() + last.get_height()), 14);
  EXPECT_EQ(text.get_bottom_margin(), 160) << "room under the last block";
}

}  // namespace
}  // namespace tavro::ui
