#pragma once
// Indonesian numeric forms: every way a span written as a number may be
// read (cardinal, digit by digit, range, ratio, comma list; comma and point
// decimals, numbers with a magnitude word), each with a score (lower wins),
// and the dispatcher's number, ordinal and decimal readings over them.

#include "lang/id/readings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::id {

struct NumberReading {
    enum class Form {
        cardinal,
        digits,
        range,
        ratio,
        ratio_digits,
        list,
        comma_decimal,
        point_decimal,
        magnitude,
        fraction
    };
    Form form = Form::cardinal;
    double score = 0;
    std::string_view marker;   // sign word; empty: none
    std::string_view left;     // digits, the whole text of a list, or a fraction's whole part
    std::string_view right;    // digits after the separator, or the fraction as written
    std::string_view quantity; // spoken magnitude word; empty: none
};
using NumberReadings = std::vector<NumberReading>;

void id_number_readings(std::string_view text, NumberReadings& out);
void id_decimal_readings(std::string_view text, NumberReadings& out);
// "½", "3/4", "3 / 4", "3⁄4", "1½", "1 ½", "2 3/4", each with a sign.
void id_fraction_readings(std::string_view text, NumberReadings& out);
// The token text of one reading.
std::string id_number_reading_text(const NumberReading& reading);

// The readings a span gets as a number (7000), an ordinal with "ke"
// (9000), a decimal or a number with a magnitude word (10000) and a
// fraction (8000).
void id_read_numbers(std::string_view span, IdEmitter& out);
void id_read_ordinal(std::string_view span, IdEmitter& out);
void id_read_decimals(std::string_view span, IdEmitter& out);
void id_read_fractions(std::string_view span, IdEmitter& out);

} // namespace tavro::normaliser::id
