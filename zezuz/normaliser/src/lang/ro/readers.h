#pragma once
// The Romanian readers: each takes the UTF-8 text of one span and gives
// its readings in a fixed order, which the tagger numbers in its ranks and
// finds again when it writes the chosen one.

#include "lang/ro/graph_utils.h"
#include "lang/ro/tables.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::ro {

using Words = std::vector<std::string>;

// The readings each adder finds in the text, in the adders' order.
template <class Reading>
std::vector<Reading> ro_readings_of(std::string_view text,
                                    std::initializer_list<void (*)(std::vector<Reading>&, std::string_view)> adders)
{
    std::vector<Reading> out;
    for (const auto add : adders)
        add(out, text);
    return out;
}

// Numbers: plain, digit by digit, signed, ranges and arithmetic, powers,
// letter and number codes, dotted sequences.
RoReadings ro_number_readings(std::string_view text);

// Ordinals of 1 to 1000 with their article; Roman numerals I to XXII
// without it.
std::optional<std::string> ro_ordinal_words(std::uint64_t n, bool feminine);
std::optional<std::string> ro_roman_ordinal_words(std::string_view text, bool feminine);
// Roman numerals are listed in the tables up to this value.
inline constexpr unsigned largest_listed_roman = 25;
// Roman numerals after titles, rulers' names and classes.
Words ro_roman_readings(std::string_view text);

// A date reading, or the token text of an ISO date.
struct RoDateReading {
    std::string text;
    bool is_token;
};
std::vector<RoDateReading> ro_date_readings(std::string_view text);

Words ro_electronic_readings(std::string_view text);
Words ro_decimal_readings(std::string_view text);
Words ro_fraction_words(std::string_view text);
Words ro_fraction_readings(std::string_view text);

std::optional<std::string> ro_quantity_words(std::string_view number, std::string_view singular,
                                             std::string_view plural, std::uint8_t gender);
std::optional<std::string> ro_decimal_digit_words(std::string_view text, std::uint8_t form);
Words ro_measure_readings(std::string_view text);
bool ro_ends_with_measure_unit(std::string_view text);
// Whether the text ends with a form the index lists under its last code
// point.
bool ro_ends_with_listed(const SuffixIndex& index, std::string_view text);

RoReadings ro_amount_readings(std::string_view text);
RoReadings ro_money_readings(std::string_view text);

// A number split from the unit or currency that ends the text.
struct RoUnitSplit {
    std::size_t number_length;
    unsigned row;
    bool glued_word;
    bool spaced;
};
std::optional<RoUnitSplit> ro_split_measure(std::string_view text);
std::optional<RoUnitSplit> ro_split_money(std::string_view text);
bool ro_ends_money_like(std::string_view text);

std::optional<std::string> ro_hour_words(std::string_view text);
Words ro_clock_readings(std::string_view text, bool bare_hour_first);
// Whether a clock time ends with a day part, and how many readings it has.
std::pair<bool, unsigned> ro_meridiem_reading_count(std::string_view text);
Words ro_time_readings(std::string_view text);
// How many clock readings the two digits of minutes have.
unsigned ro_clock_reading_count(std::string_view minutes);
// Reading k of a time with a day part: clock reading k div w and day-part
// word k mod w, where w is the number of the day part's words.
std::optional<std::string> ro_meridiem_reading(std::string_view text, unsigned k);

std::optional<std::string> ro_telephone_words(std::string_view text);

} // namespace tavro::normaliser::ro
