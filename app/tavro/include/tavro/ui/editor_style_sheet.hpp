#pragma once

#include <tavro/editor/mark_style.hpp>
#include <tavro_editor_kit_view/text_style.hpp>

// How the write screen's editor draws the author's text: the book's
// typeface ("monospace" for scripts) at 18 points times the font scale,
// headings larger, the standard inline styles, speaker marks underlined in the character's colour, spoken marks
// with a dotted line above, the sentence being read aloud on amber, and live
// dictation text in italics. A script's
// cues, parentheticals and dialogue are set in from the page's side (120,
// 90 and 60 pixels, dialogue 40 from the right too), transitions to the
// right and scene breaks centred; the page's own side is the view's margin.
// Each kind of block has its own space above and below it: 14 above a
// paragraph, more above headings, and room under the document's end.
namespace Gtk {
class TextView;
}

namespace tavro::ui {

// The space between the text and each side of the page, in pixels.
inline constexpr int kPageSide = 24;
// The space above a paragraph, which is also where the first one's text
// begins.
inline constexpr int kParagraphTop = 14;
// The room under the document's last block.
inline constexpr int kDocumentBottom = 160;

struct EditorLook {
  bool showSpeakers = true;
  bool script = false;
  double fontScale = 1.0;
  editor::MarkColor bodyColor{0.1, 0.1, 0.1, 1.0};
  editor::MarkColor partialColor{0.45, 0.45, 0.45, 1.0};
  editor::MarkColor readingColor{0.72, 0.47, 0.12, 0.22};
};

editor_kit::view::StyleSheet editorStyleSheet(EditorLook look);

// The page's spacing that the text view itself holds: a paragraph's space
// above for lines that carry no style (an empty last paragraph has no
// letter to carry one), none at the top beyond it, and the room under the
// last block.
void setPageSpacing(Gtk::TextView& text);

}  // namespace tavro::ui
