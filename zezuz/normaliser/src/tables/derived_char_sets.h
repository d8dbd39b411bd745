#pragma once
// Character sets that Arabic, Hindi and Urdu taggers test single characters
// against: which characters can start a unit symbol, end a known word, or
// occur in a date or time. Each is derived from the language's own word
// lists the first time it is needed.
//
// The lists belong to each language's code. The derivations take them as
// views (the lists live as long as the process); the build-once accessors
// below read them through the source slots in derived_char_sets.cpp, where
// each language puts its accessor when its code is written. Until then
// forcing that set is an internal fault.

#include "text/word_table.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser {

using CharHashSet = std::unordered_set<char32_t>;
using TextViews = std::vector<std::string_view>;

struct HindiWordEndSources {
    TextViews postpositions;     // hi_postposition_list, each with its leading space
    TextViews era_abbreviations; // the keys of hi_era_abbreviation_map
    TextViews month_names;       // hi_month_names
    TextViews digit_words;       // hi_digit_words
    TextViews tens_words;        // hi_tens_words
};

// Embedded Hindi texts of 'written<TAB>spoken' lines, except the suffix list
// (one suffix a line).
struct HindiFractionOrdinalSources {
    std::string_view fraction_text;           // hi_fraction_text
    std::string_view ordinal_text;            // hi_ordinal_text
    std::string_view ordinal_suffix_list;     // hi_ordinal_suffix_list
    std::string_view ordinal_suffix_variants; // hi_ordinal_suffix_variants
};

struct UrduWordSources {
    TextViews month_names;                 // ur_month_names
    TextViews era_forms;                   // the written forms of ur_era_table
    TextViews postpositions;               // ur_postposition_list
    TextViews year_words;                  // ur_year_words
    TextViews number_word_texts;           // ur_number_word_texts: 'number<TAB>word' lines
};

// "/" and the first character of every non-empty written form.
CharHashSet derive_ar_unit_start_chars(const WordTable& unit_table);
CharHashSet derive_hi_word_end_chars(const HindiWordEndSources& sources);
CharHashSet derive_hi_fraction_ordinal_end_chars(const HindiFractionOrdinalSources& sources);
CharHashSet derive_ur_word_end_chars(const UrduWordSources& sources);
CharHashSet derive_ur_date_chars(const UrduWordSources& sources);

// Built once on first use.
const CharHashSet& ar_unit_start_chars();
const CharHashSet& hi_word_end_chars();
const CharHashSet& hi_fraction_ordinal_end_chars();
const CharHashSet& ur_word_end_chars();
const CharHashSet& ur_date_chars();
// Needs no language list: separators, day halves and time-zone letters.
const CharHashSet& ur_time_chars();

} // namespace tavro::normaliser
