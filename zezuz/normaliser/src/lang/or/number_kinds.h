#pragma once
// The number kinds the Odia tagger tries on a span besides plain
// cardinals: ordinals, telephone numbers, and number readings with digit
// groups, counting words, sign words and ranges.

#include "lang/or/numbers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::odia {

// Whether a span ends the way an ordinal may.
bool or_may_be_ordinal(std::string_view span);
OrReadings or_ordinal_readings(std::string_view span);
// Whether a span is offered to the decimal reader.
bool or_may_be_decimal(std::string_view span);
std::optional<std::string> or_telephone_words(std::string_view span);

struct OrNumberReading {
    std::string text;
    std::int64_t adjustment;
};
// Ranges are read only when with_ranges is set.
std::vector<OrNumberReading> or_number_kind_readings(std::string_view span, bool with_ranges = true);

} // namespace tavro::normaliser::odia
