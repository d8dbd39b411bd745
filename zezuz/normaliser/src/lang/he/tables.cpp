/*
 * Builds the lookup structures that the Hebrew readers share out of embedded rows of text cells.
 * Some getters hand the rows on as they are; others reshape them into lists indexed by value,
 * maps, tables of opening words or sets of prefixes. What is built here is kept in function-local
 * statics, so callers hold references to shared const data. Several builders call other getters,
 * such as the money index and prefix set, which draw on both currency lists, so these calls must
 * never form a cycle.
 */
#include "lang/he/tables.h"

#include "built_once.h"
#include "lang/common/embedded_map.h"
#include "lang/common/embedded_table.h"
#include "lang/common/last_code_point.h"
#include "lang/he/embedded_tables.h"
#include "text/table_cells.h"
#include "text/utf8.h"

#include <charconv>

namespace tavro::normaliser::he {
namespace {

// Puts row[1] at index row[0] / step: with step 100 a row for 300 lands at index 3. Values the
// table leaves out stay as empty strings, so an empty entry means there is no word. Division
// truncates, so two rows within one step share an index and the later one wins.
std::vector<std::string> words_by_value(const Rows& rows, unsigned step)
{
    std::vector<std::string> words;
    for (const TsvRow& row : rows) {
        const unsigned value = cell_number(row[0]) / step;
        // Rows may come in any order, since the list grows only when a value lies past its end.
        if (words.size() <= value)
            words.resize(value + 1);
        words[value] = row[1];
    }
    return words;
}

// Text and Step are template arguments, so each pair has its own static list and the lambda needs
// no capture.
template <std::string_view (*Text)(), unsigned Step>
const std::vector<std::string>& by_value()
{
    static const BuiltOnce<std::vector<std::string>> words([] { return words_by_value(embedded_rows<Text>(), Step); });
    return words.get();
}

// Cuts a cell at its bars: "a|b" gives "a" and "b", and "a||b" keeps an empty form in the middle.
// An empty cell gives no forms, and a bar at the very end adds none. The last form has no bar
// after it, so the search result is capped at the cell's size.
std::vector<std::string> split_forms(std::string_view cell)
{
    std::vector<std::string> forms;
    std::size_t from = 0;
    while (from < cell.size()) {
        const std::size_t bar = std::min(cell.find('|', from), cell.size());
        forms.emplace_back(cell.substr(from, bar - from));
        from = bar + 1;
    }
    return forms;
}

// Inserts every prefix of form cut at a character boundary; a prefix stays
// marked whole once any form makes it whole.
void insert_prefixes(std::unordered_map<std::string, bool>& prefixes, const std::string& form)
{
    std::size_t at = 0;
    while (at < form.size()) {
        std::size_t length = 1;
        decode_at(form, at, length);
        at += length;
        // A new key starts as false. After "kmh" the entries "k" and "km" are false and "kmh" is
        // true; adding "km" then turns "km" true, and adding "kmh" again would not turn it back.
        // An empty form inserts nothing.
        bool& whole = prefixes[form.substr(0, at)];
        whole = whole || at == form.size();
    }
}

// The currency forms the money walk looks for: the main currencies' forms
// (the plural "דולרים" aside) and the other currencies' written forms.
std::vector<std::string> currency_forms()
{
    // The main currencies' prefixes are left out here; he_money_prefix_set adds them itself.
    std::vector<std::string> forms;
    for (const HeMainCurrency& currency : he_main_currencies())
        for (const std::string& form : currency.suffixes)
            if (form != "דולרים")
                forms.push_back(form);
    for (const HeOtherCurrency& currency : he_other_currencies())
        forms.push_back(currency.written);
    return forms;
}

} // namespace

const std::vector<std::string>& he_ones(bool masculine)
{
    return masculine ? by_value<tables::ones_masculine_tsv, 1>() : by_value<tables::ones_feminine_tsv, 1>();
}
const std::vector<std::string>& he_tens() { return by_value<tables::tens_tsv, 10>(); }
const std::vector<std::string>& he_hundreds() { return by_value<tables::hundreds_tsv, 100>(); }
const std::vector<std::string>& he_thousands() { return by_value<tables::thousands_tsv, 1000>(); }
const Rows& he_time_zone_rows() { return embedded_rows<tables::time_zones_tsv>(); }
const std::vector<std::string>& he_ordinal_words() { return by_value<tables::ordinal_words_tsv, 1>(); }

const std::unordered_map<std::string, std::string>& he_definite_ordinals()
{
    return embedded_map<tables::definite_ordinals_tsv>();
}

const std::vector<std::string>& he_roman_ordinals(bool masculine)
{
    // One pass fills both genders: cell 1 goes to list 0, the masculine, and cell 2 to list 1, the
    // feminine. Every row therefore needs three cells, and the choice of index in the return must
    // match this column order.
    static const BuiltOnce<std::vector<std::vector<std::string>>> columns([] {
        std::vector<std::vector<std::string>> out(2);
        for (const TsvRow& row : embedded_rows<tables::roman_ordinals_tsv>())
            for (std::size_t c = 0; c < 2; ++c) {
                const unsigned value = cell_number(row[0]);
                if (out[c].size() <= value)
                    out[c].resize(value + 1);
                out[c][value] = row[1 + c];
            }
        return out;
    });
    return columns.get()[masculine ? 0 : 1];
}

const Rows& he_roman_word_rows() { return embedded_rows<tables::roman_words_tsv>(); }
const Rows& he_month_form_rows() { return embedded_rows<tables::month_forms_tsv>(); }
const std::vector<std::string>& he_month_names() { return by_value<tables::month_names_tsv, 1>(); }
const Rows& he_era_rows() { return embedded_rows<tables::era_words_tsv>(); }
const Rows& he_decade_rows() { return embedded_rows<tables::decades_tsv>(); }
const Rows& he_electronic_ending_rows() { return embedded_rows<tables::electronic_endings_tsv>(); }
const Rows& he_electronic_separator_rows() { return embedded_rows<tables::electronic_separators_tsv>(); }
const Rows& he_electronic_scheme_rows() { return embedded_rows<tables::electronic_schemes_tsv>(); }
const Rows& he_serial_product_rows() { return embedded_rows<tables::serial_products_tsv>(); }
const Rows& he_serial_power_rows() { return embedded_rows<tables::serial_powers_tsv>(); }

const Rows& he_whitelist_symbol_rows() { return embedded_rows<tables::whitelist_symbols_tsv>(); }
const Rows& he_number_word_rows() { return embedded_rows<tables::number_words_tsv>(); }
const Rows& he_whitelist_sign_rows() { return embedded_rows<tables::number_signs_tsv>(); }
const Rows& he_whitelist_operator_rows() { return embedded_rows<tables::operators_tsv>(); }

const std::unordered_map<std::string, std::vector<std::string>>& he_whitelist()
{
    // A written form may have several rows. Their spoken forms pile up under one key, and
    // he_whitelist_readings offers each of them at the same weight.
    static const BuiltOnce<std::unordered_map<std::string, std::vector<std::string>>> map([] {
        std::unordered_map<std::string, std::vector<std::string>> out;
        for (const TsvRow& row : embedded_rows<tables::whitelist_tsv>())
            out[row[0]].push_back(row[1]);
        return out;
    });
    return map.get();
}

const std::unordered_map<std::string, std::string>& he_fraction_names() { return embedded_map<tables::fractions_tsv>(); }

const WordTable& he_whitelist_start_words()
{
    static const BuiltOnce<WordTable> table([] {
        std::vector<WordTableEntry> entries;
        for (const TsvRow& row : embedded_rows<tables::whitelist_tsv>())
            entries.push_back({row[0], row[1]});
        // The byte test keeps number words that start outside ASCII. "§" and "©" also start with a
        // byte above 0x80 in UTF-8, so they have to be excluded by name.
        for (const TsvRow& row : he_number_word_rows())
            if (static_cast<unsigned char>(row[0][0]) >= 0x80 && row[0] != "§" && row[0] != "©")
                entries.push_back({row[0], row[1]});
        return word_table_build(std::move(entries));
    });
    return table.get();
}

const WordTable& he_roman_context_words()
{
    static const BuiltOnce<WordTable> table([] {
        std::vector<WordTableEntry> entries;
        for (const TsvRow& row : he_roman_word_rows())
            entries.push_back({row[0], row[0]});
        // These two words are added in code to those from the table; as with the rows, each word
        // serves as both key and value.
        for (const std::string word : {"המאה", "במאה"})
            entries.push_back({word, word});
        return word_table_build(std::move(entries));
    });
    return table.get();
}

const std::unordered_map<char32_t, std::vector<std::string>>& he_date_word_index()
{
    static const BuiltOnce<std::unordered_map<char32_t, std::vector<std::string>>> index([] {
        std::unordered_map<char32_t, std::vector<std::string>> out;
        // Only the first code point is needed for the key, so the length that decode_at works out
        // is dropped. Words that share a first letter stay in one bucket in the order they were
        // inserted, which is why the months must go in before the eras.
        const auto insert = [&](const std::string& word) {
            std::size_t length = 1;
            out[decode_at(word, 0, length)].push_back(word);
        };
        for (const TsvRow& row : he_month_form_rows())
            insert(row[0]);
        for (const TsvRow& row : he_era_rows())
            if (row[0] != "לספירה הנוצרית")
                insert(row[0]);
        return out;
    });
    return index.get();
}

const WordTable& he_date_start_words()
{
    static const BuiltOnce<WordTable> table([] {
        std::vector<WordTableEntry> entries{{"שנות ה-", "שנות ה-"}};
        // Hebrew letters start with a byte above 0x80 in UTF-8, so this test leaves out the Hebrew
        // month forms. They can still be found through he_date_word_index.
        for (const TsvRow& row : he_month_form_rows())
            if (static_cast<unsigned char>(row[0][0]) < 0x80)
                entries.push_back({row[0], row[0]});
        return word_table_build(std::move(entries));
    });
    return table.get();
}

const std::unordered_map<std::string, std::string>& he_electronic_words() { return embedded_map<tables::electronic_words_tsv>(); }

const std::vector<std::string>& he_letter_names()
{
    // The first cell is ignored and a name's position is its row's position, so the table has to
    // run from A to Z without gaps.
    static const BuiltOnce<std::vector<std::string>> names([] {
        std::vector<std::string> out;
        for (const TsvRow& row : embedded_rows<tables::letter_names_tsv>())
            out.push_back(row[1]);
        return out;
    });
    return names.get();
}

const std::vector<HeUnit>& he_measure_units()
{
    static const BuiltOnce<std::vector<HeUnit>> units([] {
        std::vector<HeUnit> out;
        for (const TsvRow& row : embedded_rows<tables::units_tsv>()) {
            // The optional third cell has two uses: the word "temperature" sets the flag, and any
            // other text is the plural. One row can't give both, so a temperature unit has an
            // empty plural.
            HeUnit unit{row[0], row[1], "", false};
            if (row.size() > 2 && row[2] == "temperature")
                unit.temperature = true;
            else if (row.size() > 2)
                unit.plural = row[2];
            out.push_back(std::move(unit));
        }
        return out;
    });
    return units.get();
}

const std::unordered_map<std::string, bool>& he_measure_unit_prefixes()
{
    // With every prefix as a key, a caller can lengthen a candidate one character at a time and
    // stop at the first miss, while true marks the places where a unit may end.
    static const BuiltOnce<std::unordered_map<std::string, bool>> prefixes([] {
        std::unordered_map<std::string, bool> out;
        for (const HeUnit& unit : he_measure_units())
            insert_prefixes(out, unit.written);
        return out;
    });
    return prefixes.get();
}

const std::vector<HeMainCurrency>& he_main_currencies()
{
    static const BuiltOnce<std::vector<HeMainCurrency>> currencies([] {
        std::vector<HeMainCurrency> out;
        for (const TsvRow& row : embedded_rows<tables::main_currencies_tsv>()) {
            // The first two cells are bar-separated lists; the other four fill plural, singular,
            // two and one in the order HeMainCurrency declares them, so reordering those fields
            // would silently swap words.
            HeMainCurrency currency{split_forms(row[0]), split_forms(row[1]), row[2], row[3], row[4], row[5]};
            // A "-" in the plural cell means the currency has no words of its own, and all four
            // are blanked whatever the other cells hold.
            if (currency.plural == "-")
                currency.plural = currency.singular = currency.two = currency.one = "";
            out.push_back(std::move(currency));
        }
        return out;
    });
    return currencies.get();
}

const std::vector<HeOtherCurrency>& he_other_currencies()
{
    // Only the exact word "precedes" in the third cell sets the flag; a missing cell or other text
    // leaves it false.
    static const BuiltOnce<std::vector<HeOtherCurrency>> currencies([] {
        std::vector<HeOtherCurrency> out;
        for (const TsvRow& row : embedded_rows<tables::other_currencies_tsv>())
            out.push_back({row[0], row[1], row.size() > 2 && row[2] == "precedes"});
        return out;
    });
    return currencies.get();
}

const Rows& he_dollar_variant_rows() { return embedded_rows<tables::dollar_variants_tsv>(); }
const Rows& he_money_per_unit_rows() { return embedded_rows<tables::per_units_tsv>(); }

const std::unordered_map<char32_t, std::vector<std::string>>& he_money_ending_index()
{
    // Keyed by the last character, so a search working back from the end of a text need only
    // compare the forms in one bucket.
    static const BuiltOnce<std::unordered_map<char32_t, std::vector<std::string>>> index([] {
        std::unordered_map<char32_t, std::vector<std::string>> out;
        for (const std::string& form : currency_forms())
            out[last_code_point(form)].push_back(form);
        return out;
    });
    return index.get();
}

const std::unordered_map<std::string, bool>& he_money_prefix_set()
{
    // Joins three sources: the forms from currency_forms, the main currencies' prefixes and the
    // written dollar variants. Shared prefixes merge into one entry, which is true if any source
    // has it as a whole form.
    static const BuiltOnce<std::unordered_map<std::string, bool>> prefixes([] {
        std::unordered_map<std::string, bool> out;
        for (const std::string& form : currency_forms())
            insert_prefixes(out, form);
        for (const HeMainCurrency& currency : he_main_currencies())
            for (const std::string& form : currency.prefixes)
                insert_prefixes(out, form);
        for (const TsvRow& row : he_dollar_variant_rows())
            insert_prefixes(out, row[0]);
        return out;
    });
    return prefixes.get();
}

} // namespace tavro::normaliser::he
