#pragma once
// Roman numerals read as decimal digits, every way the place tables allow.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser::es {

struct EsRomanReading {
    std::string digits;
    std::int64_t weight = 0; // 10,000 for each place skipped after the first
};

// All upper or all lower case ASCII letters; every complete parse from
// thousands to units, a later place may be skipped ("0"); none for mixed
// case or a run that is not a numeral ("iiii").
std::vector<EsRomanReading> es_roman_to_int(std::span<const char32_t> numeral);

} // namespace tavro::normaliser::es
