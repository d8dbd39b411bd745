#pragma once

#include <tavro_text/offsets.hpp>
#include <tavro_text/utf.hpp>

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 text: paragraphs and anything addressed by offsets are u16strings,
// because those offsets count UTF-16 code units. Text at the edges (files,
// JSON, SQLite, GTK) is UTF-8.
//
// The conversions are the text layer's (tavro_text/utf.hpp): they never
// split a surrogate pair and never fail, replacing malformed input with
// U+FFFD, one per maximal subpart.
namespace tavro::platform {

using text::compareByUtf16;
using text::isHighSurrogate;
using text::isLowSurrogate;
using text::kReplacementCharacter;
using text::Utf16Less;

inline std::u16string toUtf16(std::string_view utf8) { return text::utf8ToUtf16(utf8); }
inline std::string toUtf8(std::u16string_view utf16) { return text::utf16ToUtf8(utf16); }

// The offset moved into the text (at most its length) and, when it falls
// between the two halves of a surrogate pair, back to before the pair.
inline std::size_t clampOffset(std::u16string_view text, std::size_t offset) { return text::snapBack(text, offset); }

}  // namespace tavro::platform
