#pragma once
// The Turkish classes, numbered in the order the tagger runs them, and the
// readings of each: every class lists the readings of a span text into a
// Readings list, which counts them while proposing and writes them while
// rendering.

#include "lang/tr/readings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::tr {

enum TrClass : unsigned {
    whitelist_class = 0,
    electronic_class = 1,
    telephone_class = 2,
    date_class = 3,
    time_class = 4,
    money_class = 5,
    measure_class = 6,
    roman_class = 7,
    ordinal_class = 8,
    decimal_class = 9,
    fraction_class = 10,
    cardinal_class = 11,
    name_class = 12,
};

// The cost of every candidate of a class (a telephone reading adds its own).
inline constexpr std::array<std::int64_t, 12> tr_class_costs{1010000, 1020000, 1030000, 1040000, 1040000, 1050000,
                                                             1050000, 1060000, 1060000, 1070000, 1070000, 1080000};
// Where a cheaper class already ends a span at the same place, a class does
// not offer it again unless that cost reaches this threshold (so the date
// class never skips).
inline constexpr std::array<std::int64_t, 12> tr_skip_thresholds{1010000, 1020000, 1030000, 940000,  1040000, 1050000,
                                                                 1050000, 1060000, 1060000, 1070000, 1070000, 1080000};
inline constexpr std::int64_t tr_name_cost = 100000000;
inline constexpr std::int64_t tr_digit_by_digit_cost = 500000;

// The readings of a span text for a class (0 to 11).
void tr_class_readings(unsigned class_index, std::string_view text, Readings& out);

void tr_whitelist_readings(std::string_view text, Readings& out);
void tr_electronic_readings(std::string_view text, Readings& out);
void tr_telephone_readings(std::string_view text, Readings& out);
void tr_date_readings(std::string_view text, Readings& out);
void tr_time_readings(std::string_view text, Readings& out);
void tr_money_class_readings(std::string_view text, Readings& out);
void tr_measure_readings(std::string_view text, Readings& out);
void tr_roman_readings(std::string_view text, Readings& out);
void tr_ordinal_readings(std::string_view text, Readings& out);
void tr_decimal_readings(std::string_view text, Readings& out);
void tr_decimal_plain_readings(std::string_view text, Readings& out);
void tr_fraction_readings(std::string_view text, Readings& out);
void tr_cardinal_readings(std::string_view text, Readings& out);

// Shared by several classes.
// A case suffix written after an apostrophe: 1 to 10 of its letters.
bool tr_is_case_suffix(std::string_view text);
// A number and the case suffix written after an apostrophe on it ("64'e").
struct TrSuffixed {
    std::string_view number;
    std::string_view suffix;
};
std::optional<TrSuffixed> tr_split_case_suffix(std::string_view text);
// A cardinal's words with a case suffix on them ("5", "te" is "beşte").
std::string tr_cardinal_with_suffix(std::string_view number, std::string_view suffix);
// Spoken words with a case suffix on their last ("yetmiş iki virgül beş",
// "e" is "yetmiş iki virgül beşe").
std::string tr_words_with_suffix(std::string words, std::string_view suffix);
// A suffix written for another reading of a number ("3,5'luk", written for
// "üç buçukluk") in the vowel harmony and the sounds of the last word of
// words ("üç virgül beş" takes "lik"): its vowels follow the word's last
// vowel and each other, a buffer "y" or "n" the word's last letter, and a
// first "d" or "t" its last sound.
std::string tr_harmonised_suffix(std::string_view words, std::string_view suffix);
bool tr_is_scale_word(std::string_view text);
std::optional<unsigned> tr_small_roman_value(std::string_view text);
// Whether the text is written as a row of the whitelist.
bool tr_is_whitelist_key(std::string_view text);
// The decimal readings, then the cardinal words (whitelist numbers).
void tr_number_readings(std::string_view text, Readings& out);

} // namespace tavro::normaliser::tr
