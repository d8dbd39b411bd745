#pragma once
// The Swedish class readers the tagging driver runs at each position. Each
// offers its readings (end, weight, code) to a ReadingSink in a fixed order
// and builds the token text only of the one the sink asks for, so running
// it again at the same position meets the same readings.

#include "lang/common/reading_sink.h"
#include "lang/sv/number_words.h"
#include "lang/sv/text_chars.h"
#include "text/ascii_chars.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser::sv {

inline constexpr std::int64_t sv_number_weight = 1100000;
inline constexpr std::int64_t sv_serial_weight = 2000000;
inline constexpr std::int64_t sv_date_weight = 1090000;
inline constexpr std::int32_t sv_date_code = 200;              // and up
inline constexpr std::int32_t sv_time_range_code = 300;
inline constexpr std::int32_t sv_time_code = 400;
inline constexpr std::int32_t sv_decimal_code = 500;           // and up
inline constexpr std::int32_t sv_arithmetic_code = 600;        // and 601
inline constexpr std::int32_t sv_per_unit_code = 602;
inline constexpr std::int32_t sv_range_measure_code = 603;
inline constexpr std::int32_t sv_cardinal_measure_code = 604;
inline constexpr std::int32_t sv_fraction_measure_code = 605;
inline constexpr std::int32_t sv_decimal_measure_code = 606;
inline constexpr std::int32_t sv_band_measure_code = 607;       // "98,5FM"
inline constexpr std::int32_t sv_times_measure_code = 608;      // and 609
inline constexpr std::int32_t sv_joined_word_measure_code = 610; // "2,5-liters"
inline constexpr std::int32_t sv_unit_first_measure_code = 611;  // "A-4,5"
inline constexpr std::int32_t sv_cardinal_range_code = 700;    // and up
inline constexpr std::int32_t sv_cardinal_code = 750;          // and up
inline constexpr std::int32_t sv_ordinal_code = 800;
inline constexpr std::int32_t sv_money_code = 900;
inline constexpr std::int32_t sv_money_range_code = 1000;
inline constexpr std::int32_t sv_telephone_code = 1100;
inline constexpr std::int32_t sv_electronic_code = 1200;       // and up
inline constexpr std::int32_t sv_fraction_code = 1300;         // and up
inline constexpr std::int32_t sv_roman_code = 1400;            // and up
inline constexpr std::int32_t sv_serial_code = 1500;

// An ASCII letter, or a non-ASCII character Unicode calls alphabetic or

// Runs step at pos and, after a space there, once more one further on.
template <class Step>
void sv_here_and_after_space(SvText text, std::size_t pos, Step&& step)
{
    step(pos);
    if (pos < text.size() && text[pos] == U' ')
        step(pos + 1);
}

// Calls point(match) for every reading of the digits at pos as one number
// (at most 24 digits; "0" only alone; a first group of one to three digits,
// then groups of three after single spaces), in order, with its ones
// weight; en_million is set as asked.
template <class Point>
void sv_scan_cardinal_matches(SvText text, std::size_t pos, bool en_million, Point&& point);

// One number, optionally negative and grouped by blanks or full stops
// (codes 750 and up).
void sv_tag_cardinal(SvText text, std::size_t pos, ReadingSink& sink);
// Two numbers joined by a dash, read with "till" (codes 700 and up).
void sv_tag_cardinal_range(SvText text, std::size_t pos, ReadingSink& sink);
// Codes mixing letters and digits, and powers written with "^" (code 1500).
void sv_tag_serial(SvText text, std::size_t pos, ReadingSink& sink);
// Digits with an ordinal mark: "5.", "21:a", "3 kap" (code 800).
void sv_tag_ordinal(SvText text, std::size_t pos, ReadingSink& sink);
// Whether the digits may carry the ordinal letter after a colon ("1:a",
// "3:e").
bool sv_ordinal_suffix_ok(std::string_view digits, char32_t letter);
// One decimal reading: an integer part, fraction digits and a magnitude
// word, each optional.
struct SvDecimalReading {
    std::optional<SvCardinalMatch> integer;
    std::size_t fraction_start = 0;
    std::size_t fraction_length = 0; // 0: no fraction
    std::string quantity;            // empty: none
    bool plural = false;             // the quantity takes "er"
    std::size_t end = 0;
};
// Every date reading at pos, each with its end and finished token text.
struct SvDateReading {
    std::size_t end = 0;
    std::string text;
};
std::vector<SvDateReading> sv_tag_date(SvText text, std::size_t pos);
// A year of one to four digits, not led by "0", as it is said
// ("nittonåttiofem", "tjugohundra", "nittonhundrafem").
std::optional<std::string> sv_year_words(std::string_view digits);
// Times of day and ranges of two (codes 400 and 300).
void sv_tag_time(SvText text, std::size_t pos, ReadingSink& sink);
// Decimal comma, decimal point and magnitude words (codes 500 and up).
void sv_tag_decimal(SvText text, std::size_t pos, ReadingSink& sink);
// After an integer part (or none) at pos: the separator, one to four
// fraction digits, and a magnitude word after each; action gets each.
void sv_decimal_extensions(SvText text, char32_t separator, std::optional<SvCardinalMatch> integer, std::size_t pos,
                           const std::function<void(const SvDecimalReading&)>& action);
// After an integer of one to three digits other than "0": "tusen", each
// magnitude word and abbreviation ("5 tusen", "2 miljoner", "1 md").
void sv_magnitude_readings(SvText text, const SvCardinalMatch& integer,
                           const std::function<void(const SvDecimalReading&)>& action);
// integer_part, fractional_part and quantity, those present, blank apart.
std::string sv_decimal_fields(SvText text, const SvDecimalReading& reading);
// The decimal token: "decimal { ", the sign when negative, the fields, " }".
std::string sv_decimal_text(SvText text, bool negative, const SvDecimalReading& reading);
// Arithmetic statements: "2 + 3 = 5", "x = 2 · 3" (codes 600 and 601).
void sv_tag_arithmetic(SvText text, std::size_t pos, ReadingSink& sink);

// One number of a fraction: input digits or a text from the vulgar
// fraction table.
struct SvNumberText {
    std::string_view text;
    std::size_t start = 0;
    std::size_t end = 0;
};

struct SvFractionReading {
    std::optional<SvCardinalMatch> integer;
    SvNumberText numerator;
    SvNumberText denominator;
    std::size_t end = 0;
};

// Every fraction at p: slash and vulgar fractions, and mixed numbers with
// a whole number before them.
void sv_fraction_readings(SvText text, std::size_t p, const std::function<void(const SvFractionReading&)>& action);
// integer_part, numerator and denominator; with the neuter flag the
// denominator of one half is "ett halvt" (before "ett" units).
std::string sv_fraction_fields(SvText text, const SvFractionReading& reading, bool neuter);

// A bare per unit ("/km", "per km"; code 602), a whole number with its
// unit ("5 km", "1 kg", "90 km/h"; code 604), a fraction with its unit
// ("3/4 l", "1/2 kg"; code 605) and a decimal with its unit ("2,5 km",
// "1.5 kg", "3 miljoner km"; code 606).
void sv_tag_measure(SvText text, std::size_t pos, ReadingSink& sink);

// A currency before or after an amount, with minor units and per-unit
// suffixes (code 900).
void sv_tag_money(SvText text, std::size_t pos, ReadingSink& sink);

// Telephone numbers, IPv4 addresses and social security numbers (code
// 1100).
void sv_tag_telephone(SvText text, std::size_t pos, ReadingSink& sink);
// Web addresses, e-mail addresses and domains with a known suffix (codes
// 1200 and up, one for each candidate of the call, in order).
void sv_tag_electronic(SvText text, std::size_t pos, ReadingSink& sink);
// Slash and vulgar fractions and mixed numbers (codes 1300 and up).
void sv_tag_fraction(SvText text, std::size_t pos, ReadingSink& sink);

// A Roman numeral after a division word ("kapitel XIV") or a regnal name
// ("Karl XII"); words joined by no-break spaces.
struct SvRomanReading {
    std::string words;
    std::size_t end = 0;
};
std::vector<SvRomanReading> sv_tag_roman(SvText text, std::size_t pos);
// The value of the standard form of 1..2499; none for anything else.
std::optional<unsigned> sv_roman_value(SvText numeral);

template <class Point>
void sv_scan_cardinal_matches(SvText text, std::size_t pos, bool en_million, Point&& point)
{
    std::string digits;
    std::size_t group = 0;
    bool grouped = false;
    for (std::size_t i = pos; i < text.size() && is_ascii_digit(text[i]);) {
        if (digits == "0" || digits.size() == sv_most_digits || (grouped && group == 3))
            return;
        digits += static_cast<char>(text[i]);
        ++group;
        ++i;
        if (!grouped || group == 3)
            point(SvCardinalMatch{pos, i, sv_ones_weight(digits), false, en_million});
        if (i + 1 < text.size() && text[i] == U' ' && is_ascii_digit(text[i + 1])) {
            if (grouped ? group != 3 : group > 3)
                return;
            grouped = true;
            group = 0;
            ++i;
        }
    }
}

} // namespace tavro::normaliser::sv
