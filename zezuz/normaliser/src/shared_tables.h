#pragma once
// Tables shared between stages and languages, each built on first use.

#include "text/word_table.h"

#include <vector>

namespace tavro::normaliser {

// Symbol and spoken name rows: "&" "and", "#" "hash", ... (23 rows).
const std::vector<TsvRow>& symbol_name_pairs();
// The detokenizer's 52 currency signs.
const std::vector<char32_t>& currency_sign_set();
// The detokenizer's letters (alphabetic scripts below U+10000).
const std::vector<char32_t>& alphabetic_char_set();
// True when the environment variable DEBUG_TAGS was set at first use.
bool debug_tags_enabled();

// Each user keeps its own copy: these make a fresh table for its static.
WordTable build_vulgar_fraction_table();
WordTable build_email_provider_table();
// Segments of the International Phonetic Alphabet (521 rows, spoken as
// written), for finding phonetic markup.
WordTable build_ipa_segment_table();

} // namespace tavro::normaliser
