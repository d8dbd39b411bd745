#pragma once
// Indonesian telephone numbers ("0812-3456-7890", "+62 812-3456-7890"),
// letter powers ("x²", "a^-4") and serial codes ("B1234XYZ", "COVID-19").

#include "lang/id/readings.h"

#include <string_view>

namespace tavro::normaliser::id {

void id_read_telephone(std::string_view span, IdEmitter& out);
void id_read_serial(std::string_view span, IdEmitter& out);

} // namespace tavro::normaliser::id
