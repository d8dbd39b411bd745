#pragma once
// The Hungarian word tables, each a .tsv file in tables/, read once on first
// use.

#include "lang/common/code_points.h"
#include "text/word_table.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::hu {

using Rows = std::vector<TsvRow>;

// Value, units word, hundreds prefix, exact tens, tens prefix (0..9).
const Rows& number_word_rows();
// Group index, group word (1..7).
const Rows& scale_word_rows();
const Rows& stem_contraction_rows();
const Rows& case_suffix_rows();
const Rows& ordinal_ending_rows();
const Rows& ordinal_exception_rows();
const Rows& ending_paradigm_rows();
const Rows& plural_paradigm_rows();
const Rows& word_paradigm_rows();
const Rows& unit_rows();
const Rows& whitelist_plain_rows();
const Rows& whitelist_inflected_rows();
const Rows& whitelist_place_rows();
const Rows& roman_ruler_rows();
const Rows& roman_noun_rows();
const Rows& roman_foreign_name_rows();
const Rows& roman_context_word_rows();
const Rows& currency_rows();
const Rows& currency_minor_rows();
const Rows& money_per_unit_rows();
const Rows& quantity_word_rows();
const Rows& precision_word_rows();
const Rows& time_zone_rows();
const Rows& month_rows();
const Rows& known_top_level_domain_rows();
// The electronic verbaliser's tables.
const WordTable& symbol_names();
const WordTable& domain_endings();
const WordTable& domain_words();
const Rows& area_code_rows();
const Rows& country_code_rows();
const Rows& service_number_rows();
const Rows& day_word_rows();
const Rows& day_case_ending_rows();

// Whether a row list holds a row whose first column is text.
bool has_row(const Rows& rows, std::string_view text);

// "éVA" → "Éva": the first letter upper-cased, the rest lower-cased, for
// the ASCII letters and the Hungarian accented ones only.
std::string map_first_letter(std::string_view word);

// The lower-case form of an ASCII or Hungarian accented letter; any other
// character as it is.
char32_t hu_lower(char32_t c);
// The capital of an ASCII or Hungarian accented letter; any other character
// as it is.
char32_t hu_upper(char32_t c);

// Whether the text at pos opens its sentence with a capital ("Kb. 5 km",
// "Március 15-én"): nothing but blanks and opening quotes or brackets after
// the text's start or a "." "!" "?" or "…".
bool opens_sentence_capitalised(std::span<const char32_t> chars, std::size_t pos);

// The text with its first letter a capital ("körülbelül" → "Körülbelül").
std::string with_capital(std::string_view text);

// The characters from..to of a text as UTF-8, as written.
std::string written(std::span<const char32_t> chars, std::size_t from, std::size_t to);

// A word table from (written, spoken) pairs where the first pair of a written
// form decides.
WordTable first_wins_table(const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace tavro::normaliser::hu
