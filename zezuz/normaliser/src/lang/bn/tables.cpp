/*
 * Turns the embedded tab-separated texts into the lists and maps that the Bengali readers look
 * words up in. The builders at the top each make one shape: ordered lists where the order of rows
 * matters, hash maps for exact lookups, and maps keyed by a single character. Each accessor below
 * ties one builder to one text and returns a view of the stored result, so callers share one copy
 * and must not expect to own it. The whitelist index is the exception, being derived from another
 * table and not from a text.
 */
#include "lang/bn/tables.h"

#include "built_once.h"
#include "lang/bn/embedded_tables.h"
#include "lang/common/embedded_table.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <cctype>
#include <charconv>

namespace tavro::normaliser::bn {
namespace {

// Rows split at their first tab.
std::vector<TsvRow> pair_rows(std::string_view text)
{
    // Callers use row[0] and row[1] unchecked, so each row must come back with both columns.
    return read_tsv_rows(text, TsvOptions{.columns = 2});
}

// Takes the first column and keeps the order of rows, including repeated words; at() throws on a
// row without columns.
std::vector<std::string> word_list(std::string_view text)
{
    std::vector<std::string> words;
    for (TsvRow& row : read_tsv_rows(text))
        words.push_back(std::move(row.at(0)));
    return words;
}

// A later row with the same written form replaces the earlier one.
BnWordMap word_map(std::string_view text)
{
    BnWordMap map;
    for (TsvRow& row : pair_rows(text))
        map.insert_or_assign(std::move(row[0]), std::move(row[1]));
    return map;
}

std::vector<std::string> build_number_words()
{
    // A value with no row keeps an empty string in its slot.
    std::vector<std::string> words(100);
    for (TsvRow& row : pair_rows(tables::number_words_tsv())) {
        // 100 marks a failed parse: from_chars leaves value alone when it finds no number, and
        // at(100) then throws, where a start of 0 would overwrite the word for zero. A row
        // numbered 100 or more throws the same way.
        unsigned value = 100;
        std::from_chars(row[0].data(), row[0].data() + row[0].size(), value);
        words.at(value) = std::move(row[1]);
    }
    return words;
}

// Unlike word_map this keeps duplicates and the order of rows, which readers that try the forms
// one by one depend on.
std::vector<BnPair> pair_list(std::string_view text)
{
    std::vector<BnPair> pairs;
    for (TsvRow& row : pair_rows(text))
        pairs.push_back({std::move(row[0]), std::move(row[1])});
    return pairs;
}

std::unordered_map<char32_t, std::vector<std::string>> build_whitelist_index()
{
    std::unordered_map<char32_t, std::vector<std::string>> index;
    // Fetching the map here builds it first if needed. It is unordered, so the forms under one
    // character come in no fixed order and readers must not rely on one.
    for (const auto& [written, spoken] : bn_whitelist_words()) {
        std::size_t length = 0;
        // An empty form has no first character to be filed under.
        if (!written.empty())
            index[decode_at(written, 0, length)].push_back(written);
    }
    return index;
}

std::vector<BnVulgarFraction> build_vulgar_fractions()
{
    std::vector<BnVulgarFraction> fractions;
    // Three columns are needed, and at() throws on a shorter row. Keep the order of rows, since
    // the first 13 have a meaning of their own.
    for (TsvRow& row : read_tsv_rows(tables::vulgar_fractions_tsv()))
        fractions.push_back({std::move(row.at(0)), std::move(row.at(1)), std::move(row.at(2))});
    return fractions;
}

// One character per row, both cases for a Latin letter.
std::unordered_map<char32_t, std::string> char_map(std::string_view text, bool both_cases)
{
    std::unordered_map<char32_t, std::string> map;
    for (TsvRow& row : pair_rows(text)) {
        std::size_t length = 0;
        const char32_t c = decode_at(row[0], 0, length);
        // The ASCII test comes first because isalpha and toupper are only defined for values that
        // fit an unsigned char. A row for "a" fills both "A" and "a", but a row for "A" fills only
        // "A", so letters belong in the table in lower case.
        if (both_cases && c < 0x80 && std::isalpha(static_cast<int>(c)))
            map[static_cast<char32_t>(std::toupper(static_cast<int>(c)))] = row[1];
        // The move comes last, since the upper-case entry above still needs to copy the word.
        map[c] = std::move(row[1]);
    }
    return map;
}

} // namespace

// The index is the number itself: entry 42 holds the words of 42.
std::span<const std::string> bn_number_words()
{
    return built_once<std::vector<std::string>, build_number_words>();
}

const BnWordMap& bn_whitelist_words()
{
    return embedded_table<word_map, tables::whitelist_words_tsv>();
}

const std::unordered_map<char32_t, std::vector<std::string>>& bn_whitelist_index()
{
    // The index goes through built_once directly, as it has no text of its own to name.
    return built_once<std::unordered_map<char32_t, std::vector<std::string>>, build_whitelist_index>();
}

std::span<const BnPair> bn_fraction_words()
{
    return embedded_table<pair_list, tables::fraction_words_tsv>();
}

const BnWordMap& bn_ordinal_words()
{
    return embedded_table<word_map, tables::ordinal_words_tsv>();
}

const BnWordMap& bn_day_ordinal_words()
{
    return embedded_table<word_map, tables::day_ordinal_words_tsv>();
}

std::span<const std::string> bn_classifier_words()
{
    return embedded_table<word_list, tables::classifiers_tsv>();
}

// The tagger lets a number read on through these words, as it does through classifiers, but only
// these can also end an amount of money.
std::span<const std::string> bn_scale_words()
{
    return embedded_table<word_list, tables::scale_words_tsv>();
}

std::span<const BnVulgarFraction> bn_vulgar_fractions()
{
    return built_once<std::vector<BnVulgarFraction>, build_vulgar_fractions>();
}

const BnWordMap& bn_time_hours()
{
    return embedded_table<word_map, tables::time_hours_tsv>();
}

const BnWordMap& bn_time_minutes()
{
    return embedded_table<word_map, tables::time_minutes_tsv>();
}

const BnWordMap& bn_time_seconds()
{
    return embedded_table<word_map, tables::time_seconds_tsv>();
}

std::span<const BnPair> bn_time_zones()
{
    return embedded_table<pair_list, tables::time_zones_tsv>();
}

// The tagger also gathers the characters of the written forms to decide how far an amount may
// read, so a new row widens that set too.
std::span<const BnPair> bn_currencies()
{
    return embedded_table<pair_list, tables::currencies_tsv>();
}

// Keys are spoken major units, so they must match the spoken column of bn_currencies exactly.
const BnWordMap& bn_minor_units()
{
    return embedded_table<word_map, tables::minor_units_tsv>();
}

std::span<const BnPair> bn_per_unit_words()
{
    return embedded_table<pair_list, tables::per_unit_words_tsv>();
}

std::span<const BnPair> bn_units()
{
    return embedded_table<pair_list, tables::units_tsv>();
}

std::span<const std::string> bn_month_names()
{
    return embedded_table<word_list, tables::month_names_tsv>();
}

std::span<const BnPair> bn_month_abbreviations()
{
    return embedded_table<pair_list, tables::month_abbreviations_tsv>();
}

const BnWordMap& bn_day_words()
{
    return embedded_table<word_map, tables::day_words_tsv>();
}

const BnWordMap& bn_month_numbers()
{
    return embedded_table<word_map, tables::month_numbers_tsv>();
}

std::span<const BnPair> bn_era_words()
{
    return embedded_table<pair_list, tables::era_words_tsv>();
}

const BnWordMap& bn_decade_words()
{
    return embedded_table<word_map, tables::decade_words_tsv>();
}

const BnWordMap& bn_decade_endings()
{
    return embedded_table<word_map, tables::decade_endings_tsv>();
}

const std::unordered_map<char32_t, std::string>& bn_letter_names()
{
    // char_map takes a second argument, so a lambda supplies it and the table lives in a static of
    // this function. The language initialises such a static once, even when several threads arrive
    // together.
    static const BuiltOnce<std::unordered_map<char32_t, std::string>> words(
        [] { return char_map(tables::letter_names_tsv(), true); });
    return words.get();
}

const std::unordered_map<char32_t, std::string>& bn_symbol_words()
{
    static const BuiltOnce<std::unordered_map<char32_t, std::string>> words(
        [] { return char_map(tables::symbol_words_tsv(), false); });
    return words.get();
}

const std::unordered_map<char32_t, std::string>& bn_serial_symbols()
{
    // Case is not doubled here: a sign is found only as its row writes it, and general_code gives
    // up on one that is absent unless another of its classes takes it.
    static const BuiltOnce<std::unordered_map<char32_t, std::string>> words(
        [] { return char_map(tables::serial_symbols_tsv(), false); });
    return words.get();
}

// read_code takes the first row whose ending fits and whose base can be read, so the order decides
// between endings that share a tail.
std::span<const BnPair> bn_serial_powers()
{
    return embedded_table<pair_list, tables::serial_powers_tsv>();
}

std::span<const std::string> bn_domain_endings()
{
    return embedded_table<word_list, tables::domain_endings_tsv>();
}

const BnWordMap& bn_protocol_words()
{
    return embedded_table<word_map, tables::protocol_words_tsv>();
}

const BnWordMap& bn_roman_ordinals()
{
    return embedded_table<word_map, tables::roman_ordinals_tsv>();
}

std::span<const std::string> bn_roman_context_words()
{
    return embedded_table<word_list, tables::roman_context_words_tsv>();
}

} // namespace tavro::normaliser::bn
