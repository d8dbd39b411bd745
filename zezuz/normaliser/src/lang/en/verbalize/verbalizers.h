#pragma once
// The English token verbalisers: each takes the children of one class field
// in one fixed order and answers none when they do not fit, so the shared
// sentence verbaliser can try other arrangements.

#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::en {

// The whole token: a repaired quantity first, then the class dispatch.
std::optional<std::string> en_verbalize_token_repaired(const FieldList& fields);
std::optional<FieldList> en_split_fraction_quantity(const FieldList& fields);
bool en_has_embedded_quantity(const TokenField& field);
std::optional<std::string> en_verbalize_token(const FieldList& fields);

std::optional<std::string> en_verbalize_decimal(const FieldList& fields);
std::optional<std::string> en_verbalize_fraction(const FieldList& fields);
std::optional<std::string> en_verbalize_ordinal(const FieldList& fields);
std::optional<std::string> en_verbalize_measure(const FieldList& fields);
std::optional<std::string> en_verbalize_money(const FieldList& fields);
std::optional<std::string> en_decimal_words(FieldCursor& cursor);
std::optional<std::string> en_fraction_words(FieldCursor& cursor);
std::optional<std::string> en_money_words(const FieldList& fields);

std::optional<std::string> en_verbalize_electronic(const FieldList& fields);
std::optional<std::string> en_spell_electronic(std::u32string_view chars);
struct SegmentedText {
    std::string text;
    int score;
};
std::optional<SegmentedText> en_segment_electronic(std::u32string_view chars);
std::optional<std::string> en_domain_text(std::u32string_view domain);

std::optional<std::string> en_verbalize_date(const FieldList& fields);
std::optional<std::string> en_verbalize_time(const FieldList& fields);
std::optional<std::string> en_verbalize_telephone(const FieldList& fields);
std::optional<std::string> en_trim_end(std::string_view text);

} // namespace tavro::normaliser::en
