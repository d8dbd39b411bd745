#pragma once
// Indonesian clock times ("pukul 10.30 WIB", "08.00-17.00") and dates
// ("17 Agustus 1945", "17/08/1945", "1990-an", "500 SM").

#include "lang/id/readings.h"

#include <string_view>

namespace tavro::normaliser::id {

void id_read_clock_time(std::string_view span, IdEmitter& out);
void id_read_date(std::string_view span, IdEmitter& out);

} // namespace tavro::normaliser::id
