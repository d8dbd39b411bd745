#pragma once

#include <cstddef>
#include <string_view>

// How a wrapped paragraph breaks its lines. A paragraph holding a run too
// long to wrap at words (tavro_platform/text/long_runs.hpp), wrapped
// between characters throughout, takes time in its length.
namespace Gtk {
class Label;
}

namespace tavro::platform::ui {

// How narrow a label showing paragraphs may be, in characters. GTK lays a
// wrapped label out once as narrow as it may be, which for a label of no
// narrowest width is a line a letter: seconds for the longest paragraph.
inline constexpr int kNarrowestParagraphLabel = 20;

// A word the label breaks between lines keeps its letters as the text holds
// them: no hyphen is drawn at the break that the text does not hold. The
// label's own attributes, under any markup it is given later.
void drawNoHyphens(Gtk::Label& label);

// Wraps a label that shows paragraphs, one a line (UTF-8, as shown), in
// time linear in their length: between characters or at words as above,
// no narrower than kNarrowestParagraphLabel characters, and with no hyphen
// drawn where a word breaks between lines.
void wrapParagraphLabel(Gtk::Label& label, std::string_view shown);

}  // namespace tavro::platform::ui
