#pragma once
// The ten class readers of the Russian tagger. Each reads one whole span
// (its UTF-8 text, ending at end) and reports its readings to the sink
// with their weights and sub-codes: collected bare while proposing, and
// run again to write the token text of the one the lattice chose, so that
// the writer reads every span the proposer accepted.

#include "lang/common/reading_sink.h"

#include <string_view>

namespace tavro::normaliser::ru {

using ClassReader = void (*)(std::string_view span, std::size_t end, ReadingSink& sink);

void ru_time_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_fraction_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_date_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_decimal_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_measure_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_cardinal_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_ordinal_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_money_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_telephone_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_electronic_readings(std::string_view span, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::ru
