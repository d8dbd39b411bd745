#pragma once
// The abbreviation table's index for the span proposer.

#include <string_view>

namespace tavro::normaliser::te {

// The length in bytes of the longest abbreviation that text begins with
// (0 for none).
std::size_t te_longest_whitelist_prefix(std::string_view text);
// The length in bytes of the longest abbreviation.
std::size_t te_longest_whitelist_key();
bool te_is_whitelist_key(std::string_view text);

} // namespace tavro::normaliser::te
