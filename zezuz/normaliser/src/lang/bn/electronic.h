#pragma once
// Electronic addresses, written into the token as they stand: chemical
// formulas, e-mail and web addresses, file paths, IPv4 addresses, domain
// and file names. They are spoken character by character.

#include "lang/bn/readings.h"

#include <optional>
#include <string>

namespace tavro::normaliser::bn {

void bn_propose_electronic(std::string_view span, std::size_t end, ReadingSink& sink);

// The address read out: runs of Latin letters as written, or, with
// name_letters, each letter by its name; digits and signs by their words.
// None for a character without a word (and, with name_letters, for an
// empty text).
std::optional<std::string> bn_spell_electronic(std::string_view text, bool name_letters);

// Whether the text ends with a dot and a domain ending or a file name
// extension (a "/" after it allowed), as every domain and file name does.
bool bn_ends_with_address_ending(std::string_view text);

// Whether a character may stand in an electronic address.
bool bn_is_electronic_char(char32_t c);

} // namespace tavro::normaliser::bn
