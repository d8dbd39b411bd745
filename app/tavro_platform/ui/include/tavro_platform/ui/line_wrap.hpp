#pragma once

#include <cstddef>
#include <string_view>

// How a wrapped paragraph breaks its lines. Pango wraps at the places a line
// may break and breaks a word longer than the line between its letters, but
// each line of such a word shapes the rest of the word again: a word of n
// letters takes time in n squared to lay out, seconds a layout at 40,000.
// Wrapped between characters throughout, the same text takes time in its
// length.
namespace Gtk {
class Label;
}

namespace tavro::platform::ui {

// The longest run with no place to break that a paragraph may hold and be
// wrapped at words: a run this long costs a few lines' work more, and no
// word of prose is nearly so long.
inline constexpr std::size_t kLongestRunWrappedAtWords = 256;

// Whether a paragraph (UTF-8) is wrapped between characters: it holds a
// longer run than that with no place to break a line, as Pango finds the
// places (a word, a line of dots, a script Pango cannot break into words).
// Text that is not UTF-8 is wrapped at words, as Pango shows it escaped.
bool wrapsBetweenCharacters(std::string_view paragraph);

// How narrow a label showing paragraphs may be, in characters. GTK lays a
// wrapped label out once as narrow as it may be, which for a label of no
// narrowest width is a line a letter: seconds for the longest paragraph.
inline constexpr int kNarrowestParagraphLabel = 20;

// Wraps a label that shows paragraphs, one a line (UTF-8, as shown), in
// time linear in their length: between characters or at words as above,
// and no narrower than kNarrowestParagraphLabel characters.
void wrapParagraphLabel(Gtk::Label& label, std::string_view shown);

}  // namespace tavro::platform::ui
