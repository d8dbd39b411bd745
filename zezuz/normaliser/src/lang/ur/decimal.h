#pragma once
// Decimal numbers ("12.5"), whole numbers with a scale word right after
// them ("12ہزار") and both ("2.5لاکھ").

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::ur {

// Reports the decimal readings that start at pos.
void ur_decimal_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);

} // namespace tavro::normaliser::ur
