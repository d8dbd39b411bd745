#pragma once
// The French token verbalisers. The taggers have already spelled the
// numbers; these check the shape of the fields, add the joining words and
// turn cardinal words into ordinal and fraction words.

#include "tag/token_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::fr {

// One possible wording; the lowest weight wins, the first among equals.
struct FrReading {
    std::string text;
    std::int64_t weight;
};

std::optional<std::string> fr_verbalize_token(const FieldList& fields);
std::optional<std::string> fr_verbalize_date(const FieldList& fields);

// The ordinal wordings of cardinal words with a spoken ending ("ième",
// "ièmes", "ier", "ière").
std::vector<FrReading> fr_ordinal_readings(std::string_view words, std::string_view ending);
std::optional<std::string> fr_lowest_reading(const std::vector<FrReading>& readings);
std::optional<std::string> fr_verbalize_ordinal(const FieldList& fields);
std::optional<std::string> fr_verbalize_fraction(const FieldList& fields);

} // namespace tavro::normaliser::fr
