#pragma once
// The Indonesian reading dispatcher: the one routine that knows every
// reading of a span, tries them in a fixed order behind tests of the span's
// features, and stops early once a cheap reading hides the rest.

#include "lang/id/readings.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavro::normaliser::id {

// Every reading of the span (wanted: none), or only the readings of one
// kind, to render the one the lattice chose.
void id_dispatch_readings(std::string_view span, std::uint16_t features, IdEmitter& out,
                          std::optional<std::int32_t> wanted);

} // namespace tavro::normaliser::id
