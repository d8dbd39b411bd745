#pragma once
// Speaking Punjabi token text: plain words as written, and each class item
// with the connecting words its fields need.

#include "language.h"

#include <optional>
#include <string>

namespace tavro::normaliser::pa {

std::optional<std::string> pa_verbalize_token(const FieldList& fields);
std::optional<std::string> pa_verbalize_sentence(const Language& language, const TokenItems& items);
// Speaks an electronic text piece by piece; ASCII letters are spelled only
// when asked, otherwise kept together as written.
std::optional<std::string> pa_spell_text(std::string_view text, bool spell_letters);

} // namespace tavro::normaliser::pa
