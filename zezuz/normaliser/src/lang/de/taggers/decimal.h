#pragma once
// German decimals (3,14, -0,5, 1,5 millionen, 3 milliarden). The scanner and
// the field writer serve the money and measure taggers too.

#include "lang/de/tagger_set.h"

#include <functional>
#include <string>

namespace tavro::normaliser::de {

struct DeDecimalMatch {
    bool has_fraction = false;
    std::size_t fraction_start = 0;
    std::size_t fraction_end = 0;
    bool has_quantity = false;
    std::size_t quantity_start = 0;
    std::size_t quantity_end = 0;
    std::size_t integer_start = 0;
    std::size_t integer_end = 0;
};

using DeAccept = std::function<bool(std::size_t end)>;
using DeDecimalReport = std::function<void(std::size_t end, std::int64_t weight, const DeDecimalMatch&)>;

void de_scan_decimal(Text text, std::size_t start, const DeAccept& accept, const DeDecimalReport& report);
void de_match_quantity(Text text, std::size_t number_end, std::int64_t weight, DeDecimalMatch match,
                       const DeAccept& accept, const DeDecimalReport& report);
// integer_part, fractional_part and quantity fields.
void de_decimal_fields(const DeDecimalMatch& match, Text text, std::string& out);

} // namespace tavro::normaliser::de
