/*
 * Hands out the Russian word tables as parsed rows and answers small lookups over them. Each table
 * accessor passes its embedded text function to one shared template, which parses the text on the
 * first call and returns the same rows by reference from then on. The lookups scan rows in table
 * order, so the first row that fits wins. Letter names are the exception: they are copied once
 * from their table into an array indexed by character code. Pointers and views returned by the
 * lookups refer to the stored rows, not to the caller's text.
 */
#include "lang/ru/tables.h"

#include "built_once.h"
#include "lang/ru/chars.h"
#include "lang/ru/embedded_tables.h"

#include <array>

namespace tavro::normaliser::ru {
namespace {

// The text function is a template argument so that each table gets its own instantiation and with
// it its own static rows. Passed as an ordinary argument, all tables would share one static and
// the first table loaded would answer for every accessor.
template <std::string_view (*Text)()>
const Rows& rows_of()
{
    static const BuiltOnce<Rows> rows([] { return load_tsv_pairs(Text()); });
    return rows.get();
}

} // namespace

const Rows& ru_latin_letter_rows() { return rows_of<tables::latin_letters_tsv>(); }
const Rows& ru_email_domain_words() { return rows_of<tables::email_domain_words_tsv>(); }
const Rows& ru_symbol_names() { return rows_of<tables::symbol_names_tsv>(); }
const Rows& ru_top_level_domains() { return rows_of<tables::top_level_domains_tsv>(); }
const Rows& ru_whitelist_rows() { return rows_of<tables::whitelist_tsv>(); }
const Rows& ru_month_words() { return rows_of<tables::month_words_tsv>(); }
const Rows& ru_year_words() { return rows_of<tables::year_words_tsv>(); }
const Rows& ru_era_words() { return rows_of<tables::era_words_tsv>(); }
const Rows& ru_roman_words_before() { return rows_of<tables::roman_words_before_tsv>(); }
const Rows& ru_roman_words_after() { return rows_of<tables::roman_words_after_tsv>(); }
const Rows& ru_roman_ruler_names() { return rows_of<tables::roman_ruler_names_tsv>(); }
const Rows& ru_rate_units() { return rows_of<tables::rate_units_tsv>(); }
const Rows& ru_approx_prefixes() { return rows_of<tables::approx_prefixes_tsv>(); }
const Rows& ru_url_separators() { return rows_of<tables::url_separators_tsv>(); }
const Rows& ru_bare_domain_endings() { return rows_of<tables::bare_domain_endings_tsv>(); }
const Rows& ru_power_base_names() { return rows_of<tables::power_base_names_tsv>(); }
const Rows& ru_number_words() { return rows_of<tables::number_words_tsv>(); }
const Rows& ru_ordinal_stems() { return rows_of<tables::ordinal_stems_tsv>(); }
const Rows& ru_ordinal_endings() { return rows_of<tables::ordinal_endings_tsv>(); }
const Rows& ru_written_ordinal_endings() { return rows_of<tables::written_ordinal_endings_tsv>(); }
const Rows& ru_vulgar_fractions() { return rows_of<tables::vulgar_fractions_tsv>(); }
const Rows& ru_decimal_denominators() { return rows_of<tables::decimal_denominators_tsv>(); }
const Rows& ru_quantity_words() { return rows_of<tables::quantity_words_tsv>(); }
const Rows& ru_scale_letters() { return rows_of<tables::scale_letters_tsv>(); }
const Rows& ru_units_rows() { return rows_of<tables::units_tsv>(); }
const Rows& ru_currencies_rows() { return rows_of<tables::currencies_tsv>(); }
const Rows& ru_minor_units_rows() { return rows_of<tables::minor_units_tsv>(); }
const Rows& ru_minor_units_by_major_rows() { return rows_of<tables::minor_units_by_major_tsv>(); }
const Rows& ru_scale_words_rows() { return rows_of<tables::scale_words_tsv>(); }

// A row with one field speaks as it is written. The row must have at least one field, since
// front() of an empty vector is undefined.
std::string_view ru_row_spoken(const TsvRow& row)
{
    return row.size() >= 2 ? std::string_view(row[1]) : std::string_view(row.front());
}

const TsvRow* ru_find_row(const Rows& rows, std::string_view text)
{
    for (const TsvRow& row : rows)
        if (!row.empty() && row.front() == text)
            return &row;
    return nullptr;
}

std::optional<std::string_view> ru_first_letter_name(char32_t c)
{
    using Names = std::array<std::string_view, 128>;
    static const BuiltOnce<Names> names([] {
        Names first{};
        for (const TsvRow& row : ru_latin_letter_rows()) {
            const char32_t letter = first_code_point(row.front());
            // A slot is filled once, so the first row for a letter gives its name. The size test
            // keeps a longer key from claiming the slot of its first letter, and the bound keeps
            // the index inside the array.
            if (row.size() >= 2 && letter < 128 && row.front().size() == 1 && first[letter].empty())
                first[letter] = row[1];
        }
        return first;
    });
    const char32_t lower = ascii_lower(c);
    if (lower >= 128 || names.get()[lower].empty())
        return std::nullopt;
    return names.get()[lower];
}

bool ru_is_listed_letter(char32_t c)
{
    return ru_first_letter_name(c).has_value();
}

bool ru_is_approx_prefix(std::string_view text)
{
    return ru_find_row(ru_approx_prefixes(), text) != nullptr;
}

// The word must be followed at once by a space, so "около 5" gives "около" while "около" alone
// gives none. The size comparison comes first because it makes the byte after the word readable.
std::optional<std::string_view> ru_approx_prefix_at(std::string_view text)
{
    for (const TsvRow& row : ru_approx_prefixes()) {
        const std::string& word = row.front();
        if (text.size() > word.size() && text.starts_with(word) && text[word.size()] == ' ')
            return std::string_view(word);
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::ru
