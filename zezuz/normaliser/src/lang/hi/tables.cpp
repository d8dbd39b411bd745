/*
 * Turns the embedded table texts into the containers that Hindi lookups use: maps, written and
 * spoken pairs, currency triples, word lists, code point keys and tries. One template per
 * container shape takes the table's text function as its argument, and a function-local static
 * keeps the result, so accessors hand out references to shared data instead of parsing again. Some
 * accessors build on others: month keys come from the month names, and the address and number
 * tries from several word lists. The last two functions bundle views and raw texts of the same
 * tables for other builders.
 */
#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/hi/embedded_tables.h"
#include "lang/hi/hindi.h"
#include "lang/hi/hi_language.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::hi {
namespace {

using TableText = std::string_view (*)();

// The builders read row[0] without a check, so they rely on each row having at least one cell.
// They do test row.size() before touching a second or third cell.
std::vector<TsvRow> rows_of(std::string_view text)
{
    TsvOptions options;
    options.drop_carriage_return = true;
    options.columns = 3;
    return read_tsv_rows(text, options);
}

// The text function is a template argument, so each table gets its own instantiation and with it
// its own static map. The unary plus turns the captureless lambda into a plain function pointer.
template <TableText text>
const HindiMap& map_of()
{
    static const BuiltOnce<HindiMap> map(+[] {
        HindiMap out;
        // A row with a single cell has no value to map to and is left out.
        for (const TsvRow& row : rows_of(text()))
            if (row.size() >= 2)
                out.emplace(row[0], row[1]);
        return out;
    });
    return map.get();
}

// Keeps the table's row order, duplicates included. hi_latin_letter_name depends on that order,
// because it finds a letter by position.
template <TableText text>
const std::vector<HindiPair>& pairs_of()
{
    static const BuiltOnce<std::vector<HindiPair>> pairs(+[] {
        std::vector<HindiPair> out;
        // A row with one cell is kept, and its written form then serves as the spoken form too.
        // The code points of the written form are stored alongside, so matching against a char32_t
        // span needs no decoding.
        for (const TsvRow& row : rows_of(text()))
            out.push_back({row[0], row.size() >= 2 ? row[1] : row[0], code_point_string(row[0])});
        return out;
    });
    return pairs.get();
}

// A currency needs all three cells; shorter rows are dropped rather than padded.
template <TableText text>
const std::vector<HindiCurrency>& currencies_of()
{
    static const BuiltOnce<std::vector<HindiCurrency>> currencies(+[] {
        std::vector<HindiCurrency> out;
        for (const TsvRow& row : rows_of(text()))
            if (row.size() >= 3)
                out.push_back({row[0], row[1], row[2]});
        return out;
    });
    return currencies.get();
}

// Takes the second cell where there is one and the first otherwise, whereas written_of takes the
// first cell in all cases. The two differ for any table with two columns.
template <TableText text>
const std::vector<std::string>& words_of()
{
    static const BuiltOnce<std::vector<std::string>> words(+[] {
        std::vector<std::string> out;
        for (const TsvRow& row : rows_of(text()))
            out.push_back(row.size() >= 2 ? row[1] : row[0]);
        return out;
    });
    return words.get();
}

template <TableText text>
const std::vector<std::string>& written_of()
{
    static const BuiltOnce<std::vector<std::string>> words(+[] {
        std::vector<std::string> out;
        for (const TsvRow& row : rows_of(text()))
            out.push_back(row[0]);
        return out;
    });
    return words.get();
}

// The same column and order as written_of, but decoded to code points, so entry i here matches
// entry i there.
template <TableText text>
const HindiKeys& keys_of()
{
    static const BuiltOnce<HindiKeys> keys(+[] {
        HindiKeys out;
        for (const TsvRow& row : rows_of(text()))
            out.push_back(code_point_string(row[0]));
        return out;
    });
    return keys.get();
}

// Places each word at the index its key spells: "42" goes to slot 4 * 10 + 2 = 42. Slots without a
// row stay empty strings, and a later row for the same number replaces an earlier one.
std::array<std::string, 100> two_digit_slots(std::string_view text, char32_t zero)
{
    std::array<std::string, 100> slots;
    for (const TsvRow& row : rows_of(text)) {
        const CodePoints key = to_code_points(row[0]);
        if (key.size() != 2 || row.size() < 2)
            continue;
        // A digit minus its own value gives the zero of its script: '4' is 0x34, and 0x34 - 4 =
        // 0x30, which is U'0'. Comparing both digits with the wanted zero drops keys in the other
        // script and keys that mix the two.
        const auto a = hi_digit(key[0]);
        const auto b = hi_digit(key[1]);
        if (!a || !b || key[0] - a->value != zero || key[1] - b->value != zero)
            continue;
        slots[a->value * 10 + b->value] = row[1];
    }
    return slots;
}

// The views borrow from the given strings, so the vector must outlive them. The callers pass lists
// held in statics, which meets this; a temporary vector would leave the views dangling.
std::vector<std::string_view> views_of(const std::vector<std::string>& texts)
{
    return {texts.begin(), texts.end()};
}

} // namespace

const std::vector<std::string>& hi_month_names()
{
    static const BuiltOnce<std::vector<std::string>> names(+[] {
        // This is a copy, so sorting leaves the shared list in words_of untouched. Sorting has to
        // come before std::unique, which removes only neighbouring equals. The result is in byte
        // order; hi_months keeps the table order.
        std::vector<std::string> out = words_of<tables::months_tsv>();
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    });
    return names.get();
}

const HindiKeys& hi_month_name_keys()
{
    static const BuiltOnce<HindiKeys> keys(+[] {
        HindiKeys out;
        for (const std::string& name : hi_month_names())
            out.push_back(code_point_string(name));
        return out;
    });
    return keys.get();
}

// The key accessors give the first column as code points, for comparison with char32_t spans.
// Accessors such as hi_postpositions give the same column as UTF-8.
const HindiKeys& hi_postposition_keys() { return keys_of<tables::postpositions_tsv>(); }
const HindiKeys& hi_year_word_keys() { return keys_of<tables::year_words_tsv>(); }
const HindiKeys& hi_phone_word_keys() { return keys_of<tables::phone_words_tsv>(); }
const HindiKeys& hi_phone_line_word_keys() { return keys_of<tables::phone_line_words_tsv>(); }
const HindiKeys& hi_card_word_keys() { return keys_of<tables::card_words_tsv>(); }
const HindiKeys& hi_pin_word_keys() { return keys_of<tables::pin_words_tsv>(); }
// Counts code points, not bytes: a Devanagari letter takes three bytes in UTF-8 but counts as one
// here. An empty map gives 0. The whole map is scanned on each call.
std::size_t hi_longest_key(const HindiMap& map)
{
    std::size_t longest = 0;
    for (const auto& [key, value] : map)
        longest = std::max(longest, to_code_points(key).size());
    return longest;
}

const HindiKeys& hi_address_word_keys() { return keys_of<tables::address_words_tsv>(); }

// Holds the address words alone; hi_address_trie adds the state and capital names.
const HindiTrie& hi_address_word_trie()
{
    static const BuiltOnce<HindiTrie> trie(+[] { return HindiTrie(hi_address_word_keys()); });
    return trie.get();
}

const HindiKeys& hi_place_name_keys()
{
    static const BuiltOnce<HindiKeys> keys(+[] {
        // Copied because the capitals are appended below, and the list inside keys_of must stay as
        // it is for its other users.
        HindiKeys out = keys_of<tables::state_names_tsv>();
        const HindiKeys& capitals = keys_of<tables::capital_names_tsv>();
        out.insert(out.end(), capitals.begin(), capitals.end());
        return out;
    });
    return keys.get();
}

// These maps are keyed by UTF-8 text, so a char32_t span has to pass through to_text before a
// lookup.
const HindiMap& hi_hour_words() { return map_of<tables::hour_words_tsv>(); }
const HindiMap& hi_minute_words() { return map_of<tables::minute_words_tsv>(); }
const HindiMap& hi_next_number_words() { return map_of<tables::next_number_words_tsv>(); }
const HindiMap& hi_fraction_words() { return map_of<tables::fraction_words_tsv>(); }
const HindiMap& hi_ordinal_words() { return map_of<tables::ordinal_words_tsv>(); }
const HindiMap& hi_whitelist() { return map_of<tables::whitelist_tsv>(); }
const HindiMap& hi_currency_minor_units() { return map_of<tables::currency_minor_units_tsv>(); }
const std::vector<HindiPair>& hi_power_of_ten_words() { return pairs_of<tables::power_of_ten_words_tsv>(); }
const std::vector<HindiCurrency>& hi_currency_symbols() { return currencies_of<tables::currency_symbols_tsv>(); }
const std::vector<HindiCurrency>& hi_currency_codes() { return currencies_of<tables::currency_codes_tsv>(); }
const std::vector<HindiPair>& hi_per_unit_suffixes() { return pairs_of<tables::per_unit_suffixes_tsv>(); }
const std::vector<HindiPair>& hi_units() { return pairs_of<tables::units_tsv>(); }
const std::vector<HindiPair>& hi_count_units() { return pairs_of<tables::count_units_tsv>(); }

const std::vector<HindiPair>& hi_months() { return pairs_of<tables::months_tsv>(); }
const std::vector<HindiPair>& hi_era_abbreviations() { return pairs_of<tables::era_abbreviations_tsv>(); }
const std::vector<std::string>& hi_postpositions() { return written_of<tables::postpositions_tsv>(); }
const std::vector<std::string>& hi_year_words() { return written_of<tables::year_words_tsv>(); }
const std::vector<std::string>& hi_digit_words() { return words_of<tables::digit_words_tsv>(); }

const std::vector<std::string>& hi_phone_words() { return written_of<tables::phone_words_tsv>(); }
const std::vector<std::string>& hi_phone_line_words() { return written_of<tables::phone_line_words_tsv>(); }
const std::vector<std::string>& hi_card_words() { return written_of<tables::card_words_tsv>(); }
const std::vector<std::string>& hi_pin_words() { return written_of<tables::pin_words_tsv>(); }

const std::vector<HindiPair>& hi_latin_letter_names() { return pairs_of<tables::latin_letter_names_tsv>(); }
const std::vector<HindiPair>& hi_symbol_names() { return pairs_of<tables::symbol_names_tsv>(); }
const std::vector<HindiPair>& hi_power_words() { return pairs_of<tables::power_words_tsv>(); }

// Works by position, so the table must list the letters from a to z in order: 'C' is folded to
// 'c', which gives index 2 and the third row. The returned view points into the static table.
std::optional<std::string_view> hi_latin_letter_name(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        c = c - U'A' + U'a';
    if (c < U'a' || c > U'z')
        return std::nullopt;
    const auto& names = hi_latin_letter_names();
    const std::size_t index = c - U'a';
    // With a table shorter than the alphabet, the missing letters get no name instead of a read
    // past the end.
    if (index >= names.size())
        return std::nullopt;
    return std::string_view(names[index].spoken);
}

const HindiTrie& hi_letter_trie()
{
    static const BuiltOnce<HindiTrie> trie(+[] {
        std::vector<std::u32string> letters;
        for (const std::string& letter : written_of<tables::devanagari_letters_tsv>())
            letters.push_back(code_point_string(letter));
        return HindiTrie(letters);
    });
    return trie.get();
}

const HindiMap& hi_roman_numerals() { return map_of<tables::roman_numerals_tsv>(); }
const HindiMap& hi_roman_ordinals() { return map_of<tables::roman_ordinals_tsv>(); }
const std::vector<HindiPair>& hi_electronic_separators() { return pairs_of<tables::electronic_separators_tsv>(); }
const std::vector<HindiPair>& hi_character_names() { return pairs_of<tables::character_names_tsv>(); }
const std::vector<HindiPair>& hi_subscript_digits() { return pairs_of<tables::subscript_digits_tsv>(); }
const std::vector<HindiPair>& hi_protocols() { return pairs_of<tables::protocols_tsv>(); }
const std::vector<std::string>& hi_address_words() { return written_of<tables::address_words_tsv>(); }
const std::vector<std::string>& hi_state_names() { return written_of<tables::state_names_tsv>(); }
const std::vector<std::string>& hi_capital_names() { return written_of<tables::capital_names_tsv>(); }
const std::vector<HindiPair>& hi_serial_separators() { return pairs_of<tables::serial_separators_tsv>(); }

// A word that stands in more than one of the lists does no harm, because the trie ends both copies
// at the same node.
const HindiTrie& hi_address_trie()
{
    static const BuiltOnce<HindiTrie> trie(+[] {
        std::vector<std::u32string> words;
        for (const auto* list : {&hi_state_names(), &hi_capital_names(), &hi_address_words()})
            for (const std::string& word : *list)
                words.push_back(code_point_string(word));
        return HindiTrie(words);
    });
    return trie.get();
}

const HindiTrie& hi_number_context_trie()
{
    static const BuiltOnce<HindiTrie> trie(+[] {
        std::vector<std::u32string> words;
        for (const auto* list : {&hi_phone_words(), &hi_phone_line_words(), &hi_card_words(), &hi_pin_words()})
            for (const std::string& word : *list)
                words.push_back(code_point_string(word));
        return HindiTrie(words);
    });
    return trie.get();
}

const std::vector<HindiPair>& hi_ordinal_suffixes()
{
    static const BuiltOnce<std::vector<HindiPair>> suffixes(+[] {
        // The variants are appended after the main suffixes, so a search from the front meets the
        // main ones first.
        std::vector<HindiPair> out = pairs_of<tables::ordinal_suffixes_tsv>();
        const auto& variants = pairs_of<tables::ordinal_suffix_variants_tsv>();
        out.insert(out.end(), variants.begin(), variants.end());
        return out;
    });
    return suffixes.get();
}

// Each script has its own table, and the zero passed in (U+0966 for Devanagari) makes
// two_digit_slots keep only rows of that script. A caller must expect an empty string for a number
// the table lacks.
const std::array<std::string, 100>& hi_two_digit_words(bool devanagari)
{
    static const BuiltOnce<std::array<std::string, 100>> ascii(
        +[] { return two_digit_slots(tables::two_digit_words_tsv(), U'0'); });
    static const BuiltOnce<std::array<std::string, 100>> native(
        +[] { return two_digit_slots(tables::two_digit_words_devanagari_tsv(), U'\u0966'); });
    return devanagari ? native.get() : ascii.get();
}

// Accepts digits of either script, even mixed, and gives nothing when a character is not a digit
// or the number is not in the table. Leading zeros are kept, so "09" and "9" are different keys.
std::optional<std::string_view> hi_next_number_word(std::u32string_view number)
{
    // The table is keyed by Devanagari digits; ASCII digits read the same.
    std::u32string key;
    for (char32_t c : number) {
        const auto digit = hi_digit(c);
        if (!digit)
            return std::nullopt;
        // U+0966 is the Devanagari zero and the ten digits follow it in order, so 9 becomes
        // U+096F.
        key += static_cast<char32_t>(0x0966 + digit->value);
    }
    const auto& table = hi_next_number_words();
    const auto found = table.find(to_text(key));
    if (found == table.end())
        return std::nullopt;
    return std::string_view(found->second);
}

// The lists are matched to the fields by position, so their order must follow the declaration of
// the struct. The views point into static lists and stay valid after the return.
HindiWordEndSources hi_word_end_sources()
{
    return {
        views_of(written_of<tables::postpositions_tsv>()),
        views_of(written_of<tables::era_abbreviations_tsv>()),
        views_of(hi_month_names()),
        views_of(words_of<tables::digit_words_tsv>()),
        views_of(words_of<tables::two_digit_words_devanagari_tsv>()),
    };
}

// Hands over the unparsed table texts, again matched to the fields by position.
HindiFractionOrdinalSources hi_fraction_ordinal_sources()
{
    return {
        tables::fraction_words_tsv(),
        tables::ordinal_words_tsv(),
        tables::ordinal_suffixes_tsv(),
        tables::ordinal_suffix_variants_tsv(),
    };
}

} // namespace tavro::normaliser::hi
