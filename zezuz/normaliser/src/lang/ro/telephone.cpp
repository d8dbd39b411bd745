// Telephone numbers read digit by digit.

#include "lang/ro/readers.h"

namespace tavro::normaliser::ro {
namespace {

constexpr std::size_t fewest_digits = 7;
constexpr std::size_t most_digits = 15;
// Allows an opening such as " (0", where the zero stands at index 2.
constexpr std::size_t most_before_zero = 2;
constexpr unsigned most_separators_in_a_row = 2;

bool is_separator(char c)
{
    return c == ' ' || c == '(' || c == ')' || c == '-' || c == '.';
}

} // namespace

// Collects the digits and gives up at the first character that is neither digit nor separator. The
// separators do not reach the output.
std::optional<std::string> ro_telephone_words(std::string_view text)
{
    const bool plus = text.starts_with('+');
    const std::string_view rest = plus ? text.substr(1) : text;
    if (rest.empty())
        return std::nullopt;
    std::string digits;
    for (const char c : rest) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
        else if (!is_separator(c))
            return std::nullopt;
    }
    // Counts digits alone, without the plus sign or separators.
    if (digits.size() < fewest_digits || digits.size() > most_digits)
        return std::nullopt;
    // A number ends with a digit, with "+" too: a full stop after it ends
    // the sentence.
    if (rest.back() < '0' || rest.back() > '9')
        return std::nullopt;
    // Without a plus sign, the first character other than a space or "(" must be a zero, so a
    // plain number or amount is not taken for a telephone number. Numbers with a plus skip this
    // test and the one on separators.
    if (!plus) {
        const std::size_t first = rest.find_first_not_of(" (");
        if (first == std::string_view::npos || rest[first] != '0' || first > most_before_zero)
            return std::nullopt;
        unsigned in_a_row = 0;
        for (const char c : rest) {
            // Any digit resets the count: ") " between digits passes, ") -" does not.
            in_a_row = is_separator(c) ? in_a_row + 1 : 0;
            if (in_a_row > most_separators_in_a_row)
                return std::nullopt;
        }
    }
    std::string out = plus ? "plus " : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            out.push_back(' ');
        out += ro_digit_word(static_cast<unsigned>(digits[i] - '0'));
    }
    return out;
}

} // namespace tavro::normaliser::ro
