#pragma once
// What every Portuguese reader shares: the whitespace and digit tests, word
// walks over the code points, the count of number words and the change of
// a word's ending that the feminine forms use.

#include "language.h"
#include "text/word_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::pt {

using Chars = std::span<const char32_t>;

// ASCII digits, ",", "-", ".", "/", U+2044 and U+2215.
bool pt_is_number_char(char32_t c);
bool pt_is_slash(char32_t c);

// The first whitespace at or after pos, or the end.
std::size_t pt_word_end(Chars chars, std::size_t pos);
// The first character at or after pos that is not whitespace, or the end.
std::size_t pt_skip_space(Chars chars, std::size_t pos);
// How many words from pos, one after another, hold number characters only,
// at most limit.
std::size_t pt_count_numeric_words(Chars chars, std::size_t pos, std::size_t limit);
// The ends of the first words from pos, at most pt_most_spans of them: a
// tagger's spans run from its position to each (the whitespace between
// words belongs to the span). Kept on the stack: every tagger asks at
// every position.
inline constexpr std::size_t pt_most_spans = 64;
struct PtWordEnds {
    std::array<std::size_t, pt_most_spans> ends{};
    std::size_t count = 0;

    const std::size_t* begin() const { return ends.data(); }
    const std::size_t* end() const { return ends.data() + count; }
    bool empty() const { return count == 0; }
    std::size_t back() const { return ends[count - 1]; }
};
PtWordEnds pt_word_ends(Chars chars, std::size_t pos, std::size_t limit);

// Writes `to` for every `from` that ends a word (the text ends after it or a
// space or double quote follows) and, when preceding is not empty, that
// stands right after one of its texts.
std::string pt_replace_word_end(std::string_view text, std::string_view from, std::string_view to,
                                std::span<const std::string_view> preceding = {});

// Every written form of the table found scanning left to right replaced by
// its spoken form (the first row that matches at a position); with
// word_end, only where the text ends or a space follows the match.
std::string pt_replace_table_words(std::string_view text, const WordTable& table, bool word_end);

// A number reading: its words and the weight it adds to its tagger's.
struct PtReading {
    std::string words;
    std::int64_t adjustment = 0;
};

std::string pt_utf8(Chars chars);
bool pt_starts_with(Chars chars, std::size_t pos, const std::vector<char32_t>& text);
bool pt_starts_with(Chars chars, std::size_t pos, std::u32string_view text);
bool pt_equals(Chars chars, const std::vector<char32_t>& text);
bool pt_equals(Chars chars, std::u32string_view text);

} // namespace tavro::normaliser::pt
