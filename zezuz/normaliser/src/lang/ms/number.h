#pragma once
// Malay number words. While the thread proposes (the reading mode's
// propose-only flag), every speller checks its input as usual and returns
// an empty text in place of the words, so that proposing builds no words.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::normaliser::ms {

// Whether the thread is proposing: spellers and readers build no text.
bool ms_proposing();

// 1 to 15 ASCII digits without a leading zero ("0" alone is "kosong").
std::optional<std::string> ms_spell_number(std::string_view digits);
// ms_spell_number, or a head of 1 to 3 digits (not 0) and 1 to 4 groups of
// three digits, each after a space, "," or ".".
std::optional<std::string> ms_spell_grouped_number(std::string_view text);
// Every digit's word, apart by spaces; any length, leading zeros allowed.
std::optional<std::string> ms_spell_digits(std::string_view digits);
// A day 1..31, an hour 0..24 (at most three characters, one leading zero
// dropped) and the month name of a month number 1..12.
std::optional<std::string> ms_spell_day(std::string_view text);
std::optional<std::string> ms_spell_hour(std::string_view text);
std::optional<std::string> ms_month_name(std::string_view text);

struct ClockTime {
    std::string hours;
    std::optional<std::string> minutes; // none for ":00"
};
// "7:05", and "7.05" where the full stop is allowed.
std::optional<ClockTime> ms_spell_clock_time(std::string_view text, bool full_stop_allowed);

struct SignSplit {
    std::string_view rest;
    std::optional<std::string_view> marker; // "true", "tambah", "sekitar" or "lebih kurang"
};
// A leading "-" or U+2212 ("true"), "+" ("tambah"), "~" ("sekitar") or "±"
// ("lebih kurang"); the last two also drop one space after them.
SignSplit ms_split_sign(std::string_view text);
// negative: "marker" followed by a space, or nothing without a marker.
std::string ms_negative_field(std::optional<std::string_view> marker);

} // namespace tavro::normaliser::ms
