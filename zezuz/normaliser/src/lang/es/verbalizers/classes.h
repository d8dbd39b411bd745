#pragma once
// The verbalisers of the token classes, each given the fields inside its
// class; none for a shape it does not read.

#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::es {

// A day "un" or "veintiún" is said "primero" or "veintiuno".
std::string es_day_words(std::string_view day);

std::optional<std::string> es_verbalize_fraction(const FieldList& fields);
// The readings of a fraction in one gender, the preferred first; empty for
// fields of another shape.
std::vector<std::string> es_fraction_readings(const FieldList& fields, bool feminine);
// A denominator with "avo": "treinta y dos avo" → "treintaidosavo".
std::string es_avo_word(std::string_view text);
std::optional<std::string> es_verbalize_measure(const FieldList& fields);
std::optional<std::string> es_verbalize_money(const FieldList& fields);
std::optional<std::string> es_verbalize_date(const FieldList& fields);
std::optional<std::string> es_verbalize_time(const FieldList& fields);
std::optional<std::string> es_verbalize_ordinal(const FieldList& fields);
std::optional<std::string> es_verbalize_telephone(const FieldList& fields);
std::optional<std::string> es_verbalize_electronic(const FieldList& fields);

} // namespace tavro::normaliser::es
