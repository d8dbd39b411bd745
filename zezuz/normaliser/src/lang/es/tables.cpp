#include "lang/es/tables.h"

#include "built_once.h"
#include "lang/es/embedded_tables.h"
#include "lang/es/number_forms.h"
#include "lang/es/number_words.h"
#include "text/table_index.h"
#include "text/utf8.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace tavro::normaliser::es {
namespace {

std::optional<std::size_t> value_of(std::string_view digits)
{
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return n;
}

// The table's words placed by the value of their digits column.
template <std::size_t N>
std::array<std::optional<std::string>, N> slots_by_value(const WordTable& table)
{
    std::array<std::optional<std::string>, N> out;
    for (const WordTableEntry& row : table.entries)
        if (const auto n = value_of(row.spoken); n && *n < N && !out[*n])
            out[*n] = row.written;
    return out;
}

// The same rows looked up by their second column.
WordTable reversed(const WordTable& table)
{
    std::vector<WordTableEntry> rows;
    for (const WordTableEntry& row : table.entries)
        rows.push_back({row.spoken, row.written, row.weight});
    return word_table_build(std::move(rows));
}

} // namespace

#define ES_TABLE(accessor, tsv)                                                                   \
    const WordTable& accessor()                                                                   \
    {                                                                                             \
        static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(tables::tsv()); });   \
        return table.get();                                                                       \
    }

ES_TABLE(es_unit_word_table, unit_words_tsv)
ES_TABLE(es_teen_word_table, teen_words_tsv)
ES_TABLE(es_twenty_word_table, twenty_words_tsv)
ES_TABLE(es_decade_word_table, decade_words_tsv)
ES_TABLE(es_hundred_word_table, hundred_words_tsv)
ES_TABLE(es_zero_word_table, zero_word_tsv)
ES_TABLE(es_abbreviations, abbreviations_tsv)
ES_TABLE(es_ordinal_suffixes, ordinal_suffixes_tsv)
ES_TABLE(es_months, months_tsv)
ES_TABLE(es_vulgar_fractions, vulgar_fractions_tsv)
ES_TABLE(es_fraction_denominators, fraction_denominators_tsv)
ES_TABLE(es_illion_fractions, illion_fractions_tsv)
ES_TABLE(es_electronic_symbols, electronic_symbols_tsv)
ES_TABLE(es_domain_endings, domain_endings_tsv)
ES_TABLE(es_ip_phrases, ip_phrases_tsv)
ES_TABLE(es_call_phrases, call_phrases_tsv)
ES_TABLE(es_quantities, quantities_tsv)
ES_TABLE(es_measure_units, measure_units_tsv)
ES_TABLE(es_measure_rate_units, measure_rate_units_tsv)
ES_TABLE(es_units_masculine, units_masculine_tsv)
ES_TABLE(es_units_feminine, units_feminine_tsv)
ES_TABLE(es_math_operators, math_operators_tsv)
ES_TABLE(es_currencies, currencies_tsv)
ES_TABLE(es_minor_currencies, minor_currencies_tsv)
ES_TABLE(es_currencies_masculine, currencies_masculine_tsv)
ES_TABLE(es_currencies_feminine, currencies_feminine_tsv)
ES_TABLE(es_time_zones, time_zones_tsv)
ES_TABLE(es_time_suffixes, time_suffixes_tsv)
ES_TABLE(es_minute_names, minute_names_tsv)
ES_TABLE(es_morning_hours, morning_hours_tsv)
ES_TABLE(es_afternoon_hours, afternoon_hours_tsv)
ES_TABLE(es_night_hours, night_hours_tsv)
ES_TABLE(es_month_abbreviations, month_abbreviations_tsv)
ES_TABLE(es_weekdays, weekdays_tsv)
ES_TABLE(es_eras, eras_tsv)
ES_TABLE(es_roman_thousands, roman_thousands_tsv)
ES_TABLE(es_roman_hundreds, roman_hundreds_tsv)
ES_TABLE(es_roman_tens, roman_tens_tsv)
ES_TABLE(es_roman_units, roman_units_tsv)
ES_TABLE(es_roman_exclusions, roman_exclusions_tsv)

#define ES_REVERSED_TABLE(accessor, tsv)                                                            \
    const WordTable& accessor()                                                                     \
    {                                                                                               \
        static const BuiltOnce<WordTable> table(+[] { return reversed(load_tsv_table(tables::tsv())); }); \
        return table.get();                                                                         \
    }

ES_REVERSED_TABLE(es_ordinal_units, ordinal_units_tsv)
ES_REVERSED_TABLE(es_ordinal_teens, ordinal_teens_tsv)
ES_REVERSED_TABLE(es_ordinal_twenties, ordinal_twenties_tsv)
ES_REVERSED_TABLE(es_ordinal_decades, ordinal_decades_tsv)
ES_REVERSED_TABLE(es_ordinal_hundreds, ordinal_hundreds_tsv)

#undef ES_REVERSED_TABLE

#undef ES_TABLE

const WordSlots10& es_digit_words()
{
    static const BuiltOnce<WordSlots10> slots(+[] {
        WordSlots10 out = slots_by_value<10>(es_unit_word_table());
        out[0].reset();
        return out;
    });
    return slots.get();
}

const WordSlots10& es_hundreds_by_digit()
{
    static const BuiltOnce<WordSlots10> slots(+[] { return slots_by_value<10>(es_hundred_word_table()); });
    return slots.get();
}

const WordSlots100& es_tens_word_table()
{
    static const BuiltOnce<WordSlots100> slots(+[] {
        const auto teens = slots_by_value<100>(es_teen_word_table());
        const auto twenties = slots_by_value<100>(es_twenty_word_table());
        const auto decades = slots_by_value<10>(es_decade_word_table());
        const WordSlots10& digits = es_digit_words();
        WordSlots100 out;
        for (std::size_t v = 10; v < 100; ++v) {
            if (teens[v])
                out[v] = teens[v];
            else if (twenties[v])
                out[v] = twenties[v];
            else if (decades[v / 10])
                out[v] = v % 10 == 0 ? *decades[v / 10] : *decades[v / 10] + " y " + digits[v % 10].value_or("");
        }
        return out;
    });
    return slots.get();
}

const WordSlots1000& es_block_word_table()
{
    static const BuiltOnce<WordSlots1000> slots(+[] {
        WordSlots1000 out;
        for (std::size_t v = 1; v < 1000; ++v)
            out[v] = es_words_under_thousand(static_cast<unsigned>(v));
        return out;
    });
    return slots.get();
}

const std::vector<char32_t>& es_abbreviation_first_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] { return first_char_index(es_abbreviations()); });
    return chars.get();
}

const std::vector<char32_t>& es_electronic_symbol_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out;
        for (const WordTableEntry& row : es_electronic_symbols().entries) {
            const CodePoints written = to_code_points(row.written);
            if (written.size() != 1)
                throw std::logic_error("an address symbol is one character: \"" + row.written + "\"");
            out.push_back(written.front());
        }
        return out;
    });
    return chars.get();
}

const std::vector<char32_t>& es_currency_first_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] { return first_char_index(es_currencies()); });
    return chars.get();
}

const std::vector<char32_t>& es_ordinal_suffix_first_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out = first_char_index(es_ordinal_suffixes());
        out.push_back('.');
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    });
    return chars.get();
}

const std::vector<std::optional<EsYearWords>>& es_year_words_table()
{
    using Rows = std::vector<std::optional<EsYearWords>>;
    static const BuiltOnce<Rows> rows(+[] {
        Rows out(10000);
        for (std::size_t n = 10; n < out.size(); ++n)
            if (const auto cardinal = es_cardinal_words(std::to_string(n)))
                out[n] = EsYearWords{es_full_uno(cardinal->words), cardinal->adjustment};
        return out;
    });
    return rows.get();
}

const std::vector<char32_t>& es_date_start_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out{'s', 'a'};
        for (const WordTableEntry& row : es_months().entries)
            out.push_back(to_code_points(row.spoken).front());
        for (const WordTable* table : {&es_month_abbreviations(), &es_weekdays()}) {
            const std::vector<char32_t> firsts = first_char_index(*table);
            out.insert(out.end(), firsts.begin(), firsts.end());
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    });
    return chars.get();
}

} // namespace tavro::normaliser::es
