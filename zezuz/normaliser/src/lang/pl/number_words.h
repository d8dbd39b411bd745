#pragma once
// Polish numbers as words: cardinals in the nominative (masculine or
// feminine) and the genitive, ordinals in four forms. Words are joined by
// single spaces; none means the number cannot be read here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::pl {

// value 0 to 999; 0 gives the empty text.
std::optional<std::string> pl_cardinal_below_thousand(unsigned value, bool feminine, bool genitive);
// 1 to 12 ASCII digits without a leading zero ("0" alone is "zero"); the
// genitive only below a million.
std::optional<std::string> pl_cardinal_words(std::string_view digits, bool feminine, bool genitive);
// value 1 to 999.
std::optional<std::string> pl_ordinal_below_thousand(unsigned value, bool feminine, bool genitive);
// 1 to 4 ASCII digits, value 0 to 2,999 (a leading zero in two or three digits).
std::optional<std::string> pl_ordinal_words(std::string_view digits, bool feminine, bool genitive);


} // namespace tavro::normaliser::pl
