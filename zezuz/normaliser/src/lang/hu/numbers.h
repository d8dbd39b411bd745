#pragma once
// Hungarian whole numbers: their words, the "from" and "until" forms of a
// number word, the contracted stems before a suffix, ordinal words, the
// weight adjustment of large numbers, and the reader of written digits every
// Hungarian reader starts from.

#include "lang/common/holds_at.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::hu {

using Value = unsigned __int128;

// Appends the words of 0..999 ("kétszázhuszonkettő").
void words_below_thousand(unsigned n, std::string& out);
// Appends the words of a value below 10^24; a group of one before a scale
// word of a million or more says "egy" only when write_egy is set.
void number_words(Value value, std::string& out, bool write_egy = false);
std::string number_words(Value value, bool write_egy = false);

// "öt" → "öttől", "óra" → "órától".
std::string from_form(std::string_view word);
// "tíz" → "tízig", "óra" → "óráig".
std::string until_form(std::string_view word);
// The words of a range, both sides with "egy": "öttől tízig", "mínusz háromtól hétig".
std::string range_words(bool first_negative, Value first, bool second_negative, Value second);
// "-", "–" or "—" between the sides of a range.
inline bool is_dash(char32_t c) { return c == '-' || c == 0x2013 || c == 0x2014; }
// "háromas" → "hármas", "kettőszer" → "kétszer"; other texts unchanged.
std::string fix_suffixed_stem(std::string_view text);
// The ordinal of spelled cardinal words ("huszonegy" → "huszonegyedik").
std::string ordinal_word(std::string_view cardinal);

// The weight of a large number: -1000 for each three-digit group from the
// millions up that equals one.
std::int64_t number_adjustment(Value value);

// One reading of written digits: where it ends and its value.
struct NumberReading {
    std::size_t end = 0;
    Value value = 0;
};

// Every reading of the digits at start, shortest first: each prefix of a
// digit run (at most 24 digits; one that starts with "0" gives only "0"),
// then, after a run of one to three digits, each extension by "." or " "
// and three digits (at most 24 digits in all).
struct NumberReadings {
    std::array<NumberReading, 32> items{};
    std::size_t count = 0;
    const NumberReading* begin() const { return items.data(); }
    const NumberReading* end() const { return items.data() + count; }
};
NumberReadings read_number(std::span<const char32_t> chars, std::size_t start);

// Whether the readings after start are only a plain run of digits up to end.
bool all_digits(std::span<const char32_t> chars, std::size_t from, std::size_t to);

inline bool is_minus(char32_t c) { return c == '-' || c == 0x2212; }
bool is_hu_letter(char32_t c);
// The Greek small letters a code or a power may start with.
inline bool is_listed_greek(char32_t c)
{
    return std::u32string_view(U"αβγδθλμπσω").find(c) != std::u32string_view::npos;
}

} // namespace tavro::normaliser::hu
