/*
 * Turns embedded TSV texts into lookup tables and derives indexes and sorted character lists from
 * them. table_of builds a table the first time it is asked for and returns the same object from
 * then on; the indexes and lists sit in local statics built in the same way. An index holds views
 * or pointers into a table's rows, not copies, so the rows must stay unchanged and in place while
 * it is used. The character lists hold their own values.
 */
#include "lang/mr/tables.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/mr/embedded_tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <string>

namespace tavro::normaliser::mr {
namespace {

TsvOptions table_options()
{
    TsvOptions options;
    options.drop_carriage_return = true;
    return options;
}

// The text function is a template argument, so each one gets its own static table, and the lambda
// can name it without a capture.
template <std::string_view (*text)()>
const MrTable& table_of()
{
    static const BuiltOnce<MrTable> table([] { return MrTable(text()); });
    return table.get();
}

// Stores the addresses of the rows, so table must outlive the index. A row with an empty written
// form has no character to be filed under and is skipped. With by_last a form "kg" goes under "g",
// otherwise under "k".
RowIndex rows_by(const MrTable& table, bool by_last)
{
    RowIndex index;
    for (const TsvRow& row : table.rows())
        if (!row[0].empty())
            index.add(by_last ? last_code_point(row[0]) : first_code_point(row[0]), &row);
    return index;
}

// Keeps a view of phrase, so pass only table text or literals, not a temporary string.
void add_phrase(PhraseIndex& index, std::string_view phrase)
{
    if (!phrase.empty())
        index.add(first_code_point(phrase), phrase);
}

void add_ending(PhraseIndex& index, std::string_view text)
{
    if (!text.empty())
        index.add(last_code_point(text), text);
}

std::vector<char32_t> chars_of(const std::string& text)
{
    return sorted_char_list(text);
}

// The forms run together without a break, since the result is used only as a set of characters.
void append_written(std::string& out, const MrTable& table)
{
    for (const TsvRow& row : table.rows())
        out += row[0];
}

// Slots 0 to 9 stay empty, because a key must be two ASCII digits with no leading zero; "47" fills
// slot 4 * 10 + 7. A repeated key takes its last row, whereas MrTable::find answers with the
// first.
std::array<std::optional<std::string_view>, 100> build_two_digit_words()
{
    std::array<std::optional<std::string_view>, 100> words;
    for (const TsvRow& row : table_of<tables::two_digit_words_tsv>().rows()) {
        const std::string& key = row[0];
        if (key.size() == 2 && key[0] >= '1' && key[0] <= '9' && key[1] >= '0' && key[1] <= '9')
            words[static_cast<std::size_t>((key[0] - '0') * 10 + (key[1] - '0'))] = row[1];
    }
    return words;
}

} // namespace

// The map's keys are views of the strings in rows_, so rows_ must not change once it is filled,
// and a copied table's map would still view the original's strings. emplace keeps an existing key,
// so the first of repeated rows wins.
MrTable::MrTable(std::string_view tsv) : rows_(read_tsv_rows(tsv, table_options()))
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        first_row_.emplace(rows_[i][0], i);
}

// Empty both when the form is unknown and when its row is too short for the column. Column 0
// returns the written form itself, which serves as a test of presence.
std::optional<std::string_view> MrTable::find(std::string_view written, std::size_t column) const
{
    const auto found = first_row_.find(written);
    if (found == first_row_.end() || rows_[found->second].size() <= column)
        return std::nullopt;
    return rows_[found->second][column];
}

// Each of these accessors builds just its own table, on its first call.
const MrTable& mr_abbreviations() { return table_of<tables::abbreviations_tsv>(); }
const MrTable& mr_currencies() { return table_of<tables::currencies_tsv>(); }
const MrTable& mr_minor_units() { return table_of<tables::minor_units_tsv>(); }
const MrTable& mr_per_units() { return table_of<tables::per_units_tsv>(); }
const MrTable& mr_scale_words() { return table_of<tables::scale_words_tsv>(); }
const MrTable& mr_units() { return table_of<tables::units_tsv>(); }
const MrTable& mr_time_units() { return table_of<tables::time_units_tsv>(); }
const MrTable& mr_ordinals() { return table_of<tables::ordinals_tsv>(); }
const MrTable& mr_ordinal_endings() { return table_of<tables::ordinal_endings_tsv>(); }
const MrTable& mr_time_zones() { return table_of<tables::time_zones_tsv>(); }
const MrTable& mr_fraction_words() { return table_of<tables::fraction_words_tsv>(); }
const MrTable& mr_month_names() { return table_of<tables::month_names_tsv>(); }
const MrTable& mr_month_abbreviations() { return table_of<tables::month_abbreviations_tsv>(); }
const MrTable& mr_eras() { return table_of<tables::eras_tsv>(); }
const MrTable& mr_places() { return table_of<tables::places_tsv>(); }
const MrTable& mr_letter_names() { return table_of<tables::letter_names_tsv>(); }
const MrTable& mr_address_keywords() { return table_of<tables::address_keywords_tsv>(); }
const MrTable& mr_electronic_symbols() { return table_of<tables::electronic_symbols_tsv>(); }
const MrTable& mr_protocol_words() { return table_of<tables::protocols_tsv>(); }
const MrTable& mr_sign_names() { return table_of<tables::sign_names_tsv>(); }

// Flags are indexed by the offset from U+0900, so U+0915 uses slot 21. Only the first character of
// a row counts. The range test must stay ahead of the lookup, as it keeps the index within 0 to
// 127.
bool mr_is_serial_letter(char32_t c)
{
    static const BuiltOnce<std::array<bool, 128>> letters([] {
        std::array<bool, 128> flags{};
        for (const TsvRow& row : table_of<tables::serial_letters_tsv>().rows()) {
            const char32_t first = first_code_point(row[0]);
            if (first >= 0x900 && first < 0x980)
                flags[first - 0x900] = true;
        }
        return flags;
    });
    return c >= 0x900 && c < 0x980 && letters.get()[c - 0x900];
}
const MrTable& mr_phone_cues() { return table_of<tables::phone_cues_tsv>(); }
const MrTable& mr_landline_cues() { return table_of<tables::landline_cues_tsv>(); }
const MrTable& mr_card_cues() { return table_of<tables::card_cues_tsv>(); }
const MrTable& mr_pin_cues() { return table_of<tables::pin_cues_tsv>(); }

std::optional<std::string_view> mr_two_digit_table_word(unsigned value)
{
    static const BuiltOnce<std::array<std::optional<std::string_view>, 100>> words(build_two_digit_words);
    return value < 100 ? words.get()[value] : std::nullopt;
}

// The table is keyed by the bare digit, so 3 looks up "3"; 0 is refused along with values above 9.
std::optional<std::string_view> mr_hundreds_table_word(unsigned digit)
{
    if (digit < 1 || digit > 9)
        return std::nullopt;
    return table_of<tables::hundreds_tsv>().find(std::string(1, static_cast<char>('0' + digit)));
}

// Asks for column 0, so a table with a single column is enough: being listed is the answer.
bool mr_ordinal_plain_number(unsigned value)
{
    return value >= 10 && value < 100 &&
           table_of<tables::ordinal_plain_numbers_tsv>().find(std::to_string(value), 0).has_value();
}

const PhraseIndex& mr_abbreviation_keys()
{
    static const BuiltOnce<PhraseIndex> index([] {
        PhraseIndex built;
        for (const TsvRow& row : mr_abbreviations().rows())
            add_phrase(built, row[0]);
        return built;
    });
    return index.get();
}

const RowIndex& mr_currency_by_first()
{
    static const BuiltOnce<RowIndex> index([] { return rows_by(mr_currencies(), false); });
    return index.get();
}

const RowIndex& mr_currency_by_last()
{
    static const BuiltOnce<RowIndex> index([] { return rows_by(mr_currencies(), true); });
    return index.get();
}

const RowIndex& mr_unit_index()
{
    static const BuiltOnce<RowIndex> index([] { return rows_by(mr_units(), true); });
    return index.get();
}

const RowIndex& mr_time_unit_index()
{
    static const BuiltOnce<RowIndex> index([] { return rows_by(mr_time_units(), true); });
    return index.get();
}

const RowIndex& mr_place_index()
{
    static const BuiltOnce<RowIndex> index([] { return rows_by(mr_places(), false); });
    return index.get();
}

const RowIndex& mr_place_by_last()
{
    static const BuiltOnce<RowIndex> index([] { return rows_by(mr_places(), true); });
    return index.get();
}

// Fraction words are filed along with the ordinals. A bucket yields only the written form, so a
// reader must look it up in the tables to learn which kind it is.
const PhraseIndex& mr_number_form_index()
{
    static const BuiltOnce<PhraseIndex> index([] {
        PhraseIndex built;
        for (const MrTable* table : {&mr_ordinals(), &mr_fraction_words()})
            for (const TsvRow& row : table->rows())
                add_phrase(built, row[0]);
        return built;
    });
    return index.get();
}

// Endings that start with a vowel sign have entries of their own: "ावा" is filed under its sign
// and "वा" under "व", so a search by first character finds either.
const PhraseIndex& mr_number_suffix_index()
{
    static const BuiltOnce<PhraseIndex> index([] {
        PhraseIndex built;
        for (const std::string_view ending : {"वा", "वी", "वे", "ावा", "ावी", "ावे", "ला", "ली", "ले", "रा", "री",
                                              "रे", "था", "थी", "थे"})
            add_phrase(built, ending);
        for (const TsvRow& row : mr_scale_words().rows())
            add_phrase(built, row[0]);
        return built;
    });
    return index.get();
}

const PhraseIndex& mr_numeric_end_index()
{
    static const BuiltOnce<PhraseIndex> index([] {
        PhraseIndex built;
        for (const MrTable* table : {&mr_ordinal_endings(), &mr_scale_words(), &mr_ordinals(), &mr_fraction_words()})
            for (const TsvRow& row : table->rows())
                add_ending(built, row[0]);
        return built;
    });
    return index.get();
}

const PhraseIndex& mr_address_keyword_index()
{
    static const BuiltOnce<PhraseIndex> index([] {
        PhraseIndex built;
        for (const TsvRow& row : mr_address_keywords().rows())
            add_phrase(built, row[0]);
        return built;
    });
    return index.get();
}

// Month names come from the second column, as the first holds their numbers; the other two tables
// give their written forms.
const PhraseIndex& mr_date_words()
{
    static const BuiltOnce<PhraseIndex> index([] {
        PhraseIndex built;
        for (const TsvRow& row : mr_month_abbreviations().rows())
            add_phrase(built, row[0]);
        for (const TsvRow& row : mr_month_names().rows())
            add_phrase(built, row[1]);
        for (const TsvRow& row : mr_eras().rows())
            add_phrase(built, row[0]);
        return built;
    });
    return index.get();
}

const PhraseIndex& mr_number_cue_index()
{
    static const BuiltOnce<PhraseIndex> index([] {
        PhraseIndex built;
        for (const MrTable* table : {&mr_phone_cues(), &mr_landline_cues(), &mr_card_cues(), &mr_pin_cues()})
            for (const TsvRow& row : table->rows())
                add_phrase(built, row[0]);
        return built;
    });
    return index.get();
}

// The table lists characters by hex code, and a row that does not parse is skipped. The values are
// copied out, so the rows can go once the list is built.
const std::vector<char32_t>& mr_word_stop_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::vector<char32_t> list;
        for (const TsvRow& row : read_tsv_rows(tables::word_stop_chars_tsv(), table_options()))
            if (const auto cp = parse_hex(row[0]))
                list.push_back(*cp);
        std::sort(list.begin(), list.end());
        return list;
    });
    return chars.get();
}

// The literal supplies endings, separators and the space on top of the table text. The month
// numbers in the first column are not added.
const std::vector<char32_t>& mr_date_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::string all = "चे दशकच्या दशकात-/.\u2013 ',s";
        append_written(all, mr_month_abbreviations());
        append_written(all, mr_eras());
        for (const TsvRow& row : mr_month_names().rows())
            all += row[1];
        return chars_of(all);
    });
    return chars.get();
}

const std::vector<char32_t>& mr_unit_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::string all;
        append_written(all, mr_units());
        append_written(all, mr_time_units());
        append_written(all, mr_scale_words());
        return chars_of(all);
    });
    return chars.get();
}

const std::vector<char32_t>& mr_money_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::string all;
        append_written(all, mr_per_units());
        append_written(all, mr_currencies());
        append_written(all, mr_scale_words());
        return chars_of(all);
    });
    return chars.get();
}

// Takes just the last character of each form from the three tables behind mr_money_chars, so this
// list is a subset of that one.
const std::vector<char32_t>& mr_money_end_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::string all;
        for (const MrTable* table : {&mr_per_units(), &mr_currencies(), &mr_scale_words()})
            for (const TsvRow& row : table->rows())
                if (!row[0].empty())
                    append_utf8(all, last_code_point(row[0]));
        return chars_of(all);
    });
    return chars.get();
}

// Built from the same rows and first characters as mr_currency_by_first, so a character is listed
// here exactly when its bucket there is not empty.
const std::vector<char32_t>& mr_currency_first_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::string all;
        for (const TsvRow& row : mr_currencies().rows())
            if (!row[0].empty())
                append_utf8(all, first_code_point(row[0]));
        return chars_of(all);
    });
    return chars.get();
}

// ASCII letters are settled first and do not reach the table.
bool mr_is_code_letter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || mr_is_serial_letter(c);
}

} // namespace tavro::normaliser::mr
