#pragma once
// What the span proposer and the verbaliser ask of the money reader.

#include "lang/te/tables.h"

#include <string_view>

namespace tavro::normaliser::te {

bool te_money_char_test(char32_t c);
// Whether a currency key begins inside the leading run of amount
// characters of text.
bool te_currency_word_scan(std::string_view text);
// Currency keys listed under their first code point.
const TeCharIndex& te_currency_by_first_char();
// Whether a text is a spoken major-currency name.
bool te_is_currency_name(std::string_view text);

} // namespace tavro::normaliser::te
