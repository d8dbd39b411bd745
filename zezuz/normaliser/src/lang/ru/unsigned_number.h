#pragma once
// The unsigned numbers of times and dates: an optional "+" and one or more
// ASCII digits, fitting 64 bits; and trimming by Unicode whitespace.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavro::normaliser::ru {

std::optional<std::uint64_t> ru_unsigned_number(std::string_view text);
std::string_view ru_trim(std::string_view text);
std::string_view ru_trim_end(std::string_view text);

} // namespace tavro::normaliser::ru
