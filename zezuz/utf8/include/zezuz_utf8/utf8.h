// UTF-8 reading and writing for the speech engine and its normaliser.
//
// Malformed input (a stray byte, a truncated or overlong sequence, an
// encoded surrogate, a value above U+10FFFF) reads as U+FFFD, one for each
// maximal subpart: the longest prefix of a sequence that could still have
// become well-formed, or else one byte.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::zezuz::utf8 {

constexpr char32_t replacement = 0xFFFD;

constexpr bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// A code point that may be encoded: not a surrogate, not above U+10FFFF.
constexpr bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && !is_surrogate(c); }
// A byte that continues a sequence (10xxxxxx) and so starts no character.
constexpr bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

struct Read {
  char32_t code_point;  // U+FFFD when malformed
  std::size_t length;   // bytes taken, at least one
  bool well_formed;
};

// The character at byte i (< text.size()).
Read read_at(std::string_view text, std::size_t i);

// The start of the character that ends at byte end (> 0), for well-formed
// text; in malformed text, end - 1 unless a sequence reads exactly to end.
std::size_t start_before(std::string_view text, std::size_t end);

struct DecodedChar {
  char32_t code_point;
  std::size_t begin;  // byte position of the first byte
  std::size_t end;    // byte position after the last byte
};

// Decodes bytes [begin, end) of text: a sequence running past end is cut
// short there, so it reads as U+FFFD.
std::vector<DecodedChar> decode(std::string_view text, std::size_t begin, std::size_t end);
inline std::vector<DecodedChar> decode(std::string_view text) { return decode(text, 0, text.size()); }

// Code points of a text.
std::vector<char32_t> to_code_points(std::string_view text);

// Bytes from outside: a null pointer or length 0 is the empty text; the
// well-formed sequences are kept and the malformed ones replaced, so the
// result is always valid UTF-8.
std::string decode_lossy(const char* bytes, std::size_t length);

// Appends a code point; one that is not a scalar value becomes U+FFFD.
void append(std::string& out, char32_t cp);
std::string to_utf8(std::span<const char32_t> cps);

}  // namespace tavro::zezuz::utf8
