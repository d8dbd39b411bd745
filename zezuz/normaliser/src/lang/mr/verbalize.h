#pragma once
// Speaking Marathi token text: the readers put the spoken words into the
// fields already, so verbalising joins them with the words "दशांश",
// "वाजून", "मिनिटे", "ते" and the like, and checks each token's form.

#include "language.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::mr {

std::optional<std::string> mr_verbalize_token(const FieldList& fields);
std::optional<std::string> mr_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::mr
