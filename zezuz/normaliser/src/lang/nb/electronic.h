#pragma once
// Norwegian readings of web and e-mail addresses, known domains, dotted
// numbers and versions, powers and codes of letters and digits.

#include "lang/nb/reading.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nb {

// Letters as written, each digit's word between spaces, and the words of the
// symbols in `allowed`; none for any other character or an empty text.
std::optional<std::string> nb_spell_url_part(std::string_view text, std::string_view allowed);
Readings nb_electronic_readings(std::string_view text);

} // namespace tavro::normaliser::nb
