#pragma once

#include <cstddef>
#include <string_view>

// Pango wraps a paragraph at the places a line may break and breaks a word
// longer than the line between its letters, but each line of such a word
// shapes the rest of the word again: a word of n letters takes time in n
// squared to lay out, seconds a layout at 40,000. What lays such a
// paragraph out (the editor, the labels, the PDF) tells it apart here.
namespace tavro::platform {

// The longest run with no place to break that a paragraph may hold and be
// wrapped at words as one layout: a run this long costs a few lines' work
// more, and no word of prose is nearly so long.
inline constexpr std::size_t kLongestRunWrappedAtWords = 256;

// Whether a paragraph (UTF-8) holds a longer run than that with no place to
// break a line, as Pango finds the places (a word, a line of dots, a script
// Pango cannot break into words). Text that is not UTF-8 has none, as Pango
// shows it escaped.
bool holdsRunTooLongToWrapAtWords(std::string_view paragraph);

}  // namespace tavro::platform
