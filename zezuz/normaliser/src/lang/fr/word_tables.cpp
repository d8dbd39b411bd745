/*
 * Gives access to the French word tables and to a few lookups derived from them. The simple
 * getters parse an embedded table; the others are built from another getter's result, such as
 * month slots from month names, or first characters from the abbreviations, which come from the
 * abbreviation pairs. The derived values live in local statics, so references to them stay valid
 * while the program runs; a builder must not end up calling its own getter.
 */
#include "lang/fr/word_tables.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/embedded_table.h"
#include "lang/fr/embedded_tables.h"
#include "text/utf8.h"

#include <charconv>

namespace tavro::normaliser::fr {
namespace {

// Reads a decimal key below 13: "+3" and "03" give 3, "13" and "3a" nothing. Zero passes, so the
// caller has to drop it.
std::optional<std::uint32_t> month_number(std::string_view key)
{
    // std::from_chars does not accept a plus sign, so it is taken off first.
    if (key.starts_with('+'))
        key.remove_prefix(1);
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (error != std::errc() || end != key.data() + key.size() || key.empty() || n >= 13)
        return std::nullopt;
    return n;
}

} // namespace

const WordTable& fr_scale_words()
{
    return embedded_word_table<tables::scale_words_tsv>();
}

const WordTable& fr_month_names()
{
    return embedded_word_table<tables::month_names_tsv>();
}

const std::array<std::optional<std::string>, 13>& fr_month_by_number()
{
    using Slots = std::array<std::optional<std::string>, 13>;
    static const BuiltOnce<Slots> slots(+[] {
        Slots out;
        // The first row for a number keeps the slot; a later "01" does not replace "1".
        for (const WordTableEntry& row : fr_month_names().entries)
            if (const auto n = month_number(row.written); n && *n > 0 && !out[*n])
                out[*n] = row.spoken;
        return out;
    });
    return slots.get();
}

const std::vector<std::u32string>& fr_month_name_chars()
{
    static const BuiltOnce<std::vector<std::u32string>> names(+[] {
        std::vector<std::u32string> out;
        for (const WordTableEntry& row : fr_month_names().entries) {
            std::u32string name = code_point_string(row.spoken);
            // Trailing blanks are dropped from the name but the row stays, even if the name ends
            // up empty, so positions match the month rows.
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
                name.pop_back();
            out.push_back(std::move(name));
        }
        return out;
    });
    return names.get();
}

const WordTable& fr_decade_names()
{
    return embedded_word_table<tables::decade_names_tsv>();
}

const WordTable& fr_ordinal_suffixes()
{
    return embedded_word_table<tables::ordinal_suffixes_tsv>();
}

const std::vector<TsvRow>& fr_abbreviation_pairs()
{
    return embedded_table<load_tsv_pairs, tables::abbreviations_tsv>();
}

const WordTable& fr_abbreviations()
{
    static const BuiltOnce<WordTable> table(+[] {
        std::vector<WordTableEntry> entries;
        for (const TsvRow& row : fr_abbreviation_pairs())
            if (row.size() >= 2)
                entries.push_back({row[0], row[1], 0});
        return word_table_build(std::move(entries));
    });
    return table.get();
}

const std::vector<char32_t>& fr_abbreviation_first_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out;
        // An empty key has no first character to read. Characters repeat when keys share one.
        for (const WordTableEntry& row : fr_abbreviations().entries)
            if (!row.written.empty())
                out.push_back(to_code_points(row.written).front());
        return out;
    });
    return chars.get();
}

const WordTable& fr_ordinal_irregulars()
{
    return embedded_word_table<tables::ordinal_irregulars_tsv>();
}

const WordTable& fr_fraction_denominators()
{
    return embedded_word_table<tables::fraction_denominators_tsv>();
}

} // namespace tavro::normaliser::fr
