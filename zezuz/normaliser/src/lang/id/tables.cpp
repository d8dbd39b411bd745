/*
 * Parses the embedded TSV texts into lookup structures for the Indonesian readers and answers
 * queries on them. Row readers turn a text into rows, builders shape the rows into maps, sets or
 * lists indexed by a byte, and the public functions either hand out a finished table or search it.
 * Each table goes through a build-once helper, and the set of domain endings is made from the
 * domain word list. References and views that are returned point into these tables, so callers do
 * not own them.
 */
#include "lang/id/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/common/last_code_point.h"
#include "lang/id/embedded_tables.h"
#include "lang/id/readings.h"
#include "lang/id/text_parts.h"
#include "text/ascii.h"
#include "text/split.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>

namespace tavro::normaliser::id {
namespace {

// Two columns, no comments: a row without a tab is no row.
std::vector<TsvRow> pair_rows(std::string_view text)
{
    // Dropping rows without a tab is what lets callers read row[1] untested. With comments off, a
    // key that begins with "#" is kept as data.
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    options.drop_carriage_return = true;
    options.without_tab = TsvOptions::WithoutTab::skipped;
    options.columns = 2;
    return read_tsv_rows(text, options);
}

// Keeps the first column in table order, repeats included.
std::vector<std::string> word_list(std::string_view text)
{
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    options.drop_carriage_return = true;
    std::vector<std::string> out;
    for (TsvRow& row : read_tsv_rows(text, options))
        out.push_back(std::move(row.front()));
    return out;
}

// emplace leaves an existing key alone, so the first of two rows with the same key decides.
// build_abbreviations does the reverse.
IdWordMap first_row_wins(std::string_view text)
{
    IdWordMap map;
    for (TsvRow& row : pair_rows(text))
        map.emplace(std::move(row[0]), std::move(row[1]));
    return map;
}

// Files by byte, not by character: a key that ends in a non-ASCII letter lies under the last byte
// of its UTF-8 form. Sharing a bucket therefore proves little, and the whole key still has to be
// compared.
IdLastByteIndex by_last_byte(std::string_view text)
{
    IdLastByteIndex index;
    // An empty key has no last byte and is dropped. The byte is read before the row is moved from,
    // since C++17 evaluates the object of a member call ahead of its arguments.
    for (TsvRow& row : pair_rows(text))
        if (!row[0].empty())
            index[static_cast<unsigned char>(row[0].back())].push_back({std::move(row[0]), std::move(row[1])});
    return index;
}

// "IDR" passes and "Rp." fails on its point. An empty key would pass, but build_currencies skips
// those beforehand.
bool letters_only(std::string_view key)
{
    for (std::size_t at = 0, length = 0; at < key.size(); at += length) {
        const char32_t c = decode_at(key, at, length);
        const bool ascii_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!ascii_letter && !is_alphabetic(c))
            return false;
    }
    return true;
}

IdAbbreviations build_abbreviations()
{
    IdAbbreviations table;
    for (TsvRow& row : pair_rows(tables::abbreviations_tsv())) {
        if (!row[0].empty())
            table.first_bytes[static_cast<unsigned char>(row[0].front())] = true;
        // A key of 3 bytes grows the vector to 4 entries and sets entry 3. Texts longer than the
        // longest key lie past its end, so the size has to be checked before indexing.
        if (table.lengths.size() <= row[0].size())
            table.lengths.resize(row[0].size() + 1, false);
        table.lengths[row[0].size()] = true;
        // Comes last because it moves away the key that the lines above measure. A repeated key
        // takes the words of its last row.
        table.words.insert_or_assign(std::move(row[0]), std::move(row[1]));
    }
    return table;
}

IdCurrencies build_currencies()
{
    IdCurrencies table;
    for (TsvRow& row : pair_rows(tables::currencies_tsv())) {
        if (row[0].empty())
            continue;
        // The index this row gets when it is pushed at the end of the loop body; both byte lists
        // store it, so nothing else may be pushed to rows in between. Repeated keys all stay, in
        // table order.
        const auto number = static_cast<std::uint32_t>(table.rows.size());
        table.by_first_byte[static_cast<unsigned char>(row[0].front())].push_back(number);
        table.by_last_byte[static_cast<unsigned char>(row[0].back())].push_back(number);
        IdCurrency currency;
        currency.home = row[0] == "Rp" || row[0] == "Rp." || row[0] == "IDR";
        currency.letters_only = letters_only(row[0]);
        // The key may be moved only now, after the byte lists and both flags have read it.
        currency.key = std::move(row[0]);
        currency.spoken = std::move(row[1]);
        table.rows.push_back(std::move(currency));
    }
    return table;
}

// The word without the characters that are not letters at either end.
std::string_view strip_to_letters(std::string_view word)
{
    const auto is_letter_at = [&](std::size_t at, std::size_t& length) {
        const char32_t c = decode_at(word, at, length);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_alphabetic(c);
    };
    // Without any letter, first runs to the end and the result is empty. Otherwise the cut falls
    // just past the last letter and whatever stands between letters stays: "(a-b)" gives "a-b".
    std::size_t first = 0, length = 0;
    while (first < word.size() && !is_letter_at(first, length))
        first += length;
    std::size_t last = first;
    for (std::size_t at = first; at < word.size(); at += length)
        if (is_letter_at(at, length))
            last = at + length;
    return word.substr(first, last - first);
}

// Enters each space-separated word of a key on its own, stripped and lower-cased, so "Rp." goes in
// as "rp". Pieces without a letter are left out.
void add_key_words(std::unordered_set<std::string>& set, std::string_view text)
{
    for (const TsvRow& row : pair_rows(text)) {
        std::string_view key = row[0];
        while (!key.empty()) {
            const std::size_t space = key.find(' ');
            const std::string_view piece = strip_to_letters(key.substr(0, space));
            if (!piece.empty())
                set.insert(ascii_lower(piece));
            key = space == std::string_view::npos ? std::string_view() : key.substr(space + 1);
        }
    }
}

// rows keeps repeated units, while by_last_byte lists just the first row of each key. Rate units
// add to final_chars but not to rows.
IdUnits build_units()
{
    IdUnits units;
    for (TsvRow& row : pair_rows(tables::units_tsv()))
        if (!row[0].empty())
            units.rows.push_back({std::move(row[0]), std::move(row[1])});
    // Runs once rows is complete, because the lists hold indexes into it and key is a reference to
    // one of its strings, which further growth could move.
    for (std::uint32_t number = 0; number < units.rows.size(); ++number) {
        const std::string& key = units.rows[number].written;
        auto& list = units.by_last_byte[static_cast<unsigned char>(key.back())];
        // Equal keys end in the same byte, so this bucket is the only place a repeat can be.
        const bool repeated = std::any_of(list.begin(), list.end(), [&](std::uint32_t other) {
            return units.rows[other].written == key;
        });
        if (!repeated)
            list.push_back(number);
        units.final_chars.push_back(last_code_point(key));
    }
    for (const TsvRow& row : pair_rows(tables::rate_units_tsv()))
        if (!row[0].empty())
            units.final_chars.push_back(last_code_point(row[0]));
    // The stable sort keeps table order among keys of equal byte length.
    for (auto& list : units.by_last_byte)
        std::stable_sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
            return units.rows[a].written.size() < units.rows[b].written.size();
        });
    // unique drops only neighbouring repeats, so the sort has to come first; id_is_unit_final_char
    // also needs the order for its binary search.
    std::sort(units.final_chars.begin(), units.final_chars.end());
    units.final_chars.erase(std::unique(units.final_chars.begin(), units.final_chars.end()), units.final_chars.end());
    return units;
}

std::unordered_set<std::string> build_known_words()
{
    std::unordered_set<std::string> set;
    for (std::string_view text : {tables::abbreviations_tsv(), tables::currencies_tsv(), tables::month_names_tsv(),
                                  tables::month_abbreviations_tsv(), tables::magnitude_words_tsv(),
                                  tables::magnitude_letters_tsv(), tables::units_tsv(), tables::rate_units_tsv(),
                                  tables::time_zones_tsv()})
        add_key_words(set, text);
    // These words and the section words go in as the tables write them, without the lower-casing
    // done in add_key_words, so the tables themselves must hold lower case.
    for (std::string& word : word_list(tables::span_words_tsv()))
        set.insert(std::move(word));
    // "Perang Dunia II": every word of a section word leads on to its numeral.
    for (const std::string& words : word_list(tables::section_words_tsv()))
        for (std::string_view word : split_all(words, " "))
            set.emplace(word);
    return set;
}

// "01" becomes "1", "0" stays as it is, and "001" becomes "01".
std::string_view without_one_leading_zero(std::string_view text)
{
    return text.size() > 1 && text.front() == '0' ? text.substr(1) : text;
}

// Takes the rows by value so that their strings can be moved out; each row needs two columns.
std::vector<IdPair> pairs_of(std::vector<TsvRow> rows)
{
    std::vector<IdPair> pairs;
    for (TsvRow& row : rows)
        pairs.push_back({std::move(row[0]), std::move(row[1])});
    return pairs;
}

} // namespace

const IdAbbreviations& id_abbreviations()
{
    return built_once<IdAbbreviations, build_abbreviations>();
}

const IdCurrencies& id_currencies()
{
    return built_once<IdCurrencies, build_currencies>();
}

const IdUnits& id_units()
{
    return built_once<IdUnits, build_units>();
}

bool id_is_unit_final_char(char32_t c)
{
    const std::vector<char32_t>& chars = id_units().final_chars;
    return std::binary_search(chars.begin(), chars.end(), c);
}

std::optional<std::string_view> id_rate_unit_word(std::string_view text)
{
    // The returned view points into this static list and so outlives the call. The scan stops at
    // the first row that matches exactly.
    static const BuiltOnce<std::vector<TsvRow>> rows([] { return pair_rows(tables::rate_units_tsv()); });
    for (const TsvRow& row : rows.get())
        if (row[0] == text)
            return std::string_view(row[1]);
    return std::nullopt;
}

const std::vector<IdPair>& id_domain_words()
{
    static const BuiltOnce<std::vector<IdPair>> table([] { return pairs_of(pair_rows(tables::domain_words_tsv())); });
    return table.get();
}

const std::vector<IdPair>& id_symbol_words()
{
    // "\#" stands for the mark "#", which would otherwise start a comment.
    static const BuiltOnce<std::vector<IdPair>> table([] {
        TsvOptions options;
        options.drop_carriage_return = true;
        options.without_tab = TsvOptions::WithoutTab::skipped;
        options.columns = 2;
        return pairs_of(read_tsv_rows(tables::symbol_words_tsv(), options));
    });
    return table.get();
}

bool id_is_domain_ending(std::string_view text)
{
    // The match is exact, case included.
    static const BuiltOnce<std::unordered_set<std::string>> endings([] {
        std::unordered_set<std::string> set;
        for (const IdPair& pair : id_domain_words())
            set.insert(pair.written);
        return set;
    });
    return endings.get().contains(std::string(text));
}

const IdWordMap& id_zone_words()
{
    return embedded_table<first_row_wins, tables::time_zones_tsv>();
}

const IdLastByteIndex& id_magnitude_words()
{
    return embedded_table<by_last_byte, tables::magnitude_words_tsv>();
}

const IdLastByteIndex& id_magnitude_letters()
{
    return embedded_table<by_last_byte, tables::magnitude_letters_tsv>();
}

std::optional<std::string_view> id_month_by_number(std::string_view text)
{
    static const BuiltOnce<IdWordMap> table([] { return first_row_wins(tables::month_numbers_tsv()); });
    if (text.size() > 3)
        return std::nullopt;
    const auto found = table.get().find(std::string(without_one_leading_zero(text)));
    if (found == table.get().end())
        return std::nullopt;
    return found->second;
}

// Full names are tried first, with the text exactly as written. A trailing point is dropped for
// the abbreviations only: "Jan." is looked up there as "Jan", but "Januari." is never looked up as
// the full name "Januari".
std::optional<std::string_view> id_month_by_name(std::string_view text)
{
    static const BuiltOnce<IdWordMap> names([] { return first_row_wins(tables::month_names_tsv()); });
    static const BuiltOnce<IdWordMap> abbreviations(
        [] { return first_row_wins(tables::month_abbreviations_tsv()); });
    if (const auto found = names.get().find(std::string(text)); found != names.get().end())
        return found->second;
    const std::string_view bare = text.ends_with('.') ? text.substr(0, text.size() - 1) : text;
    if (const auto found = abbreviations.get().find(std::string(bare)); found != abbreviations.get().end())
        return found->second;
    return std::nullopt;
}

bool id_is_regnal_name(std::string_view text)
{
    static const BuiltOnce<std::vector<std::string>> names([] { return word_list(tables::regnal_names_tsv()); });
    return std::find(names.get().begin(), names.get().end(), text) != names.get().end();
}

// Compares whole entries, so a section word made of several words must be passed complete;
// id_known_words holds its words one by one. The caller does the lower-casing.
bool id_is_section_word(std::string_view lower_case_text)
{
    static const BuiltOnce<std::vector<std::string>> words([] { return word_list(tables::section_words_tsv()); });
    return std::find(words.get().begin(), words.get().end(), lower_case_text) != words.get().end();
}

const std::unordered_set<std::string>& id_known_words()
{
    return built_once<std::unordered_set<std::string>, build_known_words>();
}

} // namespace tavro::normaliser::id
