/*
 * Builds look-up tables from the parsed word lists and hands out one shared instance of each. The
 * builders in the unnamed namespace and the vi_ builders turn rows into slots, sets or rows filed
 * by character; the accessors below them wrap each builder in a static that runs it on first use.
 * Most tables do not copy their rows but keep pointers to them or views of their text, so they
 * depend on the lists staying in place unchanged. Asking for a table may therefore parse its list
 * first.
 */
#include "lang/vi/tables/indexes.h"

#include "built_once.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <unordered_map>

namespace tavro::normaliser::vi {

namespace {

std::optional<std::size_t> index_digit_slot(char32_t first, std::optional<char32_t> second)
{
    const auto is_digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    if (!is_digit(first))
        return std::nullopt;
    if (!second)
        return first - U'0';
    if (!is_digit(*second))
        return std::nullopt;
    // The pairs start after the ten single digits: "04" goes to slot 14, apart from "4" in slot 4,
    // and "99" goes to 109, the last slot.
    return 10 + 10 * (first - U'0') + (*second - U'0');
}

// The code points of a UTF-8 key.
CodePoints index_chars(std::string_view key)
{
    return to_code_points(key);
}

bool index_is_letter(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    return is_alphabetic(c);
}

bool index_is_capital(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z';
    return is_alphabetic(c) && !is_lowercase_letter(c) && lowercase_of(c) != c;
}

// Whether a currency key that begins with a letter is a sign-like variant.
bool index_is_variant_key(std::string_view key, const CodePoints& chars)
{
    if (key.ends_with("¥"))
        return true;
    if (key == "Rs" || key == "rs" || key == "Rs.")
        return true;
    // Exactly three code points are needed, so "USD" passes and "usd" does not. Keys ending in "$"
    // are let through by the caller before this is asked.
    return chars.size() == 3 && index_is_capital(chars[0]) && index_is_capital(chars[1]) &&
           index_is_capital(chars[2]);
}

// Upper-case forms of single characters: the inverse of the lower-case
// mapping, the first (lowest) capital for a letter that several share.
std::unordered_map<char32_t, char32_t> index_build_upper_map()
{
    std::unordered_map<char32_t, char32_t> upper;
    // The order matters: try_emplace keeps an entry that is already there, so only an upward walk
    // leaves the lowest capital. Characters from 0x20000 up are not visited, and index_upper
    // returns them unchanged.
    for (char32_t c = 0; c < 0x20000; ++c) {
        const std::optional<char32_t> lower = lowercase_of(c);
        if (lower && *lower != c)
            upper.try_emplace(*lower, c);
    }
    return upper;
}

char32_t index_upper(char32_t c)
{
    static const BuiltOnce<std::unordered_map<char32_t, char32_t>> upper(index_build_upper_map);
    const auto found = upper.get().find(c);
    return found == upper.get().end() ? c : found->second;
}

// Works on code points rather than bytes, so a first letter of several bytes, such as "đ", is
// replaced as a whole.
std::string index_capitalised(const CodePoints& chars, bool whole)
{
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i)
        append_utf8(out, (whole || i == 0) ? index_upper(chars[i]) : chars[i]);
    return out;
}

RomanContextIndex index_build_roman_context()
{
    RomanContextIndex index;
    for (const TsvRow& row : vi_roman_context_words()) {
        if (row.empty())
            continue;
        const std::string_view word = trim_whitespace(row[0]);
        if (word.empty())
            continue;
        const CodePoints chars = index_chars(word);
        // Equal forms are not merged: a word the list already has in capitals is filed three
        // times.
        for (std::string form : {std::string(word), index_capitalised(chars, false), index_capitalised(chars, true)}) {
            // Taken before the move below; inside the same call the order of the two arguments
            // would not be fixed, and the form could already be emptied.
            const char32_t first = first_code_point(form);
            index.add(first, std::move(form));
        }
    }
    return index;
}

// The list rows are filed before the built-in pairs, so under "m" a row of the list comes first.
// The pairs hold views of the rows' text, not copies of it.
MagnitudeIndex index_build_magnitudes()
{
    MagnitudeIndex index;
    for (const TsvRow& row : vi_magnitude_abbreviations())
        if (row.size() >= 2 && !row[0].empty())
            index.add(first_code_point(row[0]), {row[0], row[1]});
    // Magnitudes read after an amount although no list spells them.
    for (const MagnitudePair pair : {MagnitudePair{"m", "triệu"}, MagnitudePair{"M", "triệu"},
                                     MagnitudePair{"b", "tỷ"}, MagnitudePair{"B", "tỷ"}})
        index.add(first_code_point(pair.key), pair);
    return index;
}

FirstCharIndex index_rows_with_two_fields(const ViRows& rows)
{
    FirstCharIndex index;
    // The loop variable has to be a reference, because the index stores the address of the row;
    // the address of a copy would dangle after each step.
    for (const TsvRow& row : rows)
        if (row.size() >= 2 && !row[0].empty())
            index.add(first_code_point(row[0]), &row);
    return index;
}

FirstCharSet index_build_unit_chars()
{
    FirstCharSet set;
    for (const ViRows* rows : {&vi_extra_units(), &vi_si_prefixes(), &vi_base_units()})
        for (const TsvRow& row : *rows)
            if (!row.empty() && !row[0].empty())
                set.add(first_code_point(row[0]));
    return set;
}

AsciiFlags index_build_era_flags()
{
    AsciiFlags flags{};
    for (const TsvRow& row : vi_era_words()) {
        if (row.empty() || row[0].empty())
            continue;
        // As an unsigned value, a byte of a non-ASCII character is 0x80 or more even where char is
        // signed, so the test below stops it before it can index the 128 flags.
        const unsigned char b = static_cast<unsigned char>(row[0][0]);
        if (b >= 0x80)
            continue;
        // Both 'S' (83) and 's' (115) set flag 115 here and flag 83 on the next line. A byte that
        // is no letter sets its own flag twice.
        flags[b >= 'A' && b <= 'Z' ? b + 32 : b] = true;
        flags[b >= 'a' && b <= 'z' ? b - 32 : b] = true;
    }
    return flags;
}

bool index_key_starts_a_number(const ViRows& rows)
{
    for (const TsvRow& row : rows) {
        if (row.empty() || row[0].empty())
            continue;
        const char c = row[0][0];
        if ((c >= '0' && c <= '9') || c == ',' || c == '.')
            return true;
    }
    return false;
}

bool index_build_money_word_flag()
{
    return index_key_starts_a_number(vi_currency_words()) || index_key_starts_a_number(vi_magnitude_abbreviations());
}

} // namespace

std::optional<std::string_view> DigitKeyTable::lookup(std::span<const char32_t> key) const
{
    if (key.empty() || key.size() > 2)
        return std::nullopt;
    // A missing second character is passed as none rather than as some filler value, which keeps
    // "4" apart from "04".
    const auto slot = index_digit_slot(key[0], key.size() == 2 ? std::optional<char32_t>(key[1]) : std::nullopt);
    return slot ? slots_[*slot] : std::nullopt;
}

std::optional<std::string_view> DigitKeyTable::lookup(std::string_view key) const
{
    // The size counts bytes, so a single character of two bytes gets past this test;
    // index_digit_slot then refuses it as no digit.
    if (key.empty() || key.size() > 2)
        return std::nullopt;
    const auto slot = index_digit_slot(static_cast<unsigned char>(key[0]),
                                       key.size() == 2 ? std::optional<char32_t>(static_cast<unsigned char>(key[1]))
                                                       : std::nullopt);
    return slot ? slots_[*slot] : std::nullopt;
}

void FirstCharSet::add(char32_t c)
{
    // The array has 128 entries, so larger values must go to the set. contains has to divide at
    // the same value, or added characters would not be found.
    if (c < 0x80)
        ascii_[c] = true;
    else
        others_.insert(c);
}

bool FirstCharSet::contains(char32_t c) const
{
    return c < 0x80 ? ascii_[c] : others_.contains(c);
}

DigitKeyTable vi_build_digit_table(const ViRows& rows)
{
    DigitKeyTable table;
    for (const TsvRow& row : rows) {
        if (row.size() < 2)
            continue;
        const std::string_view key = row[0];
        // Keys of any other length are passed over without an error, as are keys that are not
        // digits, so such a row can never be looked up.
        if (key.empty() || key.size() > 2)
            continue;
        const auto slot = index_digit_slot(static_cast<unsigned char>(key[0]),
                                           key.size() == 2 ? std::optional<char32_t>(static_cast<unsigned char>(key[1]))
                                                           : std::nullopt);
        // The slot keeps a view of the word, so the text of the rows must outlive the table.
        if (slot && !table.slots_[*slot])
            table.slots_[*slot] = row[1];
    }
    return table;
}

FirstCharIndex vi_first_char_index(const ViRows& rows)
{
    FirstCharIndex index;
    for (const TsvRow& row : rows)
        if (!row.empty() && !row[0].empty())
            index.add(first_code_point(row[0]), &row);
    return index;
}

FirstCharIndex vi_load_tsv_map(const ViRows& rows, bool by_second_char, bool symbols_and_codes_only)
{
    FirstCharIndex index;
    for (const TsvRow& row : rows) {
        // The size test stands before row[0] because an empty row has no first field. Only the
        // filtered form asks for a second field as well.
        if (row.size() < (symbols_and_codes_only ? 2u : 1u) || row[0].empty())
            continue;
        const std::string_view key = row[0];
        const CodePoints chars = index_chars(key);
        // Of "€", "US$", "EUR" and "usd" only the last is dropped: the first does not begin with a
        // letter, the second ends in "$" and the third is three capitals.
        if (symbols_and_codes_only && index_is_letter(chars[0]) && !key.ends_with("$") &&
            !index_is_variant_key(key, chars))
            continue;
        if (by_second_char) {
            if (chars.size() < 2)
                continue;
            index.add(chars[1], &row);
        } else {
            index.add(chars[0], &row);
        }
    }
    return index;
}

const DigitKeyTable& vi_day_table()
{
    // The list is named inside the lambda, so it is parsed when the table is built and not before.
    static const BuiltOnce<DigitKeyTable> table([] { return vi_build_digit_table(vi_day_words()); });
    return table.get();
}

const DigitKeyTable& vi_month_table()
{
    static const BuiltOnce<DigitKeyTable> table([] { return vi_build_digit_table(vi_month_words()); });
    return table.get();
}

const AsciiFlags& vi_era_table()
{
    // A set flag says only that some key begins with that letter in either case; the key itself
    // still has to be matched.
    return built_once<AsciiFlags, index_build_era_flags>();
}

const FirstCharIndex& vi_si_prefix_table()
{
    static const BuiltOnce<FirstCharIndex> index([] { return vi_first_char_index(vi_si_prefixes()); });
    return index.get();
}

const FirstCharIndex& vi_base_unit_table()
{
    static const BuiltOnce<FirstCharIndex> index([] { return vi_first_char_index(vi_base_units()); });
    return index.get();
}

const FirstCharIndex& vi_extra_unit_table()
{
    static const BuiltOnce<FirstCharIndex> index([] { return vi_first_char_index(vi_extra_units()); });
    return index.get();
}

const FirstCharSet& vi_unit_index()
{
    // Covers the three full unit lists only. The short units and the per-unit suffixes are not in
    // it, so a miss here says nothing about them.
    return built_once<FirstCharSet, index_build_unit_chars>();
}

const MagnitudeIndex& vi_magnitude_table()
{
    return built_once<MagnitudeIndex, index_build_magnitudes>();
}

const FirstCharIndex& vi_currency_table()
{
    static const BuiltOnce<FirstCharIndex> index([] { return vi_load_tsv_map(vi_currency_words(), false, false); });
    return index.get();
}

const FirstCharIndex& vi_currency_variant_table()
{
    // Points into the same list as vi_currency_table, so a row found through both tables has the
    // same address.
    static const BuiltOnce<FirstCharIndex> index([] { return vi_load_tsv_map(vi_currency_words(), false, true); });
    return index.get();
}

const FirstCharIndex& vi_per_unit_table()
{
    // A key such as "/h" is filed under "h", so a look-up passes the character after the slash.
    static const BuiltOnce<FirstCharIndex> index([] { return vi_load_tsv_map(vi_per_unit_words(), true, false); });
    return index.get();
}

const FirstCharIndex& vi_short_prefix_table()
{
    static const BuiltOnce<FirstCharIndex> index(
        [] { return vi_load_tsv_map(vi_short_si_prefixes(), false, false); });
    return index.get();
}

const FirstCharIndex& vi_short_unit_table()
{
    static const BuiltOnce<FirstCharIndex> index([] { return vi_load_tsv_map(vi_short_units(), false, false); });
    return index.get();
}

const RomanContextIndex& vi_roman_context_table()
{
    return built_once<RomanContextIndex, index_build_roman_context>();
}

const FirstCharIndex& vi_whitelist_table()
{
    // Rows of a single field are left out, unlike in vi_first_char_index, so row[1] exists for
    // each row found here.
    static const BuiltOnce<FirstCharIndex> index([] { return index_rows_with_two_fields(vi_whitelist_words()); });
    return index.get();
}

const FirstCharIndex& vi_time_suffix_table()
{
    static const BuiltOnce<FirstCharIndex> index([] { return vi_first_char_index(vi_time_suffix_words()); });
    return index.get();
}

bool vi_money_word_flags()
{
    return built_once<bool, index_build_money_word_flag>();
}

bool vi_four_key_eq(const FieldList& fields, const std::array<std::string_view, 4>& keys)
{
    // Tested first so that the loop cannot read past a shorter list. A longer one is refused even
    // if its first four keys match.
    if (fields.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (fields[i].key != keys[i])
            return false;
    return true;
}

} // namespace tavro::normaliser::vi
