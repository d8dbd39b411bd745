#pragma once
// The Kannada token verbaliser: the readers write the number words into
// the fields, so this checks each class's fields, adds the joining words
// ("ಋಣ", "ದಶಮಾಂಶ", "ಗಂಟೆ", "ರಲ್ಲಿ" ...) and puts the parts in order.

#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::kn {

std::optional<std::string> kn_verbalize_token(const FieldList& fields);

// Electronic addresses and paths, spelled out: letters as written, digits
// and signs by their Kannada words.
std::optional<std::string> kn_spell_text(std::string_view text);
std::optional<std::string> kn_verbalize_electronic(const FieldList& fields);

} // namespace tavro::normaliser::kn
