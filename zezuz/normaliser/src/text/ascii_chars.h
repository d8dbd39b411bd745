#pragma once
// Tests of one ASCII character, for readers that walk bytes or code points:
// a char converts too, and no byte of a multi-byte character passes.

namespace tavro::normaliser {

// '0' to '9'.
constexpr bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// 'A' to 'Z' and 'a' to 'z'.
constexpr bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

} // namespace tavro::normaliser
