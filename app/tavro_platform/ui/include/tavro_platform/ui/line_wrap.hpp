#pragma once

#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <string_view>

// How a wrapped paragraph breaks its lines, and how wide the widgets that
// lay paragraphs out ask to be. A paragraph holding a run too long to wrap
// at words (tavro_platform/text/long_runs.hpp), wrapped between characters
// throughout, takes time in its length.
//
// No widget here asks for a width from its text. Pango may lay a line out
// wider than the width it wraps in (a tab whose stop lies past the line's
// end, as a contents page's tabs before its page numbers do in a
// right-to-left paragraph); a widget that asked for that width would widen
// the window, be given more to wrap in and could ask for more again. Each
// asks for what it would holding no text and is laid out in what it is
// given.
namespace tavro::platform::ui {

// How narrow a widget showing paragraphs may be, in characters. GTK lays a
// wrapped label out once as narrow as it may be, which for a label of no
// narrowest width is a line a letter: seconds for the longest paragraph.
inline constexpr int kNarrowestParagraphLabel = 20;

// A word the label breaks between lines keeps its letters as the text holds
// them: no hyphen is drawn at the break that the text does not hold. The
// label's own attributes, under any markup it is given later.
void drawNoHyphens(Gtk::Label& label);

// A label that shows paragraphs, one a line (UTF-8, as shown), in time
// linear in their length: between characters or at words as above, and
// with no hyphen drawn where a word breaks between lines. It asks for the
// width of kNarrowestParagraphLabel characters of its font.
class ParagraphLabel : public Gtk::Label {
 public:
  explicit ParagraphLabel(std::string_view shown);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
};

// A text view that wraps its paragraphs at words, and between characters
// where a word is longer than a line. It asks for its margins.
class ParagraphTextView : public Gtk::TextView {
 public:
  ParagraphTextView();

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
};

}  // namespace tavro::platform::ui
