#pragma once
// Odia number words: the words of 0 to 99, cardinals on the Indian scale
// (ହଜାର, ଲକ୍ଷ, କୋଟି, ଅରବ, ଖରବ) up to thirteen digits, digit by digit, digit
// groups, decimals with scale words, and every reading of a number text.
// Every reader takes ASCII and Odia digits, mixed too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::odia {

// The ordered, distinct readings of one text.
using OrReadings = std::vector<std::string>;
// Adds a reading unless the list holds it already.
void or_add_reading(OrReadings& readings, std::string text);

inline constexpr std::string_view or_negative_prefix = "ଋଣ ";
inline constexpr std::string_view or_approximate_prefix = "ପ୍ରାୟ ";
inline constexpr std::string_view or_plus_minus_prefix = "ପ୍ଲସ୍ ମାଇନସ୍ ";
inline constexpr std::string_view or_exact_hundred = "ଶହେ";

// The word of 0 to 99 (OdiaNumberWords).
std::string_view or_table_word(unsigned n);
// Appends the words of a value below 10^13; long_hundred reads 100 as
// ଏକ <separator> ଶହ instead of ଶହେ.
void or_write_number_words(std::string& out, std::uint64_t n, std::string_view separator, bool long_hundred);

// A text read as digits without building anything: how many, the value
// of at most nineteen of them, and the first digit; none when a character
// is no digit.
struct OrDigits {
    std::size_t count = 0;
    std::uint64_t value = 0;
    int first = -1;
};
std::optional<OrDigits> or_read_digits(std::string_view text);

// The digit values of a text, or none at its first character that is no digit.
std::optional<std::vector<int>> or_digit_values(std::string_view text);
// An integer of 1 to 13 digits, no leading zero but "0" itself.
std::optional<std::string> or_number_words(std::string_view text);
// Digit by digit, joined by spaces.
std::optional<std::string> or_digit_words(std::string_view text);
// A grouped integer (Western threes or Indian twos, commas or spaces) as
// its digits.
std::optional<std::string> or_strip_digit_groups(std::string_view text);
std::string or_remove_group_separators(std::string_view text);
// or_number_words of the grouped digits, or of the text itself.
std::optional<std::string> or_grouped_number_words(std::string_view text);
// Decimals and numbers with a scale suffix, with "~", "±" and a minus.
std::optional<std::string> or_decimal_words(std::string_view text);
// Integer, decimal and fraction readings of a text.
OrReadings or_number_readings(std::string_view text);
// The same, and those of a text after a minus with ଋଣ in front.
OrReadings or_signed_number_readings(std::string_view text);

} // namespace tavro::normaliser::odia
