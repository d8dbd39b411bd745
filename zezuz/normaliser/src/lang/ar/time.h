#pragma once
// Clock times written with digits ("5:30", "17:45:10", "3:15 م",
// "9:00 GMT+3"), spoken with the hour as a feminine ordinal, the minutes as
// a counted phrase or as quarter and half, a part of the day and a zone.

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ar {

extern const ArModule time_module;

// hours, then optionally minutes, seconds, suffix and zone in that order,
// then only preserve_order flags: "الساعة" and the values.
std::optional<std::string> ar_verbalize_time(const FieldList& fields);

} // namespace tavro::normaliser::ar
