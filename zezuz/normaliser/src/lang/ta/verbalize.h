#pragma once
// The Tamil token verbaliser: the taggers wrote spoken words into the
// fields; these order and join them and add a few fixed words.

#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ta {

std::optional<std::string> ta_verbalize_token(const FieldList& fields);

std::optional<std::string> ta_verbalize_cardinal(const FieldList& fields);
std::optional<std::string> ta_verbalize_decimal(const FieldList& fields);
std::optional<std::string> ta_verbalize_fraction(const FieldList& fields);
std::optional<std::string> ta_verbalize_measure(const FieldList& fields);
std::optional<std::string> ta_verbalize_money(const FieldList& fields);
std::optional<std::string> ta_verbalize_date(const FieldList& fields);
std::optional<std::string> ta_verbalize_time(const FieldList& fields);
std::optional<std::string> ta_verbalize_telephone(const FieldList& fields);
std::optional<std::string> ta_verbalize_electronic(const FieldList& fields);
std::optional<std::string> ta_verbalize_roman(const FieldList& fields);

std::string ta_denominator_locative(std::string_view word);
// The read-out of an address text: letters as runs or by name, signs and
// digits by their Tamil names; none for a character without one.
std::optional<std::string> ta_spell_text(std::string_view text, bool letters_by_name);

} // namespace tavro::normaliser::ta
