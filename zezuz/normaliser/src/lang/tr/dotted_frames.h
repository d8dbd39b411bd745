#pragma once
// Day and month, and clock times, written with a full stop where the words
// around them say what they are: "15.3 tarihinde" is the 15th of March and
// "saat 14.30" half past two, where "4.2" alone is a decimal or a version.

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::tr {

// The text with such a month written with two digits ("15.03 tarihinde")
// and such a clock time with a colon ("saat 14:30"); none when there is none.
std::optional<CodePoints> tr_frame_dotted_dates_and_clocks(std::span<const char32_t> chars);

} // namespace tavro::normaliser::tr
