/*
 * Parses the embedded TSV texts into the lookup tables of the Greek readers and the classifier.
 * Each table sits in a function-local static BuiltOnce and is handed out by const reference or
 * pointer. rows_of checks the column count before a builder takes cells by index. The classifier
 * tables are derived from the other tables, so a new row there also reaches the character and word
 * sets made from it.
 */
#include "lang/el/tables.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/el/embedded_tables.h"
#include "lang/el/numeric.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <array>

namespace tavro::normaliser::el {
namespace {

std::vector<TsvRow> rows_of(std::string_view text, std::size_t columns,
                            TsvOptions::Comments comments = TsvOptions::Comments::hash)
{
    TsvOptions options;
    options.columns = columns;
    options.comments = comments;
    std::vector<TsvRow> rows = read_tsv_rows(text, options);
    // The builders index cells without a check of their own, so a short row must stop here with an
    // exception. Extra columns are let through.
    for (const TsvRow& row : rows)
        if (row.size() < columns)
            throw std::logic_error("a Greek table row has too few columns");
    return rows;
}

// Splits a cell at single spaces. Two spaces in a row would give an empty form, so the forms must
// stand exactly one space apart.
std::vector<std::string> forms_of(const std::string& cell)
{
    std::vector<std::string> out;
    for (std::size_t from = 0; from < cell.size();) {
        const std::size_t space = cell.find(' ', from);
        const std::size_t to = space == std::string::npos ? cell.size() : space;
        out.push_back(cell.substr(from, to - from));
        from = to + 1;
    }
    return out;
}

std::u32string chars_of(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        out += decode_at(text, i, length);
        // Moves on by at least one byte, so a decoded length of zero cannot hold the loop in
        // place.
        i += length == 0 ? 1 : length;
    }
    return out;
}

// Unit rows in order, each form its own entry.
std::vector<ElUnit> unit_entries()
{
    std::vector<ElUnit> out;
    for (const TsvRow& row : rows_of(tables::units_tsv(), 4))
        for (std::string& form : forms_of(row[0]))
            out.push_back({std::move(form), row[1], row[2], row[3] == "f", row[3] == "m"});
    return out;
}

constexpr std::array<std::string_view, 20> other_follow_words{
    "με",           "προς",          "π.Χ.",           "πΧ",             "π.Κ.Χ.",         "μ.Χ.",         "μΧ",
    "Κ.Χ.",         "π.μ.",          "πμ",             "μ.μ.",           "μμ",             "εκατομμύριο",  "εκατομμύρια",
    "εκατ.",        "δισεκατομμύριο", "δισεκατομμύρια", "δισ.",          "τρισεκατομμύριο", "τρισεκατομμύρια"};

} // namespace

// Units are grouped by the last character of their written form, so a reader needs to look only at
// those that can end its text. Within a group they keep the order of the rows.
const std::unordered_map<char32_t, std::vector<ElUnit>>& el_unit_table()
{
    // The unary plus turns the lambda into a plain function pointer; a builder can therefore
    // capture nothing.
    static const BuiltOnce<std::unordered_map<char32_t, std::vector<ElUnit>>> table(+[] {
        std::unordered_map<char32_t, std::vector<ElUnit>> out;
        for (ElUnit& unit : unit_entries())
            out[last_code_point(unit.written)].push_back(std::move(unit));
        return out;
    });
    return table.get();
}

const std::vector<ElCurrency>& el_currency_table()
{
    static const BuiltOnce<std::vector<ElCurrency>> table(+[] {
        std::vector<ElCurrency> out;
        // The last field is true for "f" alone; other text in that column counts as false.
        for (TsvRow& row : rows_of(tables::currencies_tsv(), 4))
            out.push_back({std::move(row[0]), std::move(row[1]), std::move(row[2]), row[3] == "f"});
        return out;
    });
    return table.get();
}

const std::vector<ElCentCurrency>& el_cent_currency_table()
{
    static const BuiltOnce<std::vector<ElCentCurrency>> table(+[] {
        std::vector<ElCentCurrency> out;
        for (TsvRow& row : rows_of(tables::cent_currencies_tsv(), 6))
            out.push_back({std::move(row[0]), std::move(row[1]), std::move(row[2]), std::move(row[3]),
                           std::move(row[4]), std::move(row[5])});
        return out;
    });
    return table.get();
}

const std::vector<std::string>& el_month_genitive_table()
{
    static const BuiltOnce<std::vector<std::string>> table(+[] {
        std::vector<std::string> out;
        for (TsvRow& row : rows_of(tables::month_genitives_tsv(), 1))
            out.push_back(std::move(row[0]));
        return out;
    });
    return table.get();
}

const std::string* el_vulgar_fraction_words(std::string_view written)
{
    static const BuiltOnce<std::unordered_map<std::string, std::string>> table(+[] {
        std::unordered_map<std::string, std::string> out;
        // emplace keeps the first row when a written form occurs twice.
        for (TsvRow& row : rows_of(tables::vulgar_fractions_tsv(), 2))
            out.emplace(std::move(row[0]), std::move(row[1]));
        return out;
    });
    const auto found = table.get().find(std::string(written));
    // The pointer leads into the static table, which is not changed after it is built, so callers
    // may keep it without owning it.
    return found == table.get().end() ? nullptr : &found->second;
}

const std::vector<std::string>& el_regnal_name_table()
{
    static const BuiltOnce<std::vector<std::string>> table(+[] {
        std::vector<std::string> out;
        for (TsvRow& row : rows_of(tables::regnal_names_tsv(), 1))
            out.push_back(std::move(row[0]));
        return out;
    });
    return table.get();
}

// Each pair of text function and comment style is an instantiation with its own static, so the six
// tables below share this body without sharing data.
template <std::string_view (*text)(), TsvOptions::Comments comments = TsvOptions::Comments::hash>
const std::vector<ElWrittenSpoken>& written_spoken()
{
    static const BuiltOnce<std::vector<ElWrittenSpoken>> table(+[] {
        std::vector<ElWrittenSpoken> out;
        for (TsvRow& row : rows_of(text(), 2, comments))
            out.push_back({std::move(row[0]), std::move(row[1])});
        return out;
    });
    return table.get();
}

const std::vector<ElWrittenSpoken>& el_abbreviation_table() { return written_spoken<tables::abbreviations_tsv>(); }
const std::vector<ElWrittenSpoken>& el_title_table() { return written_spoken<tables::titles_tsv>(); }
const std::vector<ElWrittenSpoken>& el_number_sign_table() 
{
    // Its last sign is "#": the table has no comment lines.
    return written_spoken<tables::number_signs_tsv, TsvOptions::Comments::none>();
}
const std::vector<ElWrittenSpoken>& el_system_table() { return written_spoken<tables::systems_tsv>(); }
const std::vector<ElWrittenSpoken>& el_division_table() { return written_spoken<tables::divisions_tsv>(); }
const std::vector<ElWrittenSpoken>& el_century_table() { return written_spoken<tables::centuries_tsv>(); }

// The order of the rows matters: the ruler's reading in roman.cpp takes row value - 1 for a Greek
// numeral, so row n must hold the numeral of n.
const std::vector<ElRomanNumeral>& el_roman_numeral_table()
{
    static const BuiltOnce<std::vector<ElRomanNumeral>> table(+[] {
        std::vector<ElRomanNumeral> out;
        for (TsvRow& row : rows_of(tables::roman_numerals_tsv(), 3))
            out.push_back({std::move(row[0]), std::move(row[1]), std::move(row[2])});
        return out;
    });
    return table.get();
}

// Gives 0 for letters not in the table, so no row may have 0 as its real value. std::stoul throws
// during the build if the second cell is no number.
unsigned el_greek_numeral_value(std::string_view letters)
{
    static const BuiltOnce<std::unordered_map<std::string, unsigned>> table(+[] {
        std::unordered_map<std::string, unsigned> out;
        for (TsvRow& row : rows_of(tables::greek_numerals_tsv(), 2))
            out.emplace(std::move(row[0]), static_cast<unsigned>(std::stoul(row[1])));
        return out;
    });
    const auto found = table.get().find(std::string(letters));
    return found == table.get().end() ? 0 : found->second;
}

const std::vector<ElEra>& el_era_table()
{
    static const BuiltOnce<std::vector<ElEra>> table(+[] {
        std::vector<ElEra> out;
        for (TsvRow& row : rows_of(tables::eras_tsv(), 2))
            out.push_back({std::move(row[0]), std::move(row[1])});
        return out;
    });
    return table.get();
}

// Builds the sets in one pass over the other tables, which are themselves built on demand by the
// calls made here.
const ElClassifierTables& el_classifier_tables()
{
    static const BuiltOnce<ElClassifierTables> tables(+[] {
        ElClassifierTables out;
        out.unit_last_chars = {U'%', U'‰'};
        // Files a word under its first character, already decoded, so it can be compared with a
        // text held as code points.
        auto file = [&out](std::string_view word) { out.follow_words[first_code_point(word)].push_back(chars_of(word)); };
        for (const ElUnit& unit : unit_entries()) {
            out.unit_last_chars.insert(last_code_point(unit.written));
            file(unit.written);
        }
        for (const std::string& month : el_month_genitive_table())
            file(month);
        for (const std::string_view word : other_follow_words)
            file(word);
        // With no space in the form, find gives npos and the whole form is kept.
        const auto first_word = [](const std::string& form) { return form.substr(0, form.find(' ')); };
        out.prefix_words.insert("δεκαετία");
        for (const std::string& name : el_regnal_name_table()) {
            out.numeral_context_first_chars.insert(first_code_point(name));
            out.prefix_words.insert(first_word(name));
        }
        out.abbreviation_first_chars = {U'&', U'©', U'§'};
        for (const auto* table : {&el_abbreviation_table(), &el_title_table(), &el_number_sign_table(), &el_system_table()})
            for (const ElWrittenSpoken& row : *table)
                out.abbreviation_first_chars.insert(first_code_point(row.written));
        // Titles and number signs give their first word only; a form of several words is thus
        // known by its opening word.
        for (const auto* table : {&el_title_table(), &el_number_sign_table()})
            for (const ElWrittenSpoken& row : *table)
                out.prefix_words.insert(first_word(row.written));
        for (const auto* table : {&el_division_table(), &el_century_table()})
            for (const ElWrittenSpoken& row : *table) {
                out.numeral_context_first_chars.insert(first_code_point(row.written));
                out.prefix_words.insert(first_word(row.written));
            }
        for (const ElRomanNumeral& numeral : el_roman_numeral_table())
            out.numeral_context_first_chars.insert(first_code_point(numeral.written));
        // The copy must come after the last insertion into prefix_words; a prefix added later
        // would be missing from crossing_first_words.
        out.crossing_first_words = out.prefix_words;
        out.crossing_first_words.insert({"©", "§"});
        for (const auto* table : {&el_title_table(), &el_number_sign_table(), &el_system_table()})
            for (const ElWrittenSpoken& row : *table)
                out.crossing_first_words.insert(row.written);
        for (const ElRomanNumeral& numeral : el_roman_numeral_table())
            out.crossing_first_words.insert(numeral.written);
        // Cent currencies are listed before the others, and the vector keeps both this order and
        // any form that occurs twice.
        for (const ElCentCurrency& currency : el_cent_currency_table())
            out.currency_forms.push_back(currency.written);
        for (const ElCurrency& currency : el_currency_table())
            out.currency_forms.push_back(currency.written);
        return out;
    });
    return tables.get();
}

} // namespace tavro::normaliser::el
