#pragma once
// French number words: a run of ASCII digits, optionally grouped by single
// spaces, spelled as the French normaliser says it ("vingt et un",
// "deux cent mille", "un million et un"), and the checks that tell whether
// such a run has a reading at all. The checks write nothing, so taggers can
// propose cheaply and spell only when a candidate is rendered.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::fr {

using Chars = std::span<const char32_t>;

// The words the speller is made of, read once from the embedded tables. An
// empty slot (a digit without a row) has no reading.
struct FrNumberWords {
    std::optional<std::string> zero;
    std::optional<std::string> ten;
    std::array<std::optional<std::string>, 10> units;
    std::array<std::optional<std::string>, 10> teens;
    std::array<std::optional<std::string>, 10> decades;
    std::array<std::optional<std::string>, 10> seventy;
    std::array<std::optional<std::string>, 10> eighty;
    std::array<std::optional<std::string>, 10> ninety;
};

const FrNumberWords& fr_number_words();

// Unit word of a digit; none for "0" and for anything else.
std::optional<std::string_view> fr_unit_word(char32_t digit);
std::string_view fr_zero_word();

bool fr_push_two_digits(char32_t tens, char32_t units, std::string& out);
bool fr_push_three_digits(Chars three, std::string& out);

// The standard reading of a span of n digits (and the spaces between them).
bool fr_push_cardinal(Chars span, std::size_t digit_count, std::string& out);
bool fr_cardinal_valid(Chars span, std::size_t digit_count);
// Every reading of a long span with millions or milliards, the standard one
// first, without repeats.
std::vector<std::string> fr_cardinal_alternatives(Chars span);

enum class FrReadingKind { standard = 1, other = 0, none = 2 };

FrReadingKind fr_cardinal_check(Chars span);
// Appends the standard reading, else the first other one; on none the text
// is left as it was.
FrReadingKind fr_spell_cardinal(Chars span, std::string& out);

// A number past this many digits has no reading: walks over digit runs may
// stop there.
inline constexpr std::size_t fr_longest_number = 27;

std::size_t fr_digit_count(Chars span);

} // namespace tavro::normaliser::fr
