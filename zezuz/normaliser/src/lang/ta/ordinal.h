#pragma once
// Tamil ordinals: a cardinal with the ending "ஆவது", and the reader of
// written ordinals (5-ஆவது, 5வது, 5th).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ta {

// n ≥ 1; inner only for the remainder inside a larger ordinal.
std::string ta_ordinal_words(std::uint64_t n, bool inner = false);
// The number of a written ordinal (1 to 999,999,999), or none.
std::optional<std::uint64_t> ta_parse_ordinal_suffix(std::string_view text);
// The 99 rows of the ordinal table (for its row count).
std::size_t ta_ordinal_table_size();

} // namespace tavro::normaliser::ta
