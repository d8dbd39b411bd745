#pragma once
// Georgian number readings of a span's text: the shape tests that let the
// tagger propose without words, case endings after a hyphen, the cardinal
// token texts (plain, negative, ranges, endings, decades, comma lists,
// colon pairs), decimal fields, Roman numerals and ordinal markers.

#include "lang/common/every_code_point.h"
#include "lang/ka/graph_utils.h"
#include "text/utf8.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ka {

struct StemAndEnding {
    std::string_view stem;
    std::optional<std::string_view> ending;
};

struct TokenReading {
    std::string text; // token text
    double cost = 0;
};


// A Georgian letter, Mkhedruli or Mtavruli.
inline bool ka_is_georgian_script(char32_t c) { return (c >= 0x10D0 && c <= 0x10FA) || (c >= 0x1C90 && c <= 0x1CBA); }
// An ASCII or Georgian letter.
inline bool ka_is_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || ka_is_georgian_script(c); }

// The length in bytes of the hyphen ("-", U+2013, U+2014, U+058A) that
// starts at byte i, or 0.
std::size_t ka_hyphen_at(std::string_view text, std::size_t i);
// The text after a leading "-" or U+2212, and whether there was one.
std::string_view ka_strip_minus(std::string_view text, bool& negative);
// 5-ში: stem 5, ending ში (1 to 12 Georgian letters after the last hyphen).
StemAndEnding ka_split_hyphen_suffix(std::string_view text);
bool ka_is_number_like(std::string_view text, bool allow_georgian);
// Plain (cost 0) or grouped (cost 0.01) digits, at most fifteen.
std::optional<double> ka_is_grouped_integer(std::string_view text);
std::optional<double> ka_is_decimal_number(std::string_view text);
// 5-10: "ხუთიდან ათამდე".
std::optional<NumberReading> ka_range_words(std::string_view text);
std::vector<TokenReading> ka_cardinal_candidates(std::string_view text);
// The fields of a decimal token (without its class).
std::optional<TokenReading> ka_decimal_fields(std::string_view text);
// The ordinal token of 5-ე, 1-ლი, 5-ე-ში, 1-ლს. A second reading of
// 1995-ე with "ერთი" before the thousand would tie with the first in
// weight and rank, and the lattice keeps the first, so it is not offered.
std::vector<std::string> ka_ordinal_candidates(std::string_view text);
// The fraction tokens of 3/4, 1 1/2, 2½, -¾ and 3/4-ში with their costs.
std::vector<TokenReading> ka_fraction_candidates(std::string_view text);
// I to C in standard form.
std::optional<std::uint32_t> ka_roman_value(std::string_view text);
// 1-ლი → 1, 5-ე → 5.
std::string_view ka_strip_ordinal_marker(std::string_view text);

} // namespace tavro::normaliser::ka
