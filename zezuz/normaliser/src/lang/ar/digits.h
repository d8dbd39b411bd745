#pragma once
// How every Arabic reader sees a character: native digits as ASCII digits,
// the Arabic decimal and thousands separators as '.' and ',' between two
// digits, and where a word may begin or end.

#include "lang/common/holds_at.h"
#include "lang/common/span_matcher.h"
#include "text/ascii_chars.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tavro::normaliser::ar {

inline constexpr std::int64_t ar_path_weight = 1'100'000;

// "-" or the minus sign U+2212.
bool is_ar_minus(char32_t c);

// A minus sign at the start and one space after it: where the number
// begins, and whether it is negative.
struct ArSign {
    std::size_t number_start;
    bool negative;
};
ArSign ar_read_sign(std::span<const char32_t> chars, std::size_t start);
// An ASCII, Arabic-Indic or Extended Arabic-Indic digit.
bool is_ar_digit(char32_t c);
// The character at i as the readers see it.
char32_t ar_digit_char(std::span<const char32_t> chars, std::size_t i);
bool reads_as_digit(std::span<const char32_t> chars, std::size_t i);

// The number a run of digits writes, wrapping at 2^32; 0 for an empty run.
std::uint32_t ar_digit_run_value(std::span<const char32_t> chars, std::size_t first, std::size_t end);
// The length of the run of positions from p that read as digits, counted
// up to most.
std::size_t ar_digit_run_length(std::span<const char32_t> chars, std::size_t p, std::size_t most);


// The end of the text, whitespace or punctuation at e.
bool is_word_edge(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t e);
// The start of the text, or whitespace or punctuation before s.
bool has_clear_left(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t s);

// The Arabic span matcher, whose punctuation every reader's word edges use.
const SpanMatcher& ar_span_matcher();

} // namespace tavro::normaliser::ar
