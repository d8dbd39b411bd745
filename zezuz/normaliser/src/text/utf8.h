#pragma once
// UTF-8 reading and writing over code-point arrays.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

using CodePoints = std::vector<char32_t>;

// Bytes from outside: a null pointer or length 0 is the empty text; every
// invalid sequence becomes U+FFFD, so the result is always valid UTF-8.
std::string decode_lossy(const char* bytes, std::size_t length);

// Code points of a text; invalid sequences read as U+FFFD.
CodePoints to_code_points(std::string_view text);

// The code point starting at byte i (U+FFFD for an invalid sequence) and the
// number of bytes it takes.
char32_t decode_at(std::string_view text, std::size_t i, std::size_t& length);

void append_utf8(std::string& out, char32_t cp);
std::string to_utf8(std::span<const char32_t> cps);

} // namespace tavro::normaliser
