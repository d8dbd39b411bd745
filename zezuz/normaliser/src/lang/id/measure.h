#pragma once
// Indonesian measures: a number and a unit after it, directly or after one
// space ("5kg", "12 km", "3,5 m²"), with a rate after "/" ("60 km/jam").

#include "lang/id/readings.h"

#include <string_view>

namespace tavro::normaliser::id {

void id_read_measure(std::string_view span, IdEmitter& out);

} // namespace tavro::normaliser::id
