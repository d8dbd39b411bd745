#pragma once
// What the Thai class steps hand the span scan: spoken readings with their
// cost, and the helpers every step splits spans with.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::th {

struct Reading {
    std::string text;
    std::int64_t cost = 0;
};
using Readings = std::vector<Reading>;

// Byte offsets in text (after its first character) of "-", U+2013 and
// U+2014, with their byte length.
struct DashAt {
    std::size_t at;
    std::size_t length;
};
std::vector<DashAt> dashes_after_first(std::string_view text);
// The two sides of a dash: one space before it and one after it dropped.
std::string_view left_of(std::string_view text, DashAt dash);
std::string_view right_of(std::string_view text, DashAt dash);
std::size_t char_count(std::string_view text);

} // namespace tavro::normaliser::th
