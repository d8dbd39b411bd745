#pragma once
// The Finnish language object: one tagger that writes finished spoken words
// into name tokens (and dates into date tokens), the core's span matcher of
// weight 1,100,000, profile 2 and a verbaliser that only unpacks them.

#include "language.h"

namespace tavro::normaliser::fi {

inline constexpr std::int64_t fi_span_matcher_weight = 1100000;

// The one Finnish object, built on first use.
const Language& fi_language();
// Plain words and day-month-year dates.
std::optional<std::string> fi_verbalize_token(const FieldList& fields);

} // namespace tavro::normaliser::fi
