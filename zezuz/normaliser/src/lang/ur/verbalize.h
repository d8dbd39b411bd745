#pragma once
// Spoken Urdu of one token, and of the tokens of a sentence.

#include "language.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ur {

std::optional<std::string> ur_verbalize_token(const FieldList& fields);
std::optional<std::string> ur_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::ur
