#pragma once
// Speaks one Malayalam token: the taggers wrote the words, so the class
// verbalisers check the fields, put them in spoken order and add the few
// connecting words; electronic addresses are spelled here.

#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ml {

std::optional<std::string> ml_verbalize_fields(const FieldList& fields);

} // namespace tavro::normaliser::ml
