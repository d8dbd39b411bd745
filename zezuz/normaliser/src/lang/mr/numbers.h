#pragma once
// Marathi number words: digits of either script (ASCII or Devanagari) read
// as cardinals with the Indian scale words, digit by digit, or grouped by
// commas; each reading carries a score the readers add to their weights.
// While the thread only proposes, every reading is decided and scored as
// always but its text stays empty.

#include "lang/common/numbers.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::mr {

struct NumberReading {
    std::string text; // empty while proposing
    std::int64_t score = 0;
};
using NumberReadings = std::vector<NumberReading>;

// Whether readers build token text just now (false while proposing).
bool mr_wants_text();

inline constexpr char32_t mr_devanagari_zero = 0x0966;

// The value of an ASCII or Devanagari digit; inline, as every reader asks
// it of every character it walks.
inline std::optional<unsigned> mr_digit(char32_t c)
{
    if (const auto value = digit_value(c, mr_devanagari_zero))
        return *value;
    return std::nullopt;
}
inline bool mr_is_digit(char32_t c)
{
    return mr_digit(c).has_value();
}
bool mr_is_zero_digit(char32_t c);
std::optional<std::string_view> mr_digit_word(char32_t c);
// The word of two digits of one script, the first not zero.
std::optional<std::string_view> mr_two_digit_word(char32_t first, char32_t second);

// The value of one digit, or of two digits of one script.
std::optional<unsigned> mr_one_or_two_digits(std::string_view text);
// The cardinal word of 0 to 99.
std::string_view mr_number_word(unsigned value);

// The cardinal reading of 1 to 13 digits, if any.
std::optional<NumberReading> mr_spell_cardinal(std::span<const char32_t> digits);
// The cardinal reading of a text of 1 to 13 digits and nothing else.
std::optional<NumberReading> mr_spell_number_text(std::string_view text);
// The digits one by one; none when another character occurs or the text is
// empty.
std::optional<std::string> mr_spell_digits(std::string_view text);
// Every reading of a number text, grouped by commas (Indian or in threes)
// or not; with add_digit_reading, a text led by a zero is also read digit
// by digit.
NumberReadings mr_number_readings(std::string_view text, bool add_digit_reading);
// More than three digits one by one, else the cardinal reading's words.
std::optional<std::string> mr_spell_number_or_digits(std::string_view digits);
// The word of the number after a text of "0" to "98" (either script).
std::optional<std::string> mr_next_number_word(std::string_view text);

bool mr_is_number_char(char32_t c);
// Whether a text is one or more digits of either script and nothing else.
bool mr_all_digits(std::string_view text);
// Whether a text holds "/" or a vulgar fraction character.
bool mr_holds_fraction_mark(std::string_view text);

struct SignSplit {
    std::string_view rest;
    std::optional<std::string_view> marker; // "true", "सुमारे", "अधिक किंवा उणे"
};
SignSplit mr_split_sign(std::string_view text);


} // namespace tavro::normaliser::mr
