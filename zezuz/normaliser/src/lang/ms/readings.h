#pragma once
// The Malay readers: each reads one span text and lists the ways it can be
// spoken as token texts with scores. While the thread proposes the texts are
// empty and only the scores and the order count; rendering reads the span
// again and gets the same readings in the same order, with their texts.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::ms {

struct Reading {
    std::string text;
    double score = 0;
    bool negative = false; // a sign was read (a range refuses such a side)
};
using Readings = std::vector<Reading>;

// Cardinals, digit strings, joined pairs (ranges, ratios, sums,
// equations) and comma lists.
void ms_read_number(std::string_view text, Readings& out);
// Decimals and numbers with a scale word.
void ms_read_decimal(std::string_view text, Readings& out);
// Fraction characters, fractions with a slash and mixed numbers.
void ms_read_fraction(std::string_view text, Readings& out);
// "ke-5", "ke5": an ordinal.
void ms_read_ordinal(std::string_view text, Readings& out);
// Digit strings that start with "0", "(0" or "+", read digit by digit.
void ms_read_telephone(std::string_view text, Readings& out);
// Money: a currency before or after an amount, a sign word, a rate.
void ms_read_money(std::string_view text, Readings& out);
// A number and a unit of measure, optionally per another unit.
void ms_read_measure(std::string_view text, Readings& out);
// Times of day, and dates, decades, years with an era.
void ms_read_time(std::string_view text, Readings& out);
void ms_read_date(std::string_view text, Readings& out);
// Abbreviations, number signs and Roman numerals.
void ms_read_abbreviation(std::string_view text, Readings& out);
void ms_read_roman(std::string_view text, Readings& out);
// Web and e-mail addresses; powers and serial codes.
void ms_read_address(std::string_view text, Readings& out);
void ms_read_serial(std::string_view text, Readings& out);

// The vulgar fraction character at the start of the text: its length in
// bytes, or 0.
std::size_t ms_vulgar_fraction_length(std::string_view text);
// Spaces between a number and what follows it: U+0020, U+00A0, U+202F;
// the length in bytes of the one that ends the text, or 0.
std::size_t ms_space_before_end(std::string_view text);
// The same for the one that starts the text.
std::size_t ms_space_at_start(std::string_view text);
// class { key: "value" ... } with the tail before the closing brace; empty
// while proposing.
std::string ms_token(std::string_view class_name,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> fields,
                     std::string_view tail = {});

// The text before and after the first dash, without one space before it
// and one after it.
struct DashSides {
    std::string_view left, right;
};
std::optional<DashSides> ms_split_at_dash(std::string_view text, std::string_view dash);

} // namespace tavro::normaliser::ms
