#pragma once
// Whole numbers in ASCII digits, with an optional minus sign and digits
// grouped by spaces or full stops.

#include "lang/es/taggers/reader.h"

namespace tavro::normaliser::es {

void es_cardinal_scan(Chars chars, std::size_t pos, ReadingSink& sink);

} // namespace tavro::normaliser::es
