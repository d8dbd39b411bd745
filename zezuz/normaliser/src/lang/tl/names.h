#pragma once
// Tagalog spans read as name tokens (abbreviations, signs, "No. 5",
// "Kabanata IV", "Elizabeth II") and the ordinals written with digits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::tl {

// The whitelist reading and the number-abbreviation readings of a span.
std::vector<std::string> tl_name_candidates(std::string_view span);

// The upper-case standard Roman numerals of 1 to 100.
std::optional<std::uint32_t> tl_roman_value(std::string_view text);
// "una", "ikalawa", "ikatlo", else "ika" and the cardinal words.
std::optional<std::string> tl_ordinal_word(std::uint64_t value);
// Roman numerals after an ordinal prefix, a section word or a title.
std::vector<std::string> tl_roman_candidates(std::string_view span);

// The number of an ordinal written with digits ("ika-5", "21st"); none
// when the span has no such number.
std::optional<std::string_view> tl_ordinal_number_part(std::string_view span);

} // namespace tavro::normaliser::tl
