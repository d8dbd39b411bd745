#pragma once
// Finnish abbreviations and symbols (the core's whitelist of 36 forms) and
// short prefixed numbers: "nro 5", "§ 3", "~5 km", "±2", "5 ¢".

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::fi {

std::optional<std::string_view> fi_whitelist_lookup(std::string_view text);
std::optional<std::string> fi_spell_abbreviation(std::string_view text);
// One to three ASCII letters or Finnish and Swedish letters.
bool fi_is_short_letter_word(std::string_view text);

} // namespace tavro::normaliser::fi
