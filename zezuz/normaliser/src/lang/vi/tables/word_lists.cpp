/*
 * Parses each embedded list text into rows on first use and returns the same rows on each later
 * call. All accessors go through one template, where the text function and an instance number
 * together select the static that holds the rows. Callers get const references, and the indexes
 * keep pointers to single rows, so a list must not be rebuilt or changed once parsed.
 */
#include "lang/vi/tables/word_lists.h"

#include "built_once.h"
#include "lang/vi/embedded_tables.h"

#include <string_view>

namespace tavro::normaliser::vi {

namespace {

// One parsed instance of a list text; Instance tells apart the taggers'
// and the verbalisers' copies of the same text.
template <std::string_view (*Text)(), int Instance = 0>
const ViRows& lists_parsed()
{
    // Each pair of Text and Instance makes a separate function with a static of its own. Two
    // accessors naming the same pair would share one vector.
    static const BuiltOnce<ViRows> rows([] { return load_tsv_pairs(Text()); });
    return rows.get();
}

// Only has to differ from the default 0; with 0 the verbaliser accessors would return the taggers'
// rows.
constexpr int lists_verbalizer_copy = 1;

} // namespace

const ViRows& vi_day_words() { return lists_parsed<tables::day_words_tsv>(); }
const ViRows& vi_month_words() { return lists_parsed<tables::month_words_tsv>(); }
const ViRows& vi_era_words() { return lists_parsed<tables::era_words_tsv>(); }
const ViRows& vi_si_prefixes() { return lists_parsed<tables::si_prefixes_tsv>(); }
const ViRows& vi_base_units() { return lists_parsed<tables::base_units_tsv>(); }
const ViRows& vi_extra_units() { return lists_parsed<tables::extra_units_tsv>(); }
const ViRows& vi_short_si_prefixes() { return lists_parsed<tables::short_si_prefixes_tsv>(); }
const ViRows& vi_short_units() { return lists_parsed<tables::short_units_tsv>(); }
const ViRows& vi_per_unit_words() { return lists_parsed<tables::per_unit_words_tsv>(); }
const ViRows& vi_magnitude_abbreviations() { return lists_parsed<tables::magnitude_abbreviations_tsv>(); }
const ViRows& vi_currency_words() { return lists_parsed<tables::currency_words_tsv>(); }
const ViRows& vi_minor_currency_words() { return lists_parsed<tables::minor_currency_words_tsv>(); }
const ViRows& vi_domain_endings() { return lists_parsed<tables::domain_endings_tsv>(); }
const ViRows& vi_address_symbol_words() { return lists_parsed<tables::address_symbol_words_tsv>(); }
const ViRows& vi_address_prefix_words() { return lists_parsed<tables::address_prefix_words_tsv>(); }
const ViRows& vi_roman_context_words() { return lists_parsed<tables::roman_context_words_tsv>(); }
const ViRows& vi_time_suffix_words() { return lists_parsed<tables::time_suffix_words_tsv>(); }
const ViRows& vi_whitelist_words() { return lists_parsed<tables::whitelist_words_tsv>(); }
const ViRows& vi_country_code_words() { return lists_parsed<tables::country_code_words_tsv>(); }

// These rows have other addresses than those of vi_domain_endings, so compare rows of the two by
// content, not by pointer.
const ViRows& vi_verbalizer_domain_endings()
{
    return lists_parsed<tables::domain_endings_tsv, lists_verbalizer_copy>();
}
const ViRows& vi_verbalizer_per_unit_words()
{
    return lists_parsed<tables::per_unit_words_tsv, lists_verbalizer_copy>();
}
const ViRows& vi_verbalizer_short_si_prefixes()
{
    return lists_parsed<tables::short_si_prefixes_tsv, lists_verbalizer_copy>();
}
const ViRows& vi_verbalizer_short_units()
{
    return lists_parsed<tables::short_units_tsv, lists_verbalizer_copy>();
}
// vi_time_suffix_table points into the other instance, so the rows it finds are not elements of
// this list.
const ViRows& vi_verbalizer_time_suffix_words()
{
    return lists_parsed<tables::time_suffix_words_tsv, lists_verbalizer_copy>();
}

} // namespace tavro::normaliser::vi
