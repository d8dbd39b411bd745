#pragma once
// What the span proposer asks of the date reader.

#include "lang/te/tables.h"

namespace tavro::normaliser::te {

// The written month forms listed under their first code point.
const TeCharIndex& te_month_name_index();

} // namespace tavro::normaliser::te
