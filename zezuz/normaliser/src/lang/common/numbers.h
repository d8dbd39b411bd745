#pragma once
// Number helpers every language reads with: weights from costs, saturating
// rank arithmetic, digit values, one reader of grouped digits and one of
// Roman numerals, each configured by the language that calls it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser {

// A cost in the lattice's units: × 1,000,000, rounded half away from zero,
// saturating at the 64-bit limits; NaN gives 0. Weights are signed.
std::int64_t weight_from_cost(double cost);

// a + b, saturating at the 32-bit limits (ranks are 32 bits).
std::int32_t sat_add_i32(std::int32_t a, std::int64_t b);

// The value of an ASCII digit, or of a digit of the one native block whose
// zero is native_zero (0: ASCII only); none for anything else.
// Inline: readers ask it of every character they walk.
inline std::optional<std::uint8_t> digit_value(char32_t c, char32_t native_zero = 0)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (native_zero != 0 && c >= native_zero && c <= native_zero + 9)
        return static_cast<std::uint8_t>(c - native_zero);
    return std::nullopt;
}

enum class DigitGrouping : std::uint8_t {
    western_threes, // 1,000,000: every group after the head has three digits
    indian_twos,    // 10,00,000: groups of two, the last of three
};

struct DigitGroupOptions {
    std::u32string_view separators = U",";
    DigitGrouping grouping = DigitGrouping::western_threes;
    std::size_t longest_head = 3;   // digits before the first separator
    bool leading_zero = false;      // whether a grouped number may start with 0
    bool ungrouped = true;          // whether a run without separators reads
    std::size_t longest_ungrouped = 24;
    char32_t native_zero = 0;       // digits of one native block besides ASCII
};

struct DigitGroups {
    std::size_t end = 0;   // exclusive
    std::string digits;    // ASCII digits, separators left out
    std::size_t groups = 0; // 1 for an ungrouped run
};

// Reads the digits at pos, grouped as the options say. A separator not
// followed by a digit ends the number before it; a group of the wrong length,
// a head too long or a zero where none may lead refuses the whole number, as
// does a text that does not start with a digit.
std::optional<DigitGroups> read_digit_groups(std::span<const char32_t> chars, std::size_t pos,
                                             const DigitGroupOptions& options = {});

enum class LetterCase : std::uint8_t { upper, lower, either };

struct RomanOptions {
    bool strict = true; // only the standard form (IV, never IIII); else additive
    std::uint32_t least = 1;
    std::uint32_t most = 3999;
    LetterCase letter_case = LetterCase::upper; // either: all upper or all lower, never mixed
};

struct RomanNumeral {
    std::size_t end = 0;
    std::uint32_t value = 0;
};

// Reads the run of Roman letters at pos as one numeral; none when the run is
// empty, of mixed or unwanted case, not a numeral under the options or
// outside their range.
std::optional<RomanNumeral> read_roman(std::span<const char32_t> chars, std::size_t pos,
                                       const RomanOptions& options = {});

// Whether c is one of the letters I, V, X, L, C, D and M, in either case.
bool is_roman_numeral_letter(char32_t c);

// The standard form of 1..3999 in capitals.
std::string roman_standard_form(std::uint32_t value);

} // namespace tavro::normaliser
