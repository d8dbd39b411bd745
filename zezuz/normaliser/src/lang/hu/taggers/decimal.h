#pragma once
// Numbers with a decimal separator ("3,14") or a quantity word ("5 millió"),
// read here for the decimal tagger and again by the measure and money
// taggers.

#include "lang/hu/numbers.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::hu {

struct DecimalReading {
    Value integer = 0;
    bool has_fraction = false;
    Value fraction = 0;       // the fractional digits up to the last non-zero one
    unsigned precision = 0;   // places spoken, 1..23
    std::optional<std::string_view> quantity;
    std::size_t end = 0;
    std::int64_t adjustment = 0;
    char32_t separator = 0;   // ',' or '.'; 0 for a whole number with a quantity word
    bool negative = false;
};

// Each quantity word ("millió", "mrd" → "milliárd", their case forms) that
// starts at start: its end and spoken form, shortest first.
void quantity_words(std::span<const char32_t> chars, std::size_t start,
                    const std::function<void(std::size_t end, std::string_view spoken)>& visit);
// Every decimal reading at start (after a sign, if one stands there).
void decimal_readings(std::span<const char32_t> chars, std::size_t start,
                      const std::function<void(const DecimalReading&)>& visit);
// integer_part, fractional_part and quantity fields (and negative when set).
std::string decimal_fields(const DecimalReading& reading);
// The word of a precision of 1..23 places ("tized", "század", ...).
std::string_view precision_word(unsigned places);

} // namespace tavro::normaliser::hu
