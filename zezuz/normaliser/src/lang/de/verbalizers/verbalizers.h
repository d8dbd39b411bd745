#pragma once
// The German class verbalisers: each speaks the children of one class field
// and returns the text with a cost (used only when several fractions are
// spoken together), or nothing when the token has another shape.

#include "tag/fields.h"
#include "tag/token_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::de {

struct DeSpoken {
    std::string text;
    std::int64_t cost = 0;
};

using DeVerbalizer = std::optional<DeSpoken> (*)(const FieldList& children);

std::optional<DeSpoken> de_verbalize_cardinal(const FieldList& children);
std::optional<DeSpoken> de_verbalize_ordinal(const FieldList& children);
std::optional<DeSpoken> de_verbalize_decimal(const FieldList& children);
std::optional<DeSpoken> de_verbalize_fraction(const FieldList& children);
std::optional<DeSpoken> de_verbalize_date(const FieldList& children);
std::optional<DeSpoken> de_verbalize_time(const FieldList& children);
std::optional<DeSpoken> de_verbalize_money(const FieldList& children);
std::optional<DeSpoken> de_verbalize_telephone(const FieldList& children);
std::optional<DeSpoken> de_verbalize_electronic(const FieldList& children);
std::optional<DeSpoken> de_verbalize_measure(const FieldList& children);

// Cardinal words with their last number word turned into an ordinal stem
// ("drei" → "drit"); none when no ending matches.
std::optional<std::string> de_ordinal_stem(std::string_view words);
// "drei viertel", "ein halb", "drei halbe".
std::string de_fraction_words(std::string_view numerator, std::string_view denominator);

// The class dispatch of one token's fields, and the same with no-break
// spaces spoken as spaces.
std::optional<DeSpoken> de_verbalize_fields(const FieldList& fields);
std::optional<std::string> de_verbalize_token(const FieldList& fields);

// True when only preserve_order flags are left.
bool de_only_flags_left(FieldCursor& cursor);

} // namespace tavro::normaliser::de
