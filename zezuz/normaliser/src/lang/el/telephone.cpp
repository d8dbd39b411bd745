/*
 * Recognises telephone numbers and spells them out digit by digit. The readers first reduce a span
 * to bare groups of digits, refusing it when a group has the wrong length or a stray character,
 * and only then ask for words. While proposing, an accepted span comes back with empty words, so
 * acceptance is told by the optional and not by the text.
 */
#include "lang/el/telephone.h"

#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::el {
namespace {

constexpr std::size_t most_digits = 15;

bool is_separator(char c) { return c == ' ' || c == '(' || c == ')' || c == '-' || c == '.'; }

// The digits of a group with single separators between digits, none at
// either end; none when there are fewer than least or more than most.
std::optional<std::string> phone_digits(std::string_view text, std::size_t least, std::size_t most)
{
    std::string digits;
    bool after_separator = false;
    for (const char c : text) {
        if (is_ascii_digit(c)) {
            // Refuses at the sixteenth digit, so a long run is not gathered to its end.
            if (digits.size() == most_digits)
                return std::nullopt;
            digits += c;
            after_separator = false;
        } else if (is_separator(c) && !digits.empty() && !after_separator) {
            after_separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (text.empty() || after_separator || digits.size() < least || digits.size() > most)
        return std::nullopt;
    return digits;
}

// phone_digits refuses a leading separator, so the one after ")" or after the country code is
// taken off first: " 123-4567" becomes "123-4567". A second one stays and makes the number fail.
std::string_view without_one_separator(std::string_view text)
{
    return !text.empty() && is_separator(text[0]) ? text.substr(1) : text;
}

std::optional<TelephoneWords> spoken(std::string_view first, std::string_view second, double extra)
{
    // Both modes hand back the same extra; only the words differ.
    if (!el_words_mode())
        return TelephoneWords{std::string(), extra};
    std::string words = *el_digit_words(first);
    if (!second.empty())
        words += " " + *el_digit_words(second);
    return TelephoneWords{std::move(words), extra};
}

} // namespace

std::optional<TelephoneWords> el_telephone(std::string_view text)
{
    // Looser than phone_digits: separators may repeat or stand at the end. "+30 (210) 123-4567"
    // gives twelve digits.
    if (text.size() > 1 && text[0] == '+') {
        std::string digits;
        for (const char c : text.substr(1)) {
            if (is_ascii_digit(c)) {
                if (digits.size() == most_digits)
                    return std::nullopt;
                digits += c;
            } else if (!is_separator(c)) {
                return std::nullopt;
            }
        }
        // A shorter run goes on to the hyphen form below, which refuses it because its prefix must
        // be all digits and this one starts with "+".
        if (digits.size() >= 7) {
            std::optional<TelephoneWords> words = spoken(digits, "", -0.1);
            if (el_words_mode())
                words->words.insert(0, "συν ");
            return words;
        }
    } else if (text.starts_with("(")) {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        // "(210) 123-4567" gives the area 210 and the number 1234567.
        const auto area = phone_digits(text.substr(1, close - 1), 2, 5);
        const auto number = phone_digits(without_one_separator(text.substr(close + 1)), 7, 13);
        if (!area || !number)
            return std::nullopt;
        return spoken(*area, *number, 0);
    }
    const std::size_t hyphen = text.find('-');
    // Only the first hyphen splits: "210-123-4567" has the prefix 210, and phone_digits takes the
    // second hyphen as a separator.
    if (hyphen == std::string_view::npos || hyphen < 2 || hyphen > 4 || !all_ascii_digits(text.substr(0, hyphen)))
        return std::nullopt;
    const auto number = phone_digits(text.substr(hyphen + 1), 6, 9);
    if (!number)
        return std::nullopt;
    return spoken(text.substr(0, hyphen), *number, 0);
}

Words el_plus_phone(std::string_view text, bool greek_code)
{
    if (!text.starts_with("+"))
        return std::nullopt;
    std::string_view code;
    std::string_view rest;
    if (greek_code) {
        if (!text.substr(1).starts_with("30"))
            return std::nullopt;
        rest = text.substr(3);
    } else {
        if (text.size() < 2 || !is_ascii_digit(text[1]))
            return std::nullopt;
        code = text.substr(1, 1);
        rest = text.substr(2);
    }
    // "+1 202 555 0123" has the code 1 and, once the space after it is dropped, a number of ten
    // digits.
    const auto number = phone_digits(without_one_separator(rest), 7, 13);
    if (!number)
        return std::nullopt;
    return accepted([&] {
        const std::string code_words = greek_code ? std::string("τριάντα") : *el_digit_words(code);
        return "συν " + code_words + " " + *el_digit_words(*number);
    });
}

} // namespace tavro::normaliser::el
