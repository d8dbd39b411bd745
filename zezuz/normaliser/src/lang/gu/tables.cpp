// The Gujarati word tables, each a .tsv file in tables/ read once on first
// use, and the indexes and character sets built over them.

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/gu/embedded_tables.h"
#include "lang/gu/gujarati.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::gu {
namespace {

// Every table: no comments ("#" is a key), carriage returns dropped, rows
// without a tab skipped, the spoken column keeps further tabs.
const TsvOptions table_options{TsvOptions::Comments::none, true, TsvOptions::WithoutTab::skipped,
                               TsvOptions::Duplicates::all, 2};
// Word lists: one word (or phrase) a row.
const TsvOptions list_options{TsvOptions::Comments::none, true, TsvOptions::WithoutTab::spoken_as_written,
                              TsvOptions::Duplicates::all, 2};

// Defines an accessor whose table is a function-local static, so references to it and views into
// its strings stay valid after the call. The file argument is pasted into the name of the embedded
// text, so scale_words needs a tables::scale_words_tsv().
#define GU_TABLE(accessor, file, options)                                                                              \
    const GuTable& accessor()                                                                                          \
    {                                                                                                                  \
        static const BuiltOnce<GuTable> table([] { return GuTable(tables::file##_tsv(), options); });                 \
        return table.get();                                                                                            \
    }

// Files each written form under its first or last code point. An empty form has neither and is
// skipped. The index gets views into the table, so the table must live at least as long as the
// index.
template <class Index>
void file_words(Index& index, const GuTable& table, bool by_last)
{
    for (const auto& [written, spoken] : table.rows())
        if (!written.empty())
            index.add(by_last ? last_code_point(written) : first_code_point(written), written);
}

// Works on code points rather than bytes, so a Gujarati character enters whole. Repeats are kept
// in the vector.
void add_chars(std::vector<char32_t>& out, std::string_view text)
{
    for (char32_t c : to_code_points(text))
        out.push_back(c);
}

} // namespace

// storage_ owns the text, while rows_ and first_ hold only views into it, so storage_ must be
// filled first and must not change afterwards.
GuTable::GuTable(std::string_view tsv, const TsvOptions& options) : storage_(read_tsv_rows(tsv, options))
{
    // The row is taken by reference on purpose: views into a copy would dangle after each round.
    for (const TsvRow& row : storage_) {
        const std::string_view written = row[0];
        // A row with a single column speaks as it is written, so word lists work through the same
        // class.
        const std::string_view spoken = row.size() > 1 ? std::string_view(row[1]) : written;
        rows_.emplace_back(written, spoken);
        // rows_ keeps each row in file order, repeated keys included, while emplace leaves an
        // existing key alone, so find answers with the first spoken form of a key.
        first_.emplace(written, spoken);
    }
}

std::optional<std::string_view> GuTable::find(std::string_view written) const
{
    // The match is exact, with no folding of case or spaces. A key whose spoken column is empty is
    // still found and gives an empty view, which differs from nullopt.
    const auto found = first_.find(written);
    if (found == first_.end())
        return std::nullopt;
    return found->second;
}

// Tables with a written and a spoken column use table_options; the last seven, from
// gu_mobile_words on, hold one word or phrase a row and use list_options.
GU_TABLE(gu_ordinal_suffixes, ordinal_suffixes, table_options)
GU_TABLE(gu_scale_words, scale_words, table_options)
GU_TABLE(gu_ordinal_words, ordinal_words, table_options)
GU_TABLE(gu_fraction_words, fraction_words, table_options)
GU_TABLE(gu_next_number_words, next_number_words, table_options)
GU_TABLE(gu_minute_words, minute_words, table_options)
GU_TABLE(gu_hour_words, hour_words, table_options)
GU_TABLE(gu_day_numbers, day_numbers, table_options)
GU_TABLE(gu_month_numbers, month_numbers, table_options)
GU_TABLE(gu_month_forms, month_forms, table_options)
GU_TABLE(gu_era_words, era_words, table_options)
GU_TABLE(gu_url_symbol_names, url_symbol_names, table_options)
GU_TABLE(gu_subscript_digits, subscript_digits, table_options)
GU_TABLE(gu_file_extensions, file_extensions, table_options)
GU_TABLE(gu_electronic_symbol_names, electronic_symbol_names, table_options)
GU_TABLE(gu_protocol_words, protocol_words, table_options)
GU_TABLE(gu_letter_names, letter_names, table_options)
GU_TABLE(gu_symbol_names, symbol_names, table_options)
GU_TABLE(gu_power_words, power_words, table_options)
GU_TABLE(gu_abbreviations, abbreviations, table_options)
GU_TABLE(gu_prefix_signs, prefix_signs, table_options)
GU_TABLE(gu_time_zones, time_zones, table_options)
GU_TABLE(gu_roman_cardinals, roman_cardinals, table_options)
GU_TABLE(gu_roman_ordinals, roman_ordinals, table_options)
GU_TABLE(gu_currency_names, currency_names, table_options)
GU_TABLE(gu_currency_names_singular, currency_names_singular, table_options)
GU_TABLE(gu_minor_currency_names, minor_currency_names, table_options)
GU_TABLE(gu_money_scale_abbreviations, money_scale_abbreviations, table_options)
GU_TABLE(gu_per_unit_suffixes, per_unit_suffixes, table_options)
GU_TABLE(gu_year_unit, year_unit, table_options)
GU_TABLE(gu_address_symbol_names, address_symbol_names, table_options)
GU_TABLE(gu_mobile_words, mobile_words, list_options)
GU_TABLE(gu_landline_words, landline_words, list_options)
GU_TABLE(gu_card_words, card_words, list_options)
GU_TABLE(gu_pin_words, pin_words, list_options)
GU_TABLE(gu_street_word_list, street_words, list_options)
GU_TABLE(gu_city_names, city_names, list_options)
GU_TABLE(gu_state_names, state_names, list_options)

namespace {
// These tables stay private to the file and are reached through the functions, indexes and
// character sets below. Time words are a plain list, so their spoken form equals the written one.
GU_TABLE(gu_letters, letters, table_options)
GU_TABLE(gu_symbol_contexts, symbol_contexts, table_options)
GU_TABLE(gu_measure_unit_rows, measure_units, table_options)
GU_TABLE(gu_time_unit_rows, time_units, table_options)
GU_TABLE(gu_time_word_rows, time_words, list_options)
GU_TABLE(gu_two_digit_ascii, two_digit_words, table_options)
GU_TABLE(gu_two_digit_gujarati, two_digit_words_gujarati, table_options)
} // namespace

// One array holds both scripts: slots 0 to 99 for ASCII pairs and 100 to 199 for Gujarati pairs,
// so "42" is at 42 and "૪૨" at 142. A pair with no row keeps an empty view, which callers have to
// expect.
const std::array<std::string_view, 200>& gu_two_digit_words()
{
    static const BuiltOnce<std::array<std::string_view, 200>> words([] {
        std::array<std::string_view, 200> out{};
        const auto fill = [&](const GuTable& table, std::size_t base, bool gujarati) {
            for (const auto& [key, word] : table.rows()) {
                const std::u32string chars = code_point_string(key);
                // The length is counted in code points, because a Gujarati digit takes three bytes
                // in UTF-8.
                if (chars.size() != 2)
                    continue;
                // Both characters must be digits of the script being filled, so a mixed pair such
                // as "4૨" is skipped. The digit test also makes the dereferences below valid.
                const bool script_ok = std::all_of(chars.begin(), chars.end(), [&](char32_t c) {
                    return gu_is_digit(c) && ((c >= gujarati_zero) == gujarati);
                });
                // A later row for the same pair overwrites the earlier one, unlike GuTable::find,
                // which keeps the first.
                if (script_ok)
                    out[base + 10 * *gu_digit(chars[0]) + *gu_digit(chars[1])] = word;
            }
        };
        fill(gu_two_digit_ascii(), 0, false);
        fill(gu_two_digit_gujarati(), 100, true);
        return out;
    });
    return words.get();
}

// Keeps one flag for each code point of the Gujarati block, so the test is an array read once the
// table is built. "ક", U+0A95, uses slot 0x15.
bool gu_is_letter(char32_t c)
{
    static const BuiltOnce<std::array<bool, 128>> flags([] {
        std::array<bool, 128> out{};
        for (const auto& [written, spoken] : gu_letters().rows()) {
            // Only the first code point of a key is flagged; keys that begin outside the block are
            // passed over.
            const char32_t first = first_code_point(written);
            if (first >= 0x0A80 && first <= 0x0AFF)
                out[first - 0x0A80] = true;
        }
        return out;
    });
    // The range test has to come before the array read, since any other character would index
    // outside the 128 flags. U+0A80 is never a letter here, even if its slot is set.
    return c >= 0x0A81 && c <= 0x0AFF && flags.get()[c - 0x0A80];
}

// The context is a bit mask, so a caller may pass several contexts joined with | and gets true if
// the symbol belongs to at least one of them. A symbol without a row belongs to none.
bool gu_symbol_in_context(char32_t c, std::uint8_t context)
{
    static const BuiltOnce<std::unordered_map<char32_t, std::uint8_t>> contexts([] {
        std::unordered_map<char32_t, std::uint8_t> out;
        constexpr std::array<std::pair<std::string_view, std::uint8_t>, 5> names{
            {{"email", ctx_email}, {"url", ctx_url}, {"unix", ctx_unix}, {"windows", ctx_windows}, {"chem", ctx_chem}}};
        for (const auto& [symbol, list] : gu_symbol_contexts().rows()) {
            // Rows that begin with the same symbol share one entry, so their contexts add up.
            std::uint8_t& bits = out[first_code_point(symbol)];
            std::size_t from = 0;
            // Walks the comma-separated list. For "email,url", nine bytes long, the pieces are 0
            // to 5 and 6 to 9; from then becomes 10 and the loop ends. Names are compared exactly,
            // so a space after a comma would keep a name from matching, and unknown names set no
            // bit.
            while (from <= list.size()) {
                const std::size_t comma = std::min(list.find(',', from), list.size());
                for (const auto& [name, bit] : names)
                    if (list.substr(from, comma - from) == name)
                        bits |= bit;
                from = comma + 1;
            }
        }
        return out;
    });
    const auto found = contexts.get().find(c);
    return found != contexts.get().end() && (found->second & context) != 0;
}

std::optional<std::string_view> gu_latin_letter_name(char32_t c)
{
    // Lower-case letters and other characters have no name here. This test also keeps the slot
    // index below within 0 to 25.
    if (!gu_is_capital(c))
        return std::nullopt;
    static const BuiltOnce<std::array<std::string_view, 26>> slots([] {
        std::array<std::string_view, 26> out{};
        // Keys longer than one byte, which includes any Gujarati key, do not belong in these slots
        // and are skipped.
        for (const auto& [written, spoken] : gu_letter_names().rows())
            if (written.size() == 1 && gu_is_capital(static_cast<char32_t>(written[0])))
                out[written[0] - 'A'] = spoken;
        return out;
    });
    const std::string_view name = slots.get()[c - U'A'];
    // An empty slot means the table names no such letter, so it is reported as nullopt rather than
    // as an empty name.
    return name.empty() ? std::nullopt : std::optional<std::string_view>(name);
}

std::optional<std::string_view> gu_month_name(std::string_view text)
{
    // The month forms are asked first, so their spoken form wins for a text that is also listed
    // among the month numbers.
    if (auto form = gu_month_forms().find(text))
        return form;
    return gu_month_numbers().find(text);
}

std::optional<std::string_view> gu_roman_cardinal_word(std::string_view numeral)
{
    // The whole text has to be a listed numeral. No numeral is computed from its letters, so one
    // that is not a row is unknown here.
    return gu_roman_cardinals().find(numeral);
}

bool gu_is_written_ordinal(std::string_view text)
{
    return gu_ordinal_words().find(text).has_value();
}

// Defines an accessor for an index that is built on first use; the body fills the local named out.
// Commas in a body must sit inside parentheses, because braces alone do not stop the preprocessor
// from splitting the argument.
#define GU_INDEX(accessor, type, body)                                                                                 \
    const type& accessor()                                                                                             \
    {                                                                                                                  \
        static const BuiltOnce<type> index([] {                                                                       \
            type out(gujarati_block);                                                                                  \
            body;                                                                                                      \
            return out;                                                                                                \
        });                                                                                                            \
        return index.get();                                                                                            \
    }

// The word indexes file by first code point, and several tables can share one index. Entries are
// words without their spoken form or source table, so a match has to be looked up again to learn
// either. In gu_date_word_index the month numbers are filed by their spoken names, not by the
// digits.
GU_INDEX(gu_suffix_scale_index, GuWordIndex, {
    file_words(out, gu_ordinal_suffixes(), false);
    file_words(out, gu_scale_words(), false);
})
GU_INDEX(gu_ordinal_fraction_index, GuWordIndex, {
    file_words(out, gu_ordinal_words(), false);
    file_words(out, gu_fraction_words(), false);
})
GU_INDEX(gu_date_word_index, GuWordIndex, {
    file_words(out, gu_month_forms(), false);
    for (const auto& [written, spoken] : gu_month_numbers().rows())
        out.add(first_code_point(spoken), spoken);
    file_words(out, gu_era_words(), false);
})
GU_INDEX(gu_street_words, GuWordIndex, file_words(out, gu_street_word_list(), false))
GU_INDEX(gu_number_context_words, GuWordIndex, {
    file_words(out, gu_mobile_words(), false);
    file_words(out, gu_landline_words(), false);
    file_words(out, gu_card_words(), false);
    file_words(out, gu_pin_words(), false);
})
GU_INDEX(gu_abbreviation_index, GuWordIndex, file_words(out, gu_abbreviations(), false))
GU_INDEX(gu_place_names_by_initial, GuWordIndex, {
    file_words(out, gu_city_names(), false);
    file_words(out, gu_state_names(), false);
})

namespace {
// Files by last code point, so a unit can be sought from the end of a text: "km" is found under
// "m". The spoken form is stored beside the written one, so no second lookup is needed.
void file_pairs(GuPairIndex& index, const GuTable& table)
{
    for (const auto& [written, spoken] : table.rows())
        if (!written.empty())
            index.add(last_code_point(written), {written, spoken});
}
} // namespace

// Units of measure and the year unit share one index, and time units share another with the time
// words.
GU_INDEX(gu_measure_units, GuPairIndex, {
    file_pairs(out, gu_measure_unit_rows());
    file_pairs(out, gu_year_unit());
})
GU_INDEX(gu_time_units, GuPairIndex, {
    file_pairs(out, gu_time_unit_rows());
    file_pairs(out, gu_time_word_rows());
})
GU_INDEX(gu_per_unit_index, GuPairIndex, file_pairs(out, gu_per_unit_suffixes()))

const std::vector<GuCurrency>& gu_currencies()
{
    // The order is part of the contract: rows of the singular table come after all the others and
    // carry true, and the two indexes below refer to rows by their position in this vector.
    static const BuiltOnce<std::vector<GuCurrency>> rows([] {
        std::vector<GuCurrency> out;
        for (const auto& [written, spoken] : gu_currency_names().rows())
            out.push_back({written, spoken, false});
        for (const auto& [written, spoken] : gu_currency_names_singular().rows())
            out.push_back({written, spoken, true});
        return out;
    });
    return rows.get();
}

// Maps the first code point of a written currency to positions in gu_currencies(). Calling that
// function inside the builder makes sure the list exists first, and as it does not change later
// the positions stay valid.
const CharKeyedIndex<std::uint32_t>& gu_currency_first_index()
{
    static const BuiltOnce<CharKeyedIndex<std::uint32_t>> index([] {
        CharKeyedIndex<std::uint32_t> out(gujarati_block);
        for (std::uint32_t i = 0; i < gu_currencies().size(); ++i)
            out.add(first_code_point(gu_currencies()[i].written), i);
        return out;
    });
    return index.get();
}

// Holds the same positions as the index above, keyed by the last code point, for currencies that
// stand at the end of a text.
const CharKeyedIndex<std::uint32_t>& gu_currency_last_index()
{
    static const BuiltOnce<CharKeyedIndex<std::uint32_t>> index([] {
        CharKeyedIndex<std::uint32_t> out(gujarati_block);
        for (std::uint32_t i = 0; i < gu_currencies().size(); ++i)
            out.add(last_code_point(gu_currencies()[i].written), i);
        return out;
    });
    return index.get();
}

// The body adds to the local vector chars, which then becomes the set. As with GU_INDEX, its
// commas must stay inside parentheses. A set tells only that a character occurs in some entry, so
// it can rule a text out but cannot prove that it holds a listed word.
#define GU_CHAR_SET(accessor, body)                                                                                    \
    const CharSet& accessor()                                                                                          \
    {                                                                                                                  \
        static const BuiltOnce<CharSet> set([] {                                                                      \
            std::vector<char32_t> chars;                                                                               \
            body;                                                                                                      \
            return char_set_of(chars);                                                                                 \
        });                                                                                                            \
        return set.get();                                                                                              \
    }

// The literals add endings and separators that no table here is relied on to supply, and a new one
// has to be added by hand. The sets below follow the same pattern, except that gu_money_last_chars
// takes only the final code point of each key.
GU_CHAR_SET(gu_date_char_set, {
    for (std::string_view text : {std::string_view("'s"), std::string_view("નો દાયકો"), std::string_view("ના દાયકામાં"),
                                  std::string_view("-/.\u2013 ,")})
        add_chars(chars, text);
    for (const auto& [written, spoken] : gu_month_numbers().rows()) {
        // Months are added in both columns, because a date may hold the number or the name; the
        // tables after this loop add only their written forms.
        add_chars(chars, written);
        add_chars(chars, spoken);
    }
    for (const GuTable* table : {&gu_day_numbers(), &gu_month_forms(), &gu_era_words()})
        for (const auto& [written, spoken] : table->rows())
            add_chars(chars, written);
})
GU_CHAR_SET(gu_measure_char_set, {
    for (const GuTable* table : {&gu_measure_unit_rows(), &gu_year_unit(), &gu_time_unit_rows(), &gu_scale_words(),
                                 &gu_time_word_rows()})
        for (const auto& [written, spoken] : table->rows())
            add_chars(chars, written);
})
GU_CHAR_SET(gu_money_chars, {
    add_chars(chars, "kKMmBbnT");
    add_chars(chars, "., -\u2212\u2013\u2014~±");
    for (const GuTable* table : {&gu_per_unit_suffixes(), &gu_currency_names(), &gu_currency_names_singular(),
                                 &gu_scale_words()})
        for (const auto& [written, spoken] : table->rows())
            add_chars(chars, written);
})
GU_CHAR_SET(gu_money_last_chars, {
    for (const GuTable* table : {&gu_currency_names(), &gu_currency_names_singular(), &gu_per_unit_suffixes()})
        for (const auto& [written, spoken] : table->rows())
            chars.push_back(last_code_point(written));
})
GU_CHAR_SET(gu_roman_chars, {
    for (const GuTable* table : {&gu_roman_cardinals(), &gu_roman_ordinals(), &gu_ordinal_suffixes(), &gu_letters()})
        for (const auto& [written, spoken] : table->rows())
            add_chars(chars, written);
    chars.push_back(U' ');
    chars.push_back(U'-');
})

} // namespace tavro::normaliser::gu
