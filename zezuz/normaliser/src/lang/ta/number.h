#pragma once
// Tamil number words: the cardinal speller with the Indian place values,
// digit-by-digit reading, the form before a noun, short decimals, and the
// tests the taggers ask of number texts before they propose a reading.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ta {

struct SpelledNumber {
    std::string words;
    bool digit_by_digit = false;
};

enum class NumberClass : std::uint8_t { whole_number = 0, digit_string = 1, not_number = 2 };
enum class HalfKind : std::uint8_t { number_and_half = 0, bare_fraction = 1, not_half = 2 };

// The digit word of 0-9.
std::string_view ta_digit_word(unsigned digit);
// "நூற்று" … "தொள்ளாயிரத்து": hundreds before a remainder (1-9).
std::string_view ta_hundreds_combining(unsigned hundreds);
std::optional<std::string> ta_spell_digits(std::string_view text);
void ta_append_cardinal(std::string& out, std::uint64_t value);
std::string ta_cardinal(std::uint64_t value);
std::optional<SpelledNumber> ta_spell_number(std::string_view text);
NumberClass ta_classify_number(std::string_view text);
bool ta_append_number(std::string& out, std::string_view text);
bool ta_append_digits(std::string& out, std::string_view text);
std::string ta_adjectival_form(std::string words);
std::optional<SpelledNumber> ta_spell_grouped_number(std::string_view text);
std::optional<std::string> ta_spell_decimal(std::string_view text, bool adjectival);
double ta_leading_zero_penalty(std::string_view text);
HalfKind ta_half_kind(std::string_view text);
bool ta_is_short_number(std::string_view text);
bool ta_is_numeric(std::string_view text);

// The value of a text of digits (ASCII or Tamil), commas skipped; the caller
// has checked it holds at most 18 digits.
std::uint64_t ta_digits_value(std::string_view text);

} // namespace tavro::normaliser::ta
