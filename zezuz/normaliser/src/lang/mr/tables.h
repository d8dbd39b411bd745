#pragma once
// The Marathi word tables, each a .tsv file in tables/, read once on first
// use, and the indexes the tagger reads them through: phrases filed under
// their first (or, for units, last) character, and the character sets the
// span proposer tests one character at a time.

#include "text/word_table.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::mr {

// Written form to spoken form (or further columns), exact and
// case-sensitive; the first row of a written form answers.
class MrTable {
public:
    explicit MrTable(std::string_view tsv);
    std::optional<std::string_view> find(std::string_view written, std::size_t column = 1) const;
    const std::vector<TsvRow>& rows() const { return rows_; }

private:
    std::vector<TsvRow> rows_;
    std::unordered_map<std::string_view, std::size_t> first_row_;
};

// Elements filed under one key character: ASCII and Devanagari keys by
// array index, any other through a map. Buckets keep insertion order and
// duplicates.
template <class Element>
class FirstCharIndex {
public:
    void add(char32_t key, Element element)
    {
        if (auto* slot = direct_slot(key))
            slot->push_back(element);
        else
            overflow_[key].push_back(element);
    }
    std::span<const Element> bucket(char32_t key) const
    {
        if (key < 0x80)
            return direct_[key];
        if (key >= 0x900 && key < 0x980)
            return direct_[128 + (key - 0x900)];
        const auto found = overflow_.find(key);
        return found == overflow_.end() ? std::span<const Element>() : std::span<const Element>(found->second);
    }

private:
    std::vector<Element>* direct_slot(char32_t key)
    {
        if (key < 0x80)
            return &direct_[key];
        if (key >= 0x900 && key < 0x980)
            return &direct_[128 + (key - 0x900)];
        return nullptr;
    }
    std::array<std::vector<Element>, 256> direct_;
    std::unordered_map<char32_t, std::vector<Element>> overflow_;
};

using PhraseIndex = FirstCharIndex<std::string_view>;
using RowIndex = FirstCharIndex<const TsvRow*>;

const MrTable& mr_abbreviations();
const MrTable& mr_currencies(); // written, plural word, singular word
const MrTable& mr_minor_units();
const MrTable& mr_per_units();
const MrTable& mr_scale_words();
const MrTable& mr_units();
const MrTable& mr_time_units();
const MrTable& mr_ordinals();
const MrTable& mr_ordinal_endings();
const MrTable& mr_time_zones();
const MrTable& mr_fraction_words();
const MrTable& mr_month_names(); // "01" to "12"
const MrTable& mr_month_abbreviations();
const MrTable& mr_eras();
const MrTable& mr_places(); // each name spoken as written
const MrTable& mr_letter_names(); // "a" to "z"
const MrTable& mr_address_keywords();
const MrTable& mr_electronic_symbols();
const MrTable& mr_protocol_words();
const MrTable& mr_sign_names();
// The Devanagari letters and signs a code may hold (U+0900 to U+097F).
bool mr_is_serial_letter(char32_t c);
// An ASCII letter or one of those.
bool mr_is_code_letter(char32_t c);
const MrTable& mr_phone_cues();
const MrTable& mr_landline_cues();
const MrTable& mr_card_cues();
const MrTable& mr_pin_cues();

// The two-digit words by value (10-99), the hundreds words by digit (1-9).
std::optional<std::string_view> mr_two_digit_table_word(unsigned value);
std::optional<std::string_view> mr_hundreds_table_word(unsigned digit);
// Whether the ordinal of a two-digit value takes its ending directly.
bool mr_ordinal_plain_number(unsigned value);

// The written abbreviations by first character.
const PhraseIndex& mr_abbreviation_keys();
// Currency rows by the first and by the last character of the written form.
const RowIndex& mr_currency_by_first();
const RowIndex& mr_currency_by_last();
// Unit and time-unit rows by the last character of the written form.
const RowIndex& mr_unit_index();
const RowIndex& mr_time_unit_index();
// The place rows by the first and by the last character of the name.
const RowIndex& mr_place_index();
const RowIndex& mr_place_by_last();
// Ordinal written forms by first character; the ordinal endings and the
// scale words by first character; every text a numeric span may end with,
// by its last character.
const PhraseIndex& mr_number_form_index();
const PhraseIndex& mr_number_suffix_index();
const PhraseIndex& mr_numeric_end_index();
// The address keywords by first character.
const PhraseIndex& mr_address_keyword_index();
// The month abbreviations, the month names and the eras by first character.
const PhraseIndex& mr_date_words();
// The cue words of the four telephone readings, with repeats.
const PhraseIndex& mr_number_cue_index();

// Ascending character lists.
const std::vector<char32_t>& mr_word_stop_chars();
const std::vector<char32_t>& mr_date_chars();
const std::vector<char32_t>& mr_unit_chars();
const std::vector<char32_t>& mr_money_chars();
const std::vector<char32_t>& mr_money_end_chars();
const std::vector<char32_t>& mr_currency_first_chars();


} // namespace tavro::normaliser::mr
