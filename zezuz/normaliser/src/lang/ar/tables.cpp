/*
 * Gives the Arabic modules access to their word data, parsed from embedded tab-separated text.
 * Plain word tables are handed out directly, while words looked up by number are first copied into
 * vectors indexed by that number. Other accessors reshape rows into a set of ASCII characters or
 * an index by first character. The derived forms live in function-local statics, so callers share
 * one copy and receive references to it.
 */
#include "lang/ar/tables.h"

#include "built_once.h"
#include "lang/ar/embedded_tables.h"
#include "lang/common/embedded_table.h"
#include "text/utf8.h"

#include <charconv>

namespace tavro::normaliser::ar {
namespace {

// Entry i holds the spoken form of the first row keyed by the number i
// (with two digits below 10 when asked); empty where no row is.
NumberedWords numbered_words(std::string_view table_text, std::size_t size, bool two_digits)
{
    const WordTable table = load_tsv_table(table_text);
    NumberedWords words(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The key style must match the table's own: with two_digits set, 7 looks up "07" and 10
        // looks up "10". The key is a named string because the lookup views it until next() has
        // run.
        const std::string key = two_digits && i < 10 ? "0" + std::to_string(i) : std::to_string(i);
        WordLookup lookup = word_table_get(table, key);
        if (const WordTableEntry* entry = lookup.next())
            words[i] = entry->spoken;
    }
    return words;
}

} // namespace

const WordTable& ar_abbreviation_table() { return embedded_word_table<tables::abbreviations_tsv>(); }

const WordTable& ar_unit_table() { return embedded_word_table<tables::units_tsv>(); }

const WordTable& ar_currency_table() { return embedded_word_table<tables::currencies_tsv>(); }

const WordTable& ar_currency_abbreviation_table() { return embedded_word_table<tables::currency_abbreviations_tsv>(); }

const WordTable& ar_minor_singular_table() { return embedded_word_table<tables::minor_singular_tsv>(); }

const WordTable& ar_minor_plural_table() { return embedded_word_table<tables::minor_plural_tsv>(); }

const WordTable& ar_electronic_symbol_table() { return embedded_word_table<tables::electronic_symbols_tsv>(); }

const WordTable& ar_protocol_table() { return embedded_word_table<tables::protocols_tsv>(); }

const WordTable& ar_domain_suffix_table() { return embedded_word_table<tables::domain_suffixes_tsv>(); }

const std::array<bool, 128>& ar_electronic_symbol_set()
{
    static const BuiltOnce<std::array<bool, 128>> set([] {
        std::array<bool, 128> members{};
        TsvOptions rows_as_written;
        // By default a row starting with "#" would be dropped as a comment; turning comments off
        // lets "#" into the set.
        rows_as_written.comments = TsvOptions::Comments::none;
        rows_as_written.drop_carriage_return = true;
        for (const TsvRow& row : read_tsv_rows(tables::electronic_symbols_tsv(), rows_as_written))
            if (row.front().size() == 1 && static_cast<unsigned char>(row.front()[0]) < 128)
                members[static_cast<unsigned char>(row.front()[0])] = true;
        return members;
    });
    return set.get();
}

const NumberedWords& ar_fraction_words_one()
{
    // Size 11 covers denominators 0 to 10, so the denominator itself is the index.
    static const BuiltOnce<NumberedWords> words([] { return numbered_words(tables::fraction_words_one_tsv(), 11, false); });
    return words.get();
}

const NumberedWords& ar_fraction_words_two()
{
    static const BuiltOnce<NumberedWords> words([] { return numbered_words(tables::fraction_words_two_tsv(), 11, false); });
    return words.get();
}

const NumberedWords& ar_fraction_words_many()
{
    static const BuiltOnce<NumberedWords> words([] { return numbered_words(tables::fraction_words_many_tsv(), 11, false); });
    return words.get();
}

const WordTable& ar_letter_name_table() { return embedded_word_table<tables::letter_names_tsv>(); }

const WordTable& ar_money_per_unit_table() { return embedded_word_table<tables::money_per_units_tsv>(); }

const WordTable& ar_ordinal_table() { return embedded_word_table<tables::ordinals_tsv>(); }

std::optional<std::string> ar_ordinal_words(unsigned n)
{
    // Zero has to be refused before the subtraction below, where it would wrap to a huge index.
    // For 5 the entry read is number 4, so sorting or dropping table rows would give wrong
    // ordinals.
    if (n == 0 || n > 999)
        return std::nullopt;
    // Row n - 1 holds n: the table lists 1 to 999 in order.
    return ar_ordinal_table().entries[n - 1].spoken;
}

std::optional<std::string> ar_month_name(std::uint32_t month)
{
    // The lookup keeps a view of its key.
    const std::string key = std::to_string(month);
    // The month is looked up without a leading zero, so March is "3". A number with no row, such
    // as 13, gives none.
    WordLookup lookup = word_table_get(embedded_word_table<tables::months_tsv>(), key);
    if (const WordTableEntry* entry = lookup.next())
        return entry->spoken;
    return std::nullopt;
}

const ClockWords& ar_hour_words()
{
    // Hours are keyed without padding, unlike minutes and seconds, whose rows are keyed "00" style
    // below ten.
    static const BuiltOnce<ClockWords> words([] { return numbered_words(tables::hours_tsv(), 24, false); });
    return words.get();
}

const ClockWords& ar_minute_words()
{
    static const BuiltOnce<ClockWords> words([] { return numbered_words(tables::minutes_tsv(), 60, true); });
    return words.get();
}

const ClockWords& ar_second_words()
{
    static const BuiltOnce<ClockWords> words([] { return numbered_words(tables::seconds_tsv(), 60, true); });
    return words.get();
}

const std::vector<TsvRow>& ar_time_zones()
{
    return embedded_rows<tables::time_zones_tsv>();
}

const RomanContextIndex& ar_roman_context_words()
{
    static const BuiltOnce<RomanContextIndex> index([] {
        RomanContextIndex built;
        for (const TsvRow& row : read_tsv_rows(tables::roman_context_words_tsv())) {
            RomanContextWord entry;
            const CodePoints word = to_code_points(row.at(0));
            // An empty word has no first character to file it under, and front() on it would be
            // undefined.
            if (word.empty())
                continue;
            entry.word.assign(word.begin(), word.end());
            const std::string& word_class = row.at(1);
            // If the class does not parse, from_chars leaves word_class at 0, the masculine
            // ordinal.
            std::from_chars(word_class.data(), word_class.data() + word_class.size(), entry.word_class);
            // std::move is only a cast, so front() still sees the word before push_back takes it
            // over. Appending keeps words with the same first character in table order.
            built[entry.word.front()].push_back(std::move(entry));
        }
        return built;
    });
    return index.get();
}

} // namespace tavro::normaliser::ar
