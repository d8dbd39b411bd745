#pragma once
// Written fractions ("½", "3/4", "1 ½", "2 3/4"), read here for the
// fraction tagger and again by the measure tagger.

#include "lang/hu/numbers.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tavro::normaliser::hu {

struct FractionReading {
    bool has_integer = false;
    Value integer = 0;
    Value numerator = 0;
    Value denominator = 0;
    std::size_t end = 0;
    std::int64_t adjustment = 0;
    bool negative = false;
};

bool is_vulgar_fraction(char32_t c);
// Every fraction reading at start (after a sign, if one stands there).
void fraction_readings(std::span<const char32_t> chars, std::size_t start,
                       const std::function<void(const FractionReading&)>& visit);
// negative, integer_part, numerator and denominator fields.
std::string fraction_fields(const FractionReading& reading);

} // namespace tavro::normaliser::hu
