#pragma once
// The Arabic language: fifteen taggers (fourteen readers behind the sign
// modifier, then plain words), its preparation of native digits and its
// verbalisers. Reached through tn_normalize only.

#include "language.h"

namespace tavro::normaliser::ar {

const Language& ar_language();

// Native digits to ASCII and, between two digits, U+066B to '.' and U+066C
// to ','; none when the text holds no native digit or separator.
std::optional<CodePoints> ar_preprocess(std::span<const char32_t> chars);
std::optional<std::string> ar_verbalize_token(const FieldList& fields);
std::optional<std::string> ar_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::ar
