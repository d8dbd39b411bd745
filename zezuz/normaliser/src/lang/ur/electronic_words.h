#pragma once
// Electronic tokens spoken piece by piece: runs of Latin letters as
// written, digits and symbols by their words ("ab1.c" is ab ایک ڈاٹ c),
// letters of a formula by their names.

#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ur {

// The spoken name of a symbol character ("." ڈاٹ, "@" ایٹ), or none.
std::optional<std::string_view> ur_symbol_name(char32_t c);
// A text spelled out; none when a character has no name.
std::optional<std::string> ur_spell_text(std::string_view text);
// An electronic token's fields: a fragment identifier, a path, or an
// address of a protocol or user name and a domain.
std::optional<std::string> ur_verbalize_electronic(const FieldList& fields);

} // namespace tavro::normaliser::ur
