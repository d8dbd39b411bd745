#pragma once
// Fractions at a position (sign and whole part included), shared by the
// fraction and measure readers.

#include "lang/es/taggers/reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavro::normaliser::es {

struct EsFractionSpan {
    std::string fields; // inside "fraction { }"
    std::size_t end;
    std::int64_t weight;
    std::int32_t rank; // 0 ordinal, 1 "-avo", 2 plain denominator
};

std::vector<EsFractionSpan> es_fraction_spans(Chars chars, std::size_t start);

} // namespace tavro::normaliser::es
