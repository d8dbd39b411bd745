#pragma once
// The Korean token verbaliser: the readers wrote spoken words into the
// fields already, so each class only checks the shape of its fields and
// arranges them, adding the few connecting words.

#include "tag/token_text.h"

#include <string>

namespace tavro::normaliser::ko {

// Appends the words of one token to out; on failure out is left as it was.
bool ko_verbalize_fields(const FieldList& fields, std::string& out);

bool ko_verbalize_cardinal(const FieldList& fields, std::string& out);
bool ko_verbalize_decimal(const FieldList& fields, std::string& out);
bool ko_verbalize_fraction(const FieldList& fields, std::string& out);
bool ko_verbalize_measure(const FieldList& fields, std::string& out);
bool ko_verbalize_money(const FieldList& fields, std::string& out);
bool ko_verbalize_date(const FieldList& fields, std::string& out);
bool ko_verbalize_time(const FieldList& fields, std::string& out);
bool ko_verbalize_telephone(const FieldList& fields, std::string& out);
bool ko_verbalize_electronic(const FieldList& fields, std::string& out);

} // namespace tavro::normaliser::ko
