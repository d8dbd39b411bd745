#include "lang/te/tables.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/te/embedded_tables.h"
#include "text/utf8.h"

namespace tavro::normaliser::te {
namespace {

TePairs pairs_of(std::string_view text)
{
    TePairs pairs;
    for (TsvRow& row : read_tsv_rows(text, TsvOptions{.columns = 2}))
        pairs.push_back({std::move(row.at(0)), std::move(row.at(1))});
    return pairs;
}

// A later row with the same written form replaces the earlier one.
TeMap map_of(std::string_view text)
{
    TeMap map;
    for (TePair& pair : pairs_of(text))
        map.insert_or_assign(std::move(pair.written), std::move(pair.spoken));
    return map;
}

} // namespace

TeCharIndex te_index_by_first_char(const TePairs& pairs)
{
    TeCharIndex index;
    for (const TePair& pair : pairs) {
        if (pair.written.empty())
            continue;
        std::size_t length = 0;
        index[decode_at(pair.written, 0, length)].push_back(&pair);
    }
    return index;
}

TeCharIndex te_index_by_last_char(const TePairs& pairs)
{
    TeCharIndex index;
    for (const TePair& pair : pairs)
        if (!pair.written.empty())
            index[last_code_point(pair.written)].push_back(&pair);
    return index;
}

const std::vector<const TePair*>* te_index_bucket(const TeCharIndex& index, char32_t c)
{
    const auto found = index.find(c);
    return found == index.end() ? nullptr : &found->second;
}

const TePairs& te_units_singular()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::units_singular_tsv()); });
    return table.get();
}
const TePairs& te_units_plural()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::units_plural_tsv()); });
    return table.get();
}
const TePairs& te_rate_units_singular()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::rate_units_singular_tsv()); });
    return table.get();
}
const TePairs& te_rate_units_plural()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::rate_units_plural_tsv()); });
    return table.get();
}
const TeMap& te_rate_unit_per_words()
{
    static const BuiltOnce<TeMap> table([] { return map_of(tables::rate_unit_per_words_tsv()); });
    return table.get();
}
const TePairs& te_currency_plural()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::currency_plural_tsv()); });
    return table.get();
}
const TeMap& te_currency_singular()
{
    static const BuiltOnce<TeMap> table([] { return map_of(tables::currency_singular_tsv()); });
    return table.get();
}
const TeMap& te_currency_minor()
{
    static const BuiltOnce<TeMap> table([] { return map_of(tables::currency_minor_tsv()); });
    return table.get();
}
const TePairs& te_month_numbers()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::month_numbers_tsv()); });
    return table.get();
}
const TePairs& te_month_names()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::month_names_tsv()); });
    return table.get();
}
const TePairs& te_eras()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::eras_tsv()); });
    return table.get();
}
const TePairs& te_time_zones()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::time_zones_tsv()); });
    return table.get();
}
const TePairs& te_separator_kinds()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::separator_kinds_tsv()); });
    return table.get();
}
const TePairs& te_latin_letter_names()
{
    static const BuiltOnce<TePairs> table([] { return pairs_of(tables::latin_letter_names_tsv()); });
    return table.get();
}
const TeMap& te_roman_cardinals()
{
    static const BuiltOnce<TeMap> table([] { return map_of(tables::roman_cardinals_tsv()); });
    return table.get();
}
const TeMap& te_roman_ordinals()
{
    static const BuiltOnce<TeMap> table([] { return map_of(tables::roman_ordinals_tsv()); });
    return table.get();
}
const TeMap& whitelist_map()
{
    static const BuiltOnce<TeMap> table([] { return map_of(tables::whitelist_tsv()); });
    return table.get();
}

} // namespace tavro::normaliser::te
