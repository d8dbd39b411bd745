/*
 * Hands out the Swedish word tables as shared objects that are built once. Many are a direct load
 * of embedded text; the others are derived from these, as names that are their own keys, currency
 * plurals, sets of first characters, or rows grouped by first character. A derived table calls the
 * accessors of its sources while it is being built, so the first call may build a whole chain of
 * tables. Those dependencies must never form a circle.
 */
#include "lang/sv/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/sv/embedded_tables.h"
#include "lang/sv/number_words.h"
#include "lang/sv/text_chars.h"
#include "text/table_index.h"
#include "lang/common/spaces.h"

#include <algorithm>

namespace tavro::normaliser::sv {
namespace {

using TableText = std::string_view (*)();

// Each table text makes its own instance of this template with its own static, so the Roman
// context words and the regnal names never share a map.
template <TableText text>
const SvRowsByFirstChar& rows_by_first_char()
{
    static const BuiltOnce<SvRowsByFirstChar> rows(+[] {
        SvRowsByFirstChar by_first;
        for (const WordTableEntry& entry : load_tsv_table(text()).entries) {
            CodePoints written = to_code_points(entry.written);
            // A row with an empty key has no first character to file it under and is skipped. The
            // first character is read before the move, since the object of a member call is
            // evaluated before its arguments.
            if (!written.empty())
                by_first[written.front()].push_back({std::move(written), entry.spoken});
        }
        return by_first;
    });
    return rows.get();
}

// Each key of the source table with its name's plural, or each plural name
// (spaces written as no-break spaces) as its own key.
enum class PluralKey : std::uint8_t { currency_key, plural_name };

// Goes through two tables: the row "kr" gives the name "krona", and that name gives the plural
// "kronor". With currency_key the result is "kr" -> "kronor", with plural_name "kronor" ->
// "kronor". A name with several plurals yields a row for each, and a name without one yields none.
WordTable plural_table(const WordTable& source, PluralKey key)
{
    std::vector<WordTableEntry> entries;
    for (const WordTableEntry& row : source.entries) {
        WordLookup plurals = word_table_get(sv_currency_plurals(), row.spoken);
        while (const WordTableEntry* plural = plurals.next()) {
            if (key == PluralKey::currency_key) {
                entries.push_back({row.written, plural->spoken, 0});
                continue;
            }
            // Only the key gets no-break spaces; the spoken side keeps the plural as the table has
            // it. Two currency keys with the same name add this row twice.
            entries.push_back({no_break_spaces(plural->spoken), plural->spoken, 0});
        }
    }
    return word_table_build(std::move(entries));
}

std::vector<char32_t> first_chars(const WordTable& first, const WordTable& second)
{
    std::vector<char32_t> chars = first_char_index(first);
    for (char32_t c : first_char_index(second))
        chars.push_back(c);
    // The callers search the result with binary_search, so it has to be sorted; a character that
    // starts keys in both tables is kept once.
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

// The spoken forms of a table as keys that speak themselves.
WordTable spoken_as_keys(const WordTable& source)
{
    std::vector<WordTableEntry> entries;
    // The source's own key is dropped: "5" -> "maj" becomes "maj" -> "maj".
    for (const WordTableEntry& row : source.entries)
        entries.push_back({row.spoken, row.spoken, 0});
    return word_table_build(std::move(entries));
}

} // namespace

const WordTable& sv_month_numbers()
{
    return embedded_word_table<tables::month_numbers_tsv>();
}

const WordTable& sv_month_names()
{
    static const BuiltOnce<WordTable> table(+[] { return spoken_as_keys(sv_month_numbers()); });
    return table.get();
}

const WordTable& sv_month_abbreviations()
{
    return embedded_word_table<tables::month_abbreviations_tsv>();
}

// The value found here is not yet speech but a key for sv_era_spoken: "f. Kr." gives "f.Kr.",
// which in turn gives "före Kristus".
const WordTable& sv_era_variants()
{
    return embedded_word_table<tables::era_variants_tsv>();
}

const WordTable& sv_era_spoken()
{
    return embedded_word_table<tables::era_spoken_tsv>();
}

const WordTable& sv_era_names()
{
    static const BuiltOnce<WordTable> table(+[] { return spoken_as_keys(sv_era_spoken()); });
    return table.get();
}

const WordTable& sv_day_ordinals()
{
    static const BuiltOnce<WordTable> table(+[] {
        std::vector<WordTableEntry> entries;
        // The optional is read without a check, which holds because ordinals fail only for certain
        // groups above the units, and 1 to 31 have no such group.
        for (unsigned day = 1; day <= 31; ++day) {
            const std::string word = *sv_ordinal_words(std::to_string(day));
            entries.push_back({word, word, 0});
        }
        return word_table_build(std::move(entries));
    });
    return table.get();
}

// A new row here also reaches the plural tables, the first-character sets and the list of names
// that turn "1" into "en".
const WordTable& sv_currency_symbols()
{
    return embedded_word_table<tables::currency_symbols_tsv>();
}

const WordTable& sv_neuter_currency_symbols()
{
    return embedded_word_table<tables::neuter_currency_symbols_tsv>();
}

// Keyed by the singular name and not by the currency key: look up "krona", not "kr".
const WordTable& sv_currency_plurals()
{
    return embedded_word_table<tables::currency_plurals_tsv>();
}

const WordTable& sv_minor_units()
{
    return embedded_word_table<tables::minor_units_tsv>();
}

const WordTable& sv_minor_units_plural()
{
    return embedded_word_table<tables::minor_units_plural_tsv>();
}

const WordTable& sv_per_unit_suffixes()
{
    return embedded_word_table<tables::per_unit_suffixes_tsv>();
}

const WordTable& sv_currency_symbols_plural()
{
    static const BuiltOnce<WordTable> table(+[] { return plural_table(sv_currency_symbols(), PluralKey::currency_key); });
    return table.get();
}

// Neuter names are looked up in the same plural table as the common ones, so a neuter name missing
// from sv_currency_plurals simply has no row here.
const WordTable& sv_neuter_currency_symbols_plural()
{
    static const BuiltOnce<WordTable> table(
        +[] { return plural_table(sv_neuter_currency_symbols(), PluralKey::currency_key); });
    return table.get();
}

const WordTable& sv_currency_plural_names()
{
    static const BuiltOnce<WordTable> table(+[] { return plural_table(sv_currency_symbols(), PluralKey::plural_name); });
    return table.get();
}

const WordTable& sv_neuter_currency_plural_names()
{
    static const BuiltOnce<WordTable> table(
        +[] { return plural_table(sv_neuter_currency_symbols(), PluralKey::plural_name); });
    return table.get();
}

// Covers both genders at once. True says only that some key begins this way; the whole key still
// has to be matched.
bool sv_currency_symbol_start(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> starts(
        +[] { return first_chars(sv_currency_symbols(), sv_neuter_currency_symbols()); });
    // Both iterators must belong to the same vector, which holds because get returns the one built
    // object each time.
    return std::binary_search(starts.get().begin(), starts.get().end(), c);
}

// Its first call may build the plural names, and through them the symbol and plural tables, before
// the characters are collected.
bool sv_currency_name_start(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> starts(
        +[] { return first_chars(sv_currency_plural_names(), sv_neuter_currency_plural_names()); });
    return std::binary_search(starts.get().begin(), starts.get().end(), c);
}

const WordTable& sv_abbreviations()
{
    return embedded_word_table<tables::abbreviations_tsv>();
}

const WordTable& sv_magnitude_words()
{
    return embedded_word_table<tables::magnitude_words_tsv>();
}

const WordTable& sv_magnitude_abbreviations()
{
    return embedded_word_table<tables::magnitude_abbreviations_tsv>();
}

const WordTable& sv_time_suffixes()
{
    return embedded_word_table<tables::time_suffixes_tsv>();
}

const WordTable& sv_time_zones()
{
    return embedded_word_table<tables::time_zones_tsv>();
}

const WordTable& sv_service_numbers()
{
    return embedded_word_table<tables::service_numbers_tsv>();
}

const WordTable& sv_phone_words()
{
    return embedded_word_table<tables::phone_words_tsv>();
}

const WordTable& sv_call_phrases()
{
    return embedded_word_table<tables::call_phrases_tsv>();
}

const WordTable& sv_ip_phrases()
{
    return embedded_word_table<tables::ip_phrases_tsv>();
}

const WordTable& sv_ssn_phrases()
{
    return embedded_word_table<tables::ssn_phrases_tsv>();
}

const WordTable& sv_operators()
{
    return embedded_word_table<tables::operators_tsv>();
}

// The spoken names also feed sv_one_before_common_names: a name made only of Swedish letters gets
// "en" for a "1" before it, unless a neuter table has the same name.
const WordTable& sv_units()
{
    return embedded_word_table<tables::units_tsv>();
}

// Adding a name here also stops "1" from becoming "en" before it, even if sv_units lists it too.
const WordTable& sv_neuter_units()
{
    return embedded_word_table<tables::neuter_units_tsv>();
}

const WordTable& sv_unit_plurals()
{
    return embedded_word_table<tables::unit_plurals_tsv>();
}

const WordTable& sv_greek_lower()
{
    return embedded_word_table<tables::greek_lower_tsv>();
}

const WordTable& sv_greek_upper()
{
    return embedded_word_table<tables::greek_upper_tsv>();
}

const WordTable& sv_domain_suffixes()
{
    return embedded_word_table<tables::domain_suffixes_tsv>();
}

const WordTable& sv_domain_words()
{
    return embedded_word_table<tables::domain_words_tsv>();
}

const WordTable& sv_punctuation_words()
{
    return embedded_word_table<tables::punctuation_words_tsv>();
}

// sv_tag_roman compares the written form character by character, case included, and wants one
// ordinary space after it. A form with a capital therefore needs a row of its own.
const SvRowsByFirstChar& sv_roman_context_words()
{
    return rows_by_first_char<tables::roman_context_words_tsv>();
}

// The spoken form is followed by "den" and the ordinal, so it should hold the name alone.
const SvRowsByFirstChar& sv_regnal_names()
{
    return rows_by_first_char<tables::regnal_names_tsv>();
}

} // namespace tavro::normaliser::sv
