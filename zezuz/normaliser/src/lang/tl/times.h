#pragma once
// Tagalog clock times ("10:30", "ika-3.30", "10:30 pm PST") and ranges of
// them ("10:00-11:30"), proposed without text and written again from the
// span.

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::tl {

// Hours 0-24, two-digit minutes 00-59 and, after ":" only, seconds 01-59.
bool tl_is_clock_time(std::string_view text, char separator);

// Whether the span reads as a time; number_start says the span starts like
// a number.
bool tl_is_time_span(std::string_view span, bool number_start, bool space_seen);

// The time token text of a span; none when it has none.
std::optional<std::string> tl_time_text(std::string_view span);

} // namespace tavro::normaliser::tl
