#pragma once
// Dates: numeric dates ("12/05/2023", "2023-05-12"), a day and a month
// name with a year and an era, a month name and a year, years with an era
// mark, a year word or a postposition, decades ("1990s"), "20ویں", number
// ranges, years spelled in words and era marks alone.

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::ur {

// No date reading is longer than this, from its start.
inline constexpr std::size_t ur_longest_date = 40;

// Reports every date that starts at pos in chars, which end where the span
// under test ends.
void ur_date_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
// Whether a date may start at pos without a digit: a month name, an era
// mark, a year word or a number word stands there.
bool ur_date_word_starts_at(std::span<const char32_t> chars, std::size_t pos);
// Whether text after a year's space begins with a month name, an era mark
// or a postposition (without its space).
bool ur_date_may_follow(std::span<const char32_t> chars, std::size_t pos);

} // namespace tavro::normaliser::ur
