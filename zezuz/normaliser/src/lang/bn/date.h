#pragma once
// Dates: decades (৯০-এর দশক, 1990s), ranges of years, a year with an era,
// numeric dates in either order, a day before a month name with an
// optional year and era, and a month name before a year.

#include "lang/bn/readings.h"

#include <optional>
#include <string>

namespace tavro::normaliser::bn {

void bn_propose_date(std::string_view span, std::size_t end, ReadingSink& sink);

struct BnMonthPrefix {
    std::string_view month; // the month's name
    std::size_t length = 0; // bytes taken from the text
};
// The month a text begins with, by its name or its abbreviation (with the
// full stop after it); none when it begins with none.
std::optional<BnMonthPrefix> bn_month_prefix(std::string_view text);

// Whether a character may end a date: the last character of a month name,
// an abbreviation or an era form, "s", "ক" or ".".
bool bn_is_date_end_char(char32_t c);
// Whether the text ends with an era form.
bool bn_ends_with_era(std::string_view text);

} // namespace tavro::normaliser::bn
