#pragma once
// Indexes over a word table's written forms that taggers test before they
// walk the table: the characters keys start and end with, the longest key
// at a position, and the longest key a text ends with.

#include "text/word_table.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

// The distinct first (last) code points of the written forms, ascending;
// empty forms add nothing.
std::vector<char32_t> first_char_index(const WordTable& table);
std::vector<char32_t> last_char_index(const WordTable& table);
bool in_char_index(const std::vector<char32_t>& index, char32_t c);

// The longest written form that text continues with at start (the first in
// file order among equals), or none.
std::optional<PrefixMatch> longest_prefix(const WordTable& table, std::span<const char32_t> text, std::size_t start);

// The longest written form that the text ends with (the first in file order
// among equals), or null; an empty form does not count.
const WordTableEntry* ends_with_key(const WordTable& table, std::string_view text);

} // namespace tavro::normaliser
