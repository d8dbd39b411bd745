#pragma once
// German fractions and mixed numbers (3/4, 3 / 4, 1 3/4, -1/2). The scanner
// and field writer serve the measure tagger too.

#include "lang/de/tagger_set.h"
#include "lang/de/taggers/decimal.h"

#include <functional>
#include <string>

namespace tavro::normaliser::de {

struct DeFractionMatch {
    bool mixed = false;
    std::size_t integer_start = 0;
    std::size_t integer_end = 0;
    std::size_t numerator_start = 0;
    std::size_t numerator_end = 0;
    std::size_t denominator_start = 0;
    std::size_t denominator_end = 0;
    bool negative = false;
};

using DeFractionReport = std::function<void(std::size_t end, std::int64_t weight, const DeFractionMatch&)>;

void de_scan_fraction(Text text, std::size_t pos, const DeAccept& accept, const DeFractionReport& report);
void de_fraction_fields(const DeFractionMatch& match, Text text, std::string& out);

} // namespace tavro::normaliser::de
