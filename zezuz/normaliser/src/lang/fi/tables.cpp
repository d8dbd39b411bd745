/*
 * Serves the Finnish word tables, parsed from embedded tab-separated text, as constant references.
 * Plain accessors return whole tables; for units and currencies there are also indexes from a
 * first or last code point to row numbers, built from those same rows. Each index is built once
 * and then shared. Several readers use a row's position as its meaning, so the order of rows in
 * some tables is part of their content.
 */
#include "lang/fi/tables.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/common/table_columns.h"
#include "lang/fi/embedded_tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

namespace tavro::normaliser::fi {
namespace {

// A named array, because a string literal cannot be a template argument.
constexpr char finnish[] = "Finnish";

// Every accessor keeps a reference to its table once built: the readers
// look tables up at every character, where the once-only guard would cost
// more than the look-up.
using CharRows = std::unordered_map<char32_t, std::vector<std::uint32_t>>;

template <TableText text>
const std::vector<FiCaseForm>& case_forms()
{
    return table_records<FiCaseForm, finnish, text, 3>();
}

std::uint32_t number_of(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be a number that fits: an empty field, "-1", "12x" and an overflowing
    // value all throw, so a bad row does not pass as zero.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::logic_error("a Finnish numeral row has no value");
    return value;
}

FiNumeral numeral_of(TsvRow& row)
{
    // Moves the text out of the row, which must not be read afterwards. A row of two columns gets
    // an empty adessive.
    return {std::move(row[0]), number_of(row[1]), row.size() > 2 ? std::move(row[2]) : std::string()};
}

template <TableText text>
const std::vector<FiNumeral>& numerals()
{
    return table_records<FiNumeral, finnish, text, 2, numeral_of>();
}

// Only the exact text "1" sets the flag; anything else leaves it false.
FiPrefix prefix_of(TsvRow& row) { return {std::move(row[0]), std::move(row[1]), row[2] == "1"}; }

// Groups row numbers by the code point that pick returns. With last_code_point, "m" in row 0 and
// "km" in row 1 both land under "m" as 0, 1. Numbers stay in table order, and rows with an empty
// symbol are skipped.
template <class Row>
CharRows index_by(const std::vector<Row>& rows, char32_t (*pick)(std::string_view))
{
    CharRows out;
    for (std::uint32_t i = 0; i < rows.size(); ++i)
        if (!rows[i].symbol.empty())
            out[pick(rows[i].symbol)].push_back(i);
    return out;
}

const std::vector<std::uint32_t>& rows_for(const CharRows& rows, char32_t c)
{
    // One shared empty list lets a miss return a reference as well, so callers can loop over the
    // result without a test.
    static const std::vector<std::uint32_t> none;
    const auto it = rows.find(c);
    return it == rows.end() ? none : it->second;
}

const CharRows& unit_last_chars()
{
    // The first static owns the index and the second keeps a reference into it, so later calls
    // skip the guard inside get. The unary plus turns the lambda into a plain function pointer.
    static const BuiltOnce<CharRows> index(+[] { return index_by(fi_unit_rows(), last_code_point); });
    static const auto& built = index.get();
    return built;
}

const CharRows& currency_first_chars()
{
    static const BuiltOnce<CharRows> index(+[] { return index_by(fi_currency_rows(), first_code_point); });
    static const auto& built = index.get();
    return built;
}

// The same currency rows keyed by the end of the symbol, for an amount written before its
// currency.
const CharRows& currency_last_chars()
{
    static const BuiltOnce<CharRows> index(+[] { return index_by(fi_currency_rows(), last_code_point); });
    static const auto& built = index.get();
    return built;
}

} // namespace

const std::vector<FiUnit>& fi_unit_rows() { return table_records<FiUnit, finnish, tables::units_tsv, 3>(); }
const std::vector<FiCurrency>& fi_currency_rows()
{
    return table_records<FiCurrency, finnish, tables::currencies_tsv, 5>();
}

// The numbers returned are positions in fi_unit_rows(), so they must be looked up there and in no
// other table.
const std::vector<std::uint32_t>& fi_units_ending_with(char32_t last) { return rows_for(unit_last_chars(), last); }
const std::vector<std::uint32_t>& fi_currencies_starting_with(char32_t first)
{
    return rows_for(currency_first_chars(), first);
}
const std::vector<std::uint32_t>& fi_currencies_ending_with(char32_t last)
{
    return rows_for(currency_last_chars(), last);
}
// Answers whether some currency symbol could start with this character, without looking at the
// rest. facts_of asks it for each character until a currency is found, hence the flat array for
// ASCII and the short list for the others.
bool fi_is_currency_first_char(char32_t c)
{
    struct FirstChars {
        std::array<bool, 128> ascii{};
        std::vector<char32_t> others;
    };
    static const BuiltOnce<FirstChars> chars(+[] {
        FirstChars out;
        for (const FiCurrency& currency : fi_currency_rows()) {
            const char32_t first = first_code_point(currency.symbol);
            if (first < 128)
                out.ascii[first] = true;
            else if (std::find(out.others.begin(), out.others.end(), first) == out.others.end())
                out.others.push_back(first);
        }
        return out;
    });
    static const auto& built = chars.get();
    // Also keeps the index within the 128 entries of the array.
    if (c < 128)
        return built.ascii[c];
    return std::find(built.others.begin(), built.others.end(), c) != built.others.end();
}

const std::vector<FiPair>& fi_fraction_words() { return table_pairs<FiPair, finnish, tables::fractions_tsv>(); }
// The clock markers must come first: fi_read_clock uses only a fixed number of leading rows.
const std::vector<FiPair>& fi_time_suffixes() { return table_pairs<FiPair, finnish, tables::time_suffixes_tsv>(); }
const std::vector<FiPair>& fi_per_unit_suffixes() { return table_pairs<FiPair, finnish, tables::per_unit_suffixes_tsv>(); }
const std::vector<FiPair>& fi_era_suffixes() { return table_pairs<FiPair, finnish, tables::era_suffixes_tsv>(); }
const std::vector<FiPair>& fi_code_words() { return table_pairs<FiPair, finnish, tables::code_words_tsv>(); }
const std::vector<FiPair>& fi_quantity_suffixes() { return table_pairs<FiPair, finnish, tables::quantity_suffixes_tsv>(); }
// The words matter as well as the signs: fi_read_expressions applies its stricter number test to
// rows whose words are "viiva".
const std::vector<FiPair>& fi_operator_words() { return table_pairs<FiPair, finnish, tables::operator_words_tsv>(); }
const std::vector<FiPair>& fi_approximate_units() { return table_pairs<FiPair, finnish, tables::approximate_units_tsv>(); }
const std::vector<FiPair>& fi_address_symbols() { return table_pairs<FiPair, finnish, tables::address_symbols_tsv>(); }
const std::vector<FiPair>& fi_address_prefixes() { return table_pairs<FiPair, finnish, tables::address_prefixes_tsv>(); }
const std::vector<FiPair>& fi_range_currencies() { return table_pairs<FiPair, finnish, tables::range_currencies_tsv>(); }
const std::vector<FiPair>& fi_roman_phrases() { return table_pairs<FiPair, finnish, tables::roman_phrases_tsv>(); }

// Consulted before the ordinal endings: a number and ending listed here keep
// fi_read_context_ordinals from giving an ordinal, even if the table below lists them too.
const std::vector<FiCaseForm>& fi_case_forms() { return case_forms<tables::case_forms_tsv>(); }
const std::vector<FiCaseForm>& fi_ordinal_case_endings() { return case_forms<tables::ordinal_case_endings_tsv>(); }

const std::vector<FiPrefix>& fi_prefix_words()
{
    return table_records<FiPrefix, finnish, tables::prefix_words_tsv, 3, prefix_of>();
}

// Rows must run from January to December, as the date reader takes the row at month minus one.
const std::vector<FiMonth>& fi_months() { return table_records<FiMonth, finnish, tables::months_tsv, 3>(); }

const std::vector<FiNumeral>& fi_name_numerals() { return numerals<tables::name_numerals_tsv>(); }
const std::vector<FiNumeral>& fi_century_numerals() { return numerals<tables::century_numerals_tsv>(); }

// Indexed by the digit itself, so the first row must be the word for 0 and the tenth the word for
// 9.
const std::vector<std::string>& fi_digit_words() { return table_words<finnish, tables::digit_words_tsv>(); }
const std::vector<std::string>& fi_ordinal_words()
{
    static const BuiltOnce<std::vector<std::string>> table(+[] {
        // The empty entry shifts the listed words by one, so that the word for 1 sits at index 1
        // and a value can be used as the index unchanged.
        std::vector<std::string> out{std::string()};
        const auto& listed = table_words<finnish, tables::ordinal_words_tsv>();
        out.insert(out.end(), listed.begin(), listed.end());
        return out;
    });
    static const auto& built = table.get();
    return built;
}
const std::vector<std::string>& fi_tens_ordinal_words() { return table_words<finnish, tables::tens_ordinals_tsv>(); }
const std::vector<std::string>& fi_ordinal_context_words() { return table_words<finnish, tables::ordinal_context_words_tsv>(); }
const std::vector<std::string>& fi_regnal_names() { return table_words<finnish, tables::regnal_names_tsv>(); }
const std::vector<std::string>& fi_chapter_words() { return table_words<finnish, tables::chapter_words_tsv>(); }
const std::vector<std::string>& fi_century_words() { return table_words<finnish, tables::century_words_tsv>(); }

std::optional<std::string_view> fi_pair_words(const std::vector<FiPair>& pairs, std::string_view written)
{
    // The first matching row wins if a written form is listed twice. The result is a view into
    // that row, so it must not outlive the table passed in.
    for (const FiPair& pair : pairs)
        if (pair.written == written)
            return pair.words;
    return std::nullopt;
}

bool fi_contains(const std::vector<std::string>& words, std::string_view word)
{
    // Compares whole words byte for byte, so case and inflection count; each form to be recognised
    // needs its own row.
    return std::find(words.begin(), words.end(), word) != words.end();
}

} // namespace tavro::normaliser::fi
