#pragma once
// Indonesian abbreviations and numbering words ("dll", "No. 12", "§ 5") and
// Roman numerals after section words, rulers' names and "ke-" ("Bab IV",
// "Louis XIV", "Perang Dunia ke-II").

#include "lang/id/readings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::id {

void id_read_abbreviation(std::string_view span, IdEmitter& out);
void id_read_roman_numeral(std::string_view span, IdEmitter& out);

// An upper-case Roman numeral from I to C in its standard form.
std::optional<std::uint32_t> id_parse_roman(std::string_view text);
// name: "words", spaces written as no-break spaces.
std::string id_name_token_text(std::string_view words);

} // namespace tavro::normaliser::id
