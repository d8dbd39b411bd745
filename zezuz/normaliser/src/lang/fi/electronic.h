#pragma once
// Finnish electronic addresses and dotted numbers: web and mail addresses
// spelled character by character, IP-style and version numbers, and two
// names joined by a full stop.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::fi {

std::optional<std::string> fi_spell_electronic(std::string_view text);
// ASCII letters as written, digits and the address signs as words.
std::optional<std::string> fi_spell_address_chars(std::string_view text);
// Parts of at most four digits apart by ".", at least `least` of them.
std::optional<std::string> fi_spell_dotted_numbers(std::string_view text, std::size_t least);
// Whether the text holds a character a mail address may not hold before
// its last full stop.
bool fi_has_non_address_char(std::string_view text);

} // namespace tavro::normaliser::fi
