#pragma once
// Clock times: ranges (9:00-10:30), times with an AM/PM mark spoken as the
// part of the day (৯:৩০ পিএম), plain clock times, each with an optional zone.

#include "lang/bn/readings.h"

namespace tavro::normaliser::bn {

void bn_propose_time(std::string_view span, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::bn
