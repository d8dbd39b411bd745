#pragma once
// Codes spelled out: digit runs as numbers, Latin letters by their names,
// Arabic-script letter runs as written, "#", "%", "&" and "@" by their
// words, joined by "-" or "/" ("PIA-302", "A320").

#include "lang/ur/number_words.h"

#include <optional>
#include <string_view>

namespace tavro::normaliser::ur {

// The Urdu name of a Latin letter of either case ("a" اے … "z" زیڈ).
std::optional<std::string_view> ur_letter_name(char32_t c);
// A code of at least two segments; words only while the render flag is on.
std::optional<UrReading> ur_spell_code(std::u32string_view text);

} // namespace tavro::normaliser::ur
