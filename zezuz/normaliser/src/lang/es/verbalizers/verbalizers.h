#pragma once
// The Spanish token verbaliser: the taggers write spoken words into the
// fields, so the verbalisers choose the order, add the joining words and
// make number words feminine or full ("uno") where the noun asks.

#include "lang/common/verbalizers.h"
#include "lang/es/number_forms.h"
#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::es {

std::optional<std::string> es_verbalize_token(const FieldList& fields);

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

} // namespace tavro::normaliser::es
