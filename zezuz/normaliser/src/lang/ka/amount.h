#pragma once
// Georgian measures: a number (whole, grouped, a range or a decimal) and a
// unit after it ("5 კმ", "2.5kg", "10-20 მ", "3 წელი").

#include "lang/ka/context.h"
#include "lang/ka/numeric.h"

#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ka {

// The unit's words in lookup order (time periods first when asked, then
// Georgian script lowered, then Latin script as written), with a case
// ending after a hyphen joined on; no word twice.
std::vector<std::string> ka_unit_words(std::string_view unit, bool with_time_units);

// "50₾/სთ": the text before "/" (and one space) and the per-unit word.
struct PerUnit {
    std::string_view stem;
    std::optional<std::string_view> word;
};
PerUnit ka_split_per_unit(std::string_view text);
// The money token texts of an amount: a currency before or after the
// number, a minor unit alone, or whole and minor units together.
std::vector<TokenReading> ka_money_candidates(std::string_view text);
// The token text with the ending joined onto its currency word.
std::string ka_currency_ending(std::string_view token, std::string_view ending);
// The money readings of a span that holds a digit and a currency
// character, and its money ranges when it holds a hyphen.
void ka_money_readings(std::string_view span, bool has_hyphen, const SpanPush& push);

// Every split of the span into a number and a known unit.
void ka_measure_readings(std::string_view span, const SpanPush& push);

} // namespace tavro::normaliser::ka
