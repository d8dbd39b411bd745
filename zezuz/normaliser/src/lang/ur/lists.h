#pragma once
// Urdu word lists that the core's derived character sets read as well as
// the Urdu readers: month names, era marks, postpositions after a year,
// year words and the number words of 1 to 99.

#include "tables/derived_char_sets.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::ur {

// "جنوری" … "دسمبر" in calendar order.
const std::vector<std::string>& ur_month_names();
// (written mark, spoken form), 16 rows: "ء" عیسوی, "ق م" قبل مسیح … "AH".
const std::vector<std::pair<std::string, std::string>>& ur_era_table();
// " میں", " کا" …: each with its leading space.
const std::vector<std::string>& ur_postposition_list();
// "سن", "سنہ", "سال".
const std::vector<std::string>& ur_year_words();
// The embedded 'number<TAB>word' texts of 1 to 9 and of 10 to 99.
std::array<std::string_view, 2> ur_number_word_texts();
// All of them as the derived character sets take them.
UrduWordSources ur_word_sources();

} // namespace tavro::normaliser::ur
