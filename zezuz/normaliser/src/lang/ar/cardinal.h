#pragma once
// Whole numbers written with digits, plain ("1234") or grouped in threes
// ("1,234,000"), with an optional minus sign.

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ar {

extern const ArModule cardinal_module;

// [integer] or [negative: "true", integer]: the words, after "سالب " when
// negative.
std::optional<std::string> ar_cardinal_verbalize(const FieldList& fields);

} // namespace tavro::normaliser::ar
