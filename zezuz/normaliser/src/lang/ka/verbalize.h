#pragma once
// The Georgian token verbaliser: the taggers write the spoken words into
// the fields, so this puts them together in the order it accepts with the
// few Georgian joining words.

#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ka {

std::optional<std::string> ka_verbalize_token(const FieldList& fields);

} // namespace tavro::normaliser::ka
