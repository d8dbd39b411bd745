#pragma once
// Kannada dates and clock times: numeric, ISO and word dates, years with
// eras, year ranges and decades; clock times with a.m./p.m. and a zone;
// ranges of clock times. Also the field routines the readers share.

#include "lang/kn/graph_utils.h"
#include "lang/kn/readings.h"
#include "lang/kn/tables.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::kn {

// key: "value"
std::string kn_format_pair(std::string_view key, std::string_view value);
// One reading "class { fields }" at priority 0.
void kn_push_reading(KnReadings& out, std::string_view token_class, const std::vector<std::string>& fields, std::int64_t weight);
std::optional<std::string_view> kn_lookup_two_digits(std::string_view text, KnDateMap map);
std::optional<std::string_view> kn_lookup_word(std::string_view text, KnDateMap map);
std::optional<std::string> kn_day_words(std::string_view text);
std::optional<NumberReading> kn_all_digits_words(std::string_view text);
std::int64_t kn_leading_zero_cost(std::string_view text);
// A clock time spoken as one phrase ("ಒಂಬತ್ತು ಗಂಟೆ ಐದು ನಿಮಿಷ").
std::optional<std::string> kn_clock_words(std::string_view text);

void kn_tag_datetime(std::string_view piece, KnReadings& out);

} // namespace tavro::normaliser::kn
