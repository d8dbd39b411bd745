#pragma once
// Czech cardinal words: nominative counting forms with the agreement of the
// scale words built in. Signs, grouping and decimals are the callers'.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::cs {

// Appends the words of n (0 to 999); "dvě" for a final two when feminine_two.
void cs_push_below_thousand(std::string& out, unsigned n, bool feminine_two);
std::string cs_below_thousand_words(unsigned n, bool feminine_two);
// None at or above 10^12 unless an exact multiple up to 9 × 10^12.
std::optional<std::string> cs_cardinal_words(std::uint64_t n);
// ASCII digits, leading zeros read "nula"; none for anything else.
std::optional<std::string> cs_cardinal_from_digits(std::string_view digits);
// Digit by digit ("nula jedna dva").
std::string cs_digit_words(std::string_view digits);

} // namespace tavro::normaliser::cs
