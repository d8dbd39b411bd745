#pragma once

#include <string>
#include <string_view>

namespace tavro::editor_kit::utf16 {

inline bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The offset moved back to the start of the character it lies in.
int snapBack(std::u16string_view text, int offset);
// The offset moved forward to the end of the character it lies in.
int snapForward(std::u16string_view text, int offset);
// Offsets of the character boundary before or after the offset.
int previousCharacter(std::u16string_view text, int offset);
int nextCharacter(std::u16string_view text, int offset);
// Whether the text holds a surrogate that is not part of a pair.
bool hasBrokenPair(std::u16string_view text);

std::u16string fromUtf8(std::string_view text);
std::string toUtf8(std::u16string_view text);

}  // namespace tavro::editor_kit::utf16
