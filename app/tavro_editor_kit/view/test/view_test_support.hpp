#pragma once

// What the view tests share: the main loop driven until a condition holds,
// a focused window typed into with xdotool, and pictures of a widget.
#include "main_loop_steps.hpp"
#include "tavro_editor_kit_view/document_view.hpp"

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/application.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/window.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tavro::editor_kit::view::testing {

inline Document paragraphs(const std::vector<std::u16string>& texts) {
  std::vector<Node> nodes;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    nodes.push_back(Node::paragraph("p" + std::to_string(i), AttributedText(texts[i])));
  }
  return Document::ofNodes(std::move(nodes));
}

inline std::vector<std::u16string> textsOf(const Editor& editor) {
  std::vector<std::u16string> texts;
  for (const auto& node : editor.document().nodes()) texts.push_back(node->text.text());
  return texts;
}

// Where the pixels of the picture for which matches(rgb) holds lie: how many
// there are and the smallest rectangle holding them (edges included).
struct PixelArea {
  int count = 0;
  int left = std::numeric_limits<int>::max();
  int top = std::numeric_limits<int>::max();
  int right = -1;
  int bottom = -1;
};

inline PixelArea findPixels(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf,
                            const std::function<bool(const guint8*)>& matches) {
  PixelArea found;
  const int channels = pixbuf->get_n_channels();
  for (int y = 0; y < pixbuf->get_height(); ++y) {
    const guint8* row = pixbuf->get_pixels() + y * pixbuf->get_rowstride();
    for (int x = 0; x < pixbuf->get_width(); ++x) {
      if (!matches(row + x * channels)) continue;
      ++found.count;
      found.left = std::min(found.left, x);
      found.right = std::max(found.right, x);
      found.top = std::min(found.top, y);
      found.bottom = std::max(found.bottom, y);
    }
  }
  return found;
}

inline int countPixels(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, const std::function<bool(const guint8*)>& matches) {
  return findPixels(pixbuf, matches).count;
}

// What an off-screen window shows once its pending redraws are done, saved
// as a PNG beside the test's build files for a person to look at.
inline std::string picturePath(const std::string& name) {
  return std::string(TAVRO_VIEW_TEST_OUTPUT) + "/" + name + ".png";
}

inline Glib::RefPtr<Gdk::Pixbuf> savedPicture(Gtk::OffscreenWindow& window, const std::string& name) {
  EXPECT_TRUE(paintOnce(window));
  auto pixbuf = window.get_pixbuf();
  if (pixbuf) pixbuf->save(picturePath(name), "png");
  return pixbuf;
}

inline bool isRed(const guint8* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
inline bool isBlue(const guint8* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; }
inline bool isDark(const guint8* p) { return p[0] < 100 && p[1] < 100 && p[2] < 100; }

// A thick red underline under "speaker" and a blue dotted overline over
// "spoken"; bold text on yellow. Plain text has no style of its own.
inline TextStyle markStyles(const std::string& blockType, const AttributionSet& attributions) {
  TextStyle style = standardStyle(blockType, attributions);
  for (const auto& attribution : attributions) {
    if (attribution->id() == "speaker") style.underline = Decoration{Rgba{1, 0, 0, 1}, 3.0, LineStyle::solid};
    if (attribution->id() == "spoken") style.overline = Decoration{Rgba{0, 0, 1, 1}, 2.0, LineStyle::dotted};
  }
  if (containsAttribution(attributions, *styles::bold())) style.background = Rgba{1, 1, 0, 1};
  return style;
}

// A toplevel window with a view of an editor, holding the keyboard focus so
// that xdotool types into it.
class FocusedViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorkit.viewtest"); }

  void open(Document document, KeyRoutes routes = {}, StyleSheet styles = standardStyle) {
    EditorOptions options;
    options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
    options.maxParagraphs = maxParagraphs;
    options.maxParagraphLength = maxParagraphLength;
    editor = std::make_unique<Editor>(std::move(document), options);
    view = std::make_unique<DocumentView>(*editor, std::move(styles), std::move(routes));
    window.set_default_size(400, 300);
    window.set_title(title);
    window.add(*view);
    window.show_all();
    view->textView().grab_focus();
    ASSERT_TRUE(runUntil([&] { return window.get_mapped(); }));
    // Without a window manager the window gets the keyboard only when asked.
    ASSERT_EQ(run("xdotool search --sync --name '^" + title + "$' windowfocus --sync %1"), 0);
    ASSERT_TRUE(runUntil([&] { return view->textView().has_focus() && window.has_toplevel_focus(); }));
  }

  // The editor's most paragraphs and longest paragraph, for the next open.
  std::size_t maxParagraphs = EditorOptions{}.maxParagraphs;
  std::size_t maxParagraphLength = EditorOptions{}.maxParagraphLength;

  void select(DocumentSelection selection) {
    editor->execute(std::make_shared<ChangeSelectionRequest>(std::move(selection), SelectionReason::userInteraction));
  }
  void placeCaret(const std::string& id, int offset) { select(DocumentSelection::collapsed({id, offset})); }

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

}  // namespace tavro::editor_kit::view::testing
