#include "lang/ml/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/ml/embedded_tables.h"
#include "lang/ml/number.h"
#include "text/utf8.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace tavro::normaliser::ml {
namespace {

std::array<std::string_view, 90> build_two_digit_words()
{
    std::array<std::string_view, 90> words{};
    for (const WordTableEntry& entry : embedded_word_table<tables::two_digit_words_tsv>().entries) {
        std::string_view key = entry.written;
        if (key.starts_with('+'))
            key.remove_prefix(1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
        if (key.empty() || error != std::errc() || end != key.data() + key.size())
            continue;
        if (value >= 10 && value <= 99)
            words[value - 10] = entry.spoken;
    }
    for (std::string_view word : words)
        if (word.empty())
            throw std::logic_error("Malayalam two-digit table is complete");
    return words;
}

std::vector<char32_t> build_unit_final_chars()
{
    std::vector<char32_t> chars;
    for (const WordTableEntry& entry : ml_unit_words().entries)
        if (!entry.written.empty())
            chars.push_back(to_code_points(entry.written).back());
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

std::vector<std::string> build_number_followers()
{
    std::vector<std::string> words;
    for (const WordTable* source : {&ml_unit_words(), &ml_scale_word_table(), &ml_month_words(), &ml_era_words()})
        for (const WordTableEntry& entry : source->entries)
            words.push_back(entry.written);
    words.emplace_back("സമം");
    std::stable_sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

} // namespace

const std::array<std::string_view, 90>& ml_two_digit_words()
{
    return built_once<std::array<std::string_view, 90>, build_two_digit_words>();
}

const WordTable& ml_unit_words() { return embedded_word_table<tables::units_tsv>(); }
const WordTable& ml_scale_word_table() { return embedded_word_table<tables::scale_words_tsv>(); }
const WordTable& ml_fraction_table() { return embedded_word_table<tables::fractions_tsv>(); }
const WordTable& ml_ordinal_table() { return embedded_word_table<tables::ordinals_tsv>(); }
const WordTable& ml_ordinal_adjective_table() { return embedded_word_table<tables::ordinal_adjectives_tsv>(); }
const WordTable& ml_month_words() { return embedded_word_table<tables::months_tsv>(); }
const WordTable& ml_era_words() { return embedded_word_table<tables::eras_tsv>(); }
const WordTable& ml_month_number_words() { return embedded_word_table<tables::month_numbers_tsv>(); }
const WordTable& ml_hour_words() { return embedded_word_table<tables::hours_tsv>(); }
const WordTable& ml_minute_words() { return embedded_word_table<tables::minutes_tsv>(); }
const WordTable& ml_abbreviation_words() { return embedded_word_table<tables::abbreviations_tsv>(); }
const WordTable& ml_roman_words() { return embedded_word_table<tables::roman_numerals_tsv>(); }
const WordTable& ml_currency_words() { return embedded_word_table<tables::currencies_tsv>(); }

const std::vector<TsvRow>& ml_currency_units()
{
    return embedded_rows<tables::currency_units_tsv>();
}

const std::vector<char32_t>& ml_unit_final_chars()
{
    return built_once<std::vector<char32_t>, build_unit_final_chars>();
}

const std::vector<std::string>& ml_number_followers()
{
    return built_once<std::vector<std::string>, build_number_followers>();
}

std::optional<std::string_view> ml_table_find(const WordTable& table, std::string_view key)
{
    WordLookup lookup = word_table_get(table, key);
    if (const WordTableEntry* entry = lookup.next())
        return std::string_view(entry->spoken);
    return std::nullopt;
}

std::optional<std::string_view> ml_table_find_digits(const WordTable& table, std::string_view key)
{
    const auto digits = ml_ascii_digits(key);
    if (!digits)
        return std::nullopt;
    return ml_table_find(table, *digits);
}

bool ml_table_has_suffix_of(const WordTable& table, std::string_view text)
{
    return std::any_of(table.entries.begin(), table.entries.end(),
                       [&](const WordTableEntry& entry) { return text.ends_with(entry.written); });
}

bool ml_table_has_prefix_of(const WordTable& table, std::string_view text)
{
    return std::any_of(table.entries.begin(), table.entries.end(),
                       [&](const WordTableEntry& entry) { return text.starts_with(entry.written); });
}

bool ml_table_has_key_in(const WordTable& table, std::string_view text)
{
    return std::any_of(table.entries.begin(), table.entries.end(), [&](const WordTableEntry& entry) {
        return text.find(entry.written) != std::string_view::npos;
    });
}

} // namespace tavro::normaliser::ml
