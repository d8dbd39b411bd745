#pragma once
// The class readers of the span analyser. Each reads the whole text of one
// span and gives its readings as spoken words with a path weight; those
// that keep only their first rule's reading give at most one.

#include "lang/uk/tables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::uk {

struct WeightedText {
    std::string text;
    std::int32_t weight = 0;
};
using WeightedTexts = std::vector<WeightedText>;

// A telephone number in short digit groups has at most this many.
constexpr std::size_t uk_most_telephone_groups = 7;
// An international telephone number read digit by digit has at most this
// many digits.
constexpr std::size_t uk_most_telephone_digits = 15;

void uk_whitelist_readings(std::string_view text, WeightedTexts& out);
std::optional<WeightedText> uk_roman_reading(std::string_view text);
// A century's Roman numeral in the case the word before it or its written
// noun asks ("у XIX ст." is "у дев'ятнадцятому столітті", "до XX ст." "до
// двадцятого століття"), or none where it stays in the nominative.
std::optional<std::string> uk_century_in_case(std::string_view text, std::u32string_view before);
// The weight of the electronic reader's readings (a domain's spelled
// top-level part one more).
inline constexpr std::int32_t uk_electronic_weight = 103;
void uk_electronic_readings(std::string_view text, WeightedTexts& out);
void uk_telephone_readings(std::string_view text, WeightedTexts& out);
std::optional<WeightedText> uk_date_reading(std::string_view text);
// A date with its month's name with the day in the genitive, as after "з",
// "до", "після" ("з третього червня"), or none.
std::optional<std::string> uk_date_in_genitive(std::string_view text);
std::optional<WeightedText> uk_time_reading(std::string_view text);
std::optional<WeightedText> uk_money_reading(std::string_view text);
std::optional<WeightedText> uk_measure_reading(std::string_view text);
std::optional<WeightedText> uk_fraction_reading(std::string_view text);
void uk_decimal_readings(std::string_view text, WeightedTexts& out);
void uk_ordinal_ending_readings(std::string_view text, WeightedTexts& out);
// Number-shaped readings with their ranks (the analyser weighs them 110 +
// rank).
void uk_cardinal_readings(std::string_view text, WeightedTexts& out);
// The rank of a code of letters and digits ("A-12", "1a"), which reads
// them in runs, among the number-shaped readings.
inline constexpr std::int32_t uk_code_rank = 150;
// Whether a code reads the character as a letter: an ASCII one, one of the
// Ukrainian alphabet or an apostrophe.
bool uk_code_letter(char32_t c);
// Whether a code reads a run of its digits: as a number, or its leading
// zeros one by one before one.
bool uk_code_digits_read(std::string_view digits);

// Shared by several classes.
// The hyphen and the dashes that join the two ends of a range.
inline constexpr std::array<std::string_view, 3> uk_range_dashes{"-", "–", "—"};
std::optional<std::string> uk_decimal_words(std::string_view text);
std::optional<std::string> uk_money_words(std::string_view amount, const CountedNoun& currency);
std::optional<std::string> uk_spell_chars(std::string_view text, std::string_view allowed);
// The word a character is spelled as, a digit, a letter or one of the
// allowed marks, or none.
std::optional<std::string_view> uk_spelled_char(char c, std::string_view allowed);
// The marks spelled in a web address after its prefix, and in a domain's
// label.
inline constexpr std::string_view uk_web_address_marks = ":/.-_~?=&%#+";
inline constexpr std::string_view uk_domain_label_marks = "-";
// The rank of a domain's top-level part: 0 read as its word, 1 spelled;
// none where no domain ends in it.
std::optional<std::int32_t> uk_top_level_rank(std::string_view top);
// The form of a counted noun after a number as written.
const std::string& uk_noun_form(const CountedNoun& noun, std::string_view number);

} // namespace tavro::normaliser::uk
