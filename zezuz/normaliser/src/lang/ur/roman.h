#pragma once
// Roman numerals I to C, read only beside a context word ("World War II",
// "باب IV", "IV-Chapter") or with an ordinal ending ("IIویں صدی").

#include "lang/common/reading_sink.h"
#include "tag/token_text.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::ur {

// Whether a Roman reading may start at pos: a numeral's letter (not "D" or
// "M"), or a context word followed by a space or "-".
bool ur_roman_may_start_at(std::span<const char32_t> chars, std::size_t pos);
// Reports the reading of the whole text, a token that ends at end.
void ur_roman_tagger(std::string_view text, std::size_t end, ReadingSink& sink);
// The fields of a roman token, spoken.
std::optional<std::string> ur_verbalize_roman(const FieldList& fields);

} // namespace tavro::normaliser::ur
