#pragma once
// Indexes over the Vietnamese word lists, shaped for the look-ups readers
// make at every text position: direct slots for the one- and two-digit keys
// of the date lists, and rows filed by the first character of their key
// (taken exactly, no case folding), in list order with duplicates kept.
// Each is built once on first use and shared read-only.

#include "lang/vi/tables/word_lists.h"
#include "tag/token_text.h"
#include "text/char_keyed_index.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tavro::normaliser::vi {

// Words of the keys "0" to "9" (slots 0 to 9) and "00" to "99" (slot
// 10 + 10 × d1 + d2); the first row of a key wins.
class DigitKeyTable {
public:
    // None for an empty slot or a key that is not one or two ASCII digits.
    std::optional<std::string_view> lookup(std::span<const char32_t> key) const;
    std::optional<std::string_view> lookup(std::string_view key) const;

private:
    friend DigitKeyTable vi_build_digit_table(const ViRows& rows);
    std::array<std::optional<std::string_view>, 110> slots_;
};

// Rows of a list filed under one character of their key.
using FirstCharIndex = CharKeyedIndex<const TsvRow*>;
// The magnitude abbreviations with the built-in ones after them.
struct MagnitudePair {
    std::string_view key;
    std::string_view word;
};
using MagnitudeIndex = CharKeyedIndex<MagnitudePair>;
// The Roman-numeral context words as written, capitalised and in capitals.
using RomanContextIndex = CharKeyedIndex<std::string>;

// Which characters some key starts with.
class FirstCharSet {
public:
    void add(char32_t c);
    bool contains(char32_t c) const;

private:
    std::array<bool, 128> ascii_{};
    std::unordered_set<char32_t> others_;
};

// Flags by ASCII code.
using AsciiFlags = std::array<bool, 128>;

DigitKeyTable vi_build_digit_table(const ViRows& rows);
// Every row with a non-empty key, under its first character.
FirstCharIndex vi_first_char_index(const ViRows& rows);
// As vi_first_char_index; by_second_char files rows under their key's
// second character (keys of one character are left out), and
// symbols_and_codes_only leaves out keys that begin with a letter unless
// they end in "$" or "¥", are "Rs", "rs" or "Rs.", or are three capitals.
FirstCharIndex vi_load_tsv_map(const ViRows& rows, bool by_second_char, bool symbols_and_codes_only);

const DigitKeyTable& vi_day_table();
const DigitKeyTable& vi_month_table();
// Both cases of the first letter of every era key.
const AsciiFlags& vi_era_table();
const FirstCharIndex& vi_si_prefix_table();
const FirstCharIndex& vi_base_unit_table();
const FirstCharIndex& vi_extra_unit_table();
// First characters of the extra units, the prefixes and the base units.
const FirstCharSet& vi_unit_index();
const MagnitudeIndex& vi_magnitude_table();
const FirstCharIndex& vi_currency_table();
// The currency signs, dollar-style keys and codes in capitals only.
const FirstCharIndex& vi_currency_variant_table();
// Per-unit suffixes under the character after their "/".
const FirstCharIndex& vi_per_unit_table();
const FirstCharIndex& vi_short_prefix_table();
const FirstCharIndex& vi_short_unit_table();
const RomanContextIndex& vi_roman_context_table();
const FirstCharIndex& vi_whitelist_table();
const FirstCharIndex& vi_time_suffix_table();
// Whether a currency or magnitude key begins with a digit, "," or ".",
// which would let a money word start inside a number.
bool vi_money_word_flags();

// Whether fields are exactly four whose keys are the four texts, in order.
bool vi_four_key_eq(const FieldList& fields, const std::array<std::string_view, 4>& keys);

} // namespace tavro::normaliser::vi
