#pragma once
// English number words over texts of ASCII digits and commas: cardinals in
// groups of three, the British "and" with its cost, digit-by-digit reading,
// small numbers, two-digit pairs and plural number words. Every operation
// that returns words returns an empty text in propose mode (the caller only
// needs to know that the number can be read), except where noted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::en {

using DigitValues = std::vector<std::uint8_t>;

struct WordsAndCost {
    std::string words;
    std::int64_t cost;
};

// 1-24 characters, all digits.
std::optional<DigitValues> en_digit_values(std::string_view text);
void en_spell_digits(const DigitValues& digits, std::string& out);
std::string en_spell_digits_to_string(const DigitValues& digits);
// Plain or comma-grouped, at most 15 digits, no leading zero unless alone.
std::optional<DigitValues> en_parse_cardinal_digits(std::string_view text);
std::optional<std::string> en_cardinal_words(std::string_view text);

// The byte position right after the word that "and" follows, or none.
std::optional<std::size_t> en_and_position(std::string_view words);
WordsAndCost en_insert_and(std::string words, std::int64_t base_cost);
std::optional<WordsAndCost> en_cardinal_words_with_and(std::string_view text);

std::optional<std::string> en_small_cardinal_words(std::string_view text);
std::optional<std::string> en_spell_digit_by_digit(std::string_view text);
// Used by the cardinal tagger for long comma-grouped numbers; spells its
// words also in propose mode.
std::optional<WordsAndCost> en_grouped_cardinal_words(std::string_view text);
std::optional<std::string> en_two_digit_words(std::uint8_t tens, std::uint8_t ones);
std::string en_pluralize_number_word(std::string_view words);

} // namespace tavro::normaliser::en
