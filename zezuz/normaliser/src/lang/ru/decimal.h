#pragma once
// Decimal words the measure and money readers share: a feminine count of
// "целая" units and a fraction with its denominator word, and the simple
// decimals their amounts are written in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ru {

std::string ru_decimal_integer_words(std::uint64_t value);
std::string ru_decimal_fraction_words(std::uint64_t value, std::size_t digits);

struct SimpleDecimal {
    std::uint64_t integer = 0;
    std::uint64_t fraction = 0;
    std::size_t digits = 0;
};

// "2,5", and "2.5" when a full stop is allowed (then at most three digits
// before it); one to six digits after the mark.
std::optional<SimpleDecimal> ru_read_simple_decimal(std::string_view text, bool point_allowed);
std::string ru_simple_decimal_words(const SimpleDecimal& decimal);

} // namespace tavro::normaliser::ru
