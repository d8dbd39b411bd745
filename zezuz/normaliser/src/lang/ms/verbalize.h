#pragma once
// Malay token and sentence verbalisers: the fields already hold words, so
// these put them in order with the joining words, and speak electronic
// addresses character by character.

#include "language.h"
#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ms {

// cardinal, ordinal, decimal or fraction fields; none when they do not fit.
std::optional<std::string> ms_verbalize_number_class(std::string_view class_name, const FieldList& fields);

enum class ElectronicPart { protocol, user, domain };
// One part of an address: symbols by name, known domain endings as words,
// digits by name; a protocol letter by letter, other letter runs whole.
std::string ms_speak_electronic_part(std::string_view text, ElectronicPart part);

std::optional<std::string> ms_verbalize_token(const FieldList& fields);
std::optional<std::string> ms_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::ms
