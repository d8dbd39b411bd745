#pragma once
// Speaking the Russian tokens: the class writers already put inflected
// words into the fields, so the verbalisers mostly select and join them;
// only money puts its amounts and currency nouns together here.

#include "lang/ru/units.h"
#include "language.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ru {

std::optional<std::string> ru_verbalize_token(const FieldList& fields);
std::optional<std::string> ru_verbalize_sentence(const Language& language, const TokenItems& items);

// An amount's words with the currency noun they agree with; a form marker
// (U+E031 to U+E034) at their end names the agreement form and is dropped.
std::string ru_amount_with_noun(std::string_view words, const UnitEntry& unit);
std::optional<std::string> ru_verbalize_money(std::optional<std::string_view> negative, std::string_view currency,
                                              std::string_view integer_part,
                                              std::optional<std::string_view> fractional_part,
                                              std::optional<std::string_view> extra_words);

} // namespace tavro::normaliser::ru
