#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a text file's bytes hold, as text the editor can show. The file's
// encoding is read from its byte-order mark (UTF-8, UTF-16 little- or
// big-endian); without one, text whose every other byte is a NUL is plainly
// UTF-16, and text that is not UTF-8 and holds no UTF-8 letter beyond ASCII
// is plainly Windows-1252. Anything else is UTF-8.
//
// A NUL (U+0000) is valid Unicode that no shown text may hold: the editor's
// text buffer refuses it whole, so a paragraph holding one shows nothing and
// keys land beside what cannot be seen. Readers show one as U+FFFD and say
// so; roads that bring new text in refuse it, as they refuse a paragraph
// past its bound.
namespace tavro::text {

enum class TextEncoding { utf8, utf16LittleEndian, utf16BigEndian, windows1252 };

struct DecodedTextFile {
  std::string utf8;  // without the byte-order mark
  TextEncoding encoding = TextEncoding::utf8;
  // Characters shown as U+FFFD because the bytes were not of the encoding
  // (one per malformed subpart, as the decoders of utf.hpp count them).
  std::size_t replaced = 0;
};

DecodedTextFile decodeTextFile(std::string_view bytes);

// The encoding as a sentence names it ("UTF-16").
std::string encodingName(TextEncoding encoding);

// Whether a shown text may not hold the character.
constexpr bool isUnshowable(char32_t c) { return c == 0; }

bool holdsUnshowable(std::u16string_view text);
bool holdsUnshowable(std::string_view utf8);

// Shows each character no text may hold as U+FFFD; gives how many it was.
std::size_t replaceUnshowable(std::u16string& text);

// Where the first unshowable character of the UTF-8 text stands, and how
// many it holds: what a notice names.
struct UnshowableFound {
  std::size_t count = 0;
  std::size_t firstLine = 0;  // 1-based; 0 when there is none
};
UnshowableFound findUnshowable(std::string_view utf8);

// "a NUL character (U+0000)", "2 NUL characters (U+0000)": the characters as a
// sentence names them.
std::string unshowablePhrase(std::size_t count);

}  // namespace tavro::text
