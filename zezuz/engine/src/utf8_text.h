// UTF-8 decoding with maximal-subpart replacement and the character classes
// that the tokenizer splits text by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavro::zezuz {

struct DecodedChar {
  char32_t code_point;
  size_t begin;  // byte position of the first byte
  size_t end;    // byte position after the last byte
};

// Decodes bytes [begin, end) of text. Each well-formed sequence is one
// character; a byte that cannot start one, or a sequence cut short, becomes
// one U+FFFD covering the bytes accepted before the failure.
std::vector<DecodedChar> decode_utf8(std::string_view text, size_t begin, size_t end);
inline std::vector<DecodedChar> decode_utf8(std::string_view text) {
  return decode_utf8(text, 0, text.size());
}

enum class CharClass { number, letter, white_space, other };
CharClass char_class(char32_t c);

}  // namespace tavro::zezuz
