#pragma once
// The Spanish token verbaliser: the taggers write spoken words into the
// fields, so the verbalisers choose the order, add the joining words and
// make number words feminine or full ("uno") where the noun asks.

#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::es {

std::optional<std::string> es_verbalize_token(const FieldList& fields);

// The feminine form of a spelled cardinal that ends the text: "doscientos"
// .. "novecientos" become "-as" unless a scale word larger than "mil"
// follows them, and a final "un", "ún" or "uno" becomes "una".
std::string es_feminine(std::string_view text);
// The same where more words may follow the number: a final "un", "ún" or
// "uno" before a space, a double quote or the end becomes "una".
std::string es_feminine_words(std::string_view text);
// Every "un" or "ún" that ends the text or stands before a double quote
// becomes "uno" ("veintiún" → "veintiuno").
std::string es_full_uno(std::string_view text);

struct EsDecimal {
    bool negative = false;
    std::string_view integer_part;
    std::optional<std::string_view> fractional_part;
    std::optional<std::string_view> quantity;
};

// negative?, integer_part, then fractional_part (and quantity) or quantity,
// read from the cursor; none for any other shape.
std::optional<EsDecimal> es_read_decimal(FieldCursor& cursor);
std::string es_decimal_words(const EsDecimal& d);
std::optional<std::string> es_decimal_words_fem(const EsDecimal& d);

// An optional "negative" field that must say "true"; none for another value.
std::optional<bool> es_read_negative(FieldCursor& cursor);

} // namespace tavro::normaliser::es
