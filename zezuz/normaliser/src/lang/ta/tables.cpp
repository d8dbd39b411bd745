/*
 * Turns the language's table texts into lookup structures for the readers. Most accessors build
 * their structure on the first call, keep it in a function-local static and return a const
 * reference to that one shared result. Some builders call other accessors: the currency indexes
 * are derived from the entry list, and the larger prefix index starts as a copy of the smaller
 * one. These dependencies must stay free of cycles, since a builder that led back to itself would
 * need a value that is not yet built. ta_tsv_lookup keeps nothing and scans a table's raw text on
 * every call.
 */
#include "lang/ta/tables.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/ta/embedded_tables.h"
#include "lang/ta/text.h"
#include "text/word_table.h"

namespace tavro::normaliser::ta {
namespace {

// Two columns are asked for because callers read both row[0] and row[1]; a line without a tab has
// no second column and is skipped.
constexpr TsvOptions plain_rows{.comments = TsvOptions::Comments::hash,
                                .drop_carriage_return = true,
                                .without_tab = TsvOptions::WithoutTab::skipped,
                                .columns = 2};
// No line is treated as a comment here, so a word that begins with a hash sign stays in the list.
constexpr TsvOptions word_rows{.comments = TsvOptions::Comments::none, .drop_carriage_return = true};

std::vector<TsvRow> table_rows(std::string_view text)
{
    return read_tsv_rows(text, plain_rows);
}

std::vector<std::string> word_list(std::string_view text)
{
    std::vector<std::string> out;
    for (const TsvRow& row : read_tsv_rows(text, word_rows))
        out.push_back(row[0]);
    return out;
}

void add_written(PrefixIndex& index, std::string_view written)
{
    // first_char gives 0 for an empty form, which would file it under a key that stands for no
    // character.
    if (!written.empty())
        index[first_char(written)].emplace_back(written);
}

void add_first_column(PrefixIndex& index, std::string_view text)
{
    for (const TsvRow& row : table_rows(text))
        add_written(index, row[0]);
}

void add_words(PrefixIndex& index, const std::vector<std::string>& list)
{
    for (const std::string& word : list)
        add_written(index, word);
}

} // namespace

// Compares the text before each line's first tab with key and returns all that follows that tab,
// later tabs included. The result is a view into table, so it is valid only as long as that text
// is.
std::optional<std::string_view> ta_tsv_lookup(std::string_view table, std::string_view key)
{
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find('\n', start);
        if (end == std::string_view::npos)
            end = table.size();
        std::string_view line = table.substr(start, end - start);
        // With CRLF line ends the carriage return would otherwise stay at the end of the value.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos && line.substr(0, tab) == key)
            return line.substr(tab + 1);
        // After a last line without a newline, end equals table.size(), so start moves past the
        // size and the loop stops.
        start = end + 1;
    }
    return std::nullopt;
}

const std::unordered_map<std::string, std::vector<std::string>>& ta_abbreviation_table()
{
    static const BuiltOnce<std::unordered_map<std::string, std::vector<std::string>>> table([] {
        std::unordered_map<std::string, std::vector<std::string>> map;
        // Rows that repeat a written form append to the same list, so one abbreviation can have
        // several spoken forms, kept in table order.
        for (const TsvRow& row : table_rows(tables::abbreviations_tsv()))
            map[row[0]].push_back(row[1]);
        return map;
    });
    return table.get();
}

bool ta_abbreviations_have_digit_key()
{
    static const BuiltOnce<bool> flag([] {
        for (const auto& [written, spoken] : ta_abbreviation_table())
            if (is_digit(first_char(written)))
                return true;
        return false;
    });
    return flag.get();
}

const std::vector<CurrencyEntry>& ta_currency_entries()
{
    // Plural rows come first, then singular ones. ta_currency_char_index stores positions in this
    // list, so both depend on the order staying fixed once it is built.
    static const BuiltOnce<std::vector<CurrencyEntry>> entries([] {
        std::vector<CurrencyEntry> out;
        for (const TsvRow& row : table_rows(tables::currencies_plural_tsv()))
            out.push_back({row[0], row[1], false});
        for (const TsvRow& row : table_rows(tables::currencies_singular_tsv()))
            out.push_back({row[0], row[1], true});
        return out;
    });
    return entries.get();
}

const CurrencyCharIndex& ta_currency_char_index()
{
    static const BuiltOnce<CurrencyCharIndex> index([] {
        CurrencyCharIndex out;
        const auto& entries = ta_currency_entries();
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            if (entries[i].written.empty())
                continue;
            // Files the entry's position under both its ends: an entry at position 4 written "Rs"
            // puts 4 under "R" in by_first and under "s" in by_last. A one-character sign has the
            // same key in both maps.
            out.by_first[first_char(entries[i].written)].push_back(i);
            out.by_last[last_code_point(entries[i].written)].push_back(i);
        }
        return out;
    });
    return index.get();
}

const CurrencyKeyChars& ta_currency_key_chars()
{
    static const BuiltOnce<CurrencyKeyChars> chars([] {
        CurrencyKeyChars out;
        for (const CurrencyEntry& entry : ta_currency_entries()) {
            // Empty forms are left out just as in ta_currency_char_index, so the two sets hold
            // exactly the keys of by_first and by_last.
            if (entry.written.empty())
                continue;
            out.first.insert(first_char(entry.written));
            out.last.insert(last_code_point(entry.written));
        }
        return out;
    });
    return chars.get();
}

const std::unordered_set<std::string>& ta_minor_currency_keys()
{
    static const BuiltOnce<std::unordered_set<std::string>> keys([] {
        std::unordered_set<std::string> out;
        for (const TsvRow& row : table_rows(tables::minor_currencies_tsv()))
            out.insert(row[0]);
        return out;
    });
    return keys.get();
}

std::optional<std::string_view> ta_minor_currency(std::string_view major)
{
    // The set rejects a name that has no row without a walk through the table; only a known name
    // pays for the line scan below.
    if (!ta_minor_currency_keys().contains(std::string(major)))
        return std::nullopt;
    return ta_tsv_lookup(tables::minor_currencies_tsv(), major);
}

const std::unordered_map<char32_t, std::vector<UnitEntry>>& ta_unit_index()
{
    static const BuiltOnce<std::unordered_map<char32_t, std::vector<UnitEntry>>> index([] {
        std::unordered_map<char32_t, std::vector<UnitEntry>> out;
        const std::vector<TsvRow> unit_rows = table_rows(tables::units_tsv());
        // The singular pass runs over all rows before the plural pass. For two units A and B that
        // share a last character, the list reads A singular, B singular, A plural, B plural, and
        // the speeds follow in the same pattern.
        for (const bool singular : {true, false})
            for (const TsvRow& row : unit_rows)
                out[last_code_point(row[0])].push_back({row[0], row[1], singular, std::nullopt});
        const std::vector<TsvRow> speeds = table_rows(tables::speeds_tsv());
        for (const bool singular : {true, false})
            for (const TsvRow& row : speeds)
                if (const auto per = ta_tsv_lookup(tables::per_hour_tsv(), row[0]))
                    out[last_code_point(row[0])].push_back({row[0], row[1], singular, std::string(*per)});
        return out;
    });
    return index.get();
}

const std::vector<std::string>& ta_quantity_words()
{
    static const BuiltOnce<std::vector<std::string>> list([] {
        std::vector<std::string> out;
        for (const TsvRow& row : table_rows(tables::quantity_words_tsv()))
            out.push_back(row[0]);
        return out;
    });
    return list.get();
}

const std::unordered_set<char32_t>& ta_quantity_last_chars()
{
    static const BuiltOnce<std::unordered_set<char32_t>> chars([] {
        std::unordered_set<char32_t> out;
        for (const std::string& word : ta_quantity_words())
            out.insert(last_code_point(word));
        return out;
    });
    return chars.get();
}

const std::vector<std::string>& ta_roman_context_words()
{
    static const BuiltOnce<std::vector<std::string>> list([] { return word_list(tables::roman_context_words_tsv()); });
    return list.get();
}

const std::vector<std::string>& ta_card_words()
{
    static const BuiltOnce<std::vector<std::string>> list([] { return word_list(tables::card_words_tsv()); });
    return list.get();
}

const std::vector<std::string>& ta_code_words()
{
    static const BuiltOnce<std::vector<std::string>> list([] { return word_list(tables::code_words_tsv()); });
    return list.get();
}

const PrefixIndex& ta_prefix_index()
{
    // Words are appended without a check for duplicates, so a form found in two tables appears
    // twice under its first character. Within one list the words keep the order of the calls
    // below.
    static const BuiltOnce<PrefixIndex> index([] {
        PrefixIndex out;
        add_first_column(out, tables::abbreviations_tsv());
        add_first_column(out, tables::months_tsv());
        add_words(out, ta_card_words());
        add_words(out, ta_code_words());
        add_first_column(out, tables::currencies_plural_tsv());
        add_first_column(out, tables::currencies_singular_tsv());
        add_words(out, ta_roman_context_words());
        return out;
    });
    return index.get();
}

const PrefixIndex& ta_prefix_index_with_units()
{
    static const BuiltOnce<PrefixIndex> index([] {
        // Taken by value, so the additions below leave the shared smaller index unchanged and land
        // after its words in each list.
        PrefixIndex out = ta_prefix_index();
        add_first_column(out, tables::eras_tsv());
        add_words(out, ta_quantity_words());
        // Each pass appends again, so every non-empty unit form is in its list at least twice;
        // code that walks the list has to accept repeats.
        for (int twice = 0; twice < 2; ++twice)
            add_first_column(out, tables::units_tsv());
        for (int twice = 0; twice < 2; ++twice)
            add_first_column(out, tables::speeds_tsv());
        return out;
    });
    return index.get();
}

// Accepts up to five parts joined by single plain spaces, with no digit of either script; an empty
// text passes as well. "a b c" has three parts and is accepted, while six parts are refused.
bool ta_is_short_phrase(std::string_view text)
{
    if (text.empty())
        return true;
    std::size_t parts = 1;
    bool empty_part = true;
    Chars chars(text);
    for (char32_t c = 0; chars.next(c);) {
        if (c == U' ') {
            // A space with no character before it in the current part means a leading or doubled
            // space.
            if (empty_part)
                return false;
            ++parts;
            empty_part = true;
            continue;
        }
        // The plain space was handled above, so this refuses other white space, such as a tab or a
        // no-break space.
        if (is_unicode_white_space(c) || is_digit(c))
            return false;
        empty_part = false;
    }
    // empty_part is still true here if the text ended in a space, which refuses it.
    return !empty_part && parts <= 5;
}

std::string_view ta_roman_table()
{
    return tables::roman_cardinals_tsv();
}

} // namespace tavro::normaliser::ta
