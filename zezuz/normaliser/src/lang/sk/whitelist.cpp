// Abbreviations, signs and letter-digit codes read as fixed words.

#include "lang/sk/classes.h"
#include "lang/sk/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>

namespace tavro::normaliser::sk {
namespace {

// Empty text has no first character, so it fails before text[0] is read. A letter outside ASCII
// takes several bytes, so the whole first character is measured and cut out before it is tested.
bool starts_with_letter(std::string_view text)
{
    if (text.empty())
        return false;
    return is_ascii_letter(text[0]) || sk_is_letter_word(text.substr(0, sk_char_length(text, 0)));
}

// "MP3", "A320", "H2O": letters, a digit run read digit by digit, letters.
void add_letters_and_digits(Alternatives& list, std::string_view text)
{
    if (!starts_with_letter(text))
        return;
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto digit = std::find_if(text.begin(), text.end(), is_digit);
    if (digit == text.end())
        return;
    const auto first = static_cast<std::size_t>(digit - text.begin());
    const std::string_view head = text.substr(0, first);
    const auto run_end = static_cast<std::size_t>(std::find_if_not(digit, text.end(), is_digit) - text.begin());
    const std::string_view run = text.substr(first, run_end - first);
    const std::string_view tail = text.substr(run_end);
    // "H2O" splits into "H", "2" and "O"; "MP3" leaves an empty tail, which is allowed. Whatever
    // follows the first digit run must pass as one letter word, or nothing is added.
    if (!sk_is_letter_word(head) || (!tail.empty() && !sk_is_letter_word(tail)))
        return;
    const auto digits = sk_digit_words(run);
    if (!digits)
        return;
    add_alternative(list, 0.0, [&] {
        std::string out = join_words(head, *digits);
        return tail.empty() ? out : join_words(out, tail);
    });
}

// A letter base as written, else the cardinal words of a number.
std::optional<std::string> base_word(std::string_view base)
{
    if (sk_is_letter_word(base))
        return std::string(base);
    return sk_number_words(base);
}

} // namespace

Alternatives sk_whitelist_alternatives(std::string_view text)
{
    // The branches below are independent and none returns early, so one text can gain several
    // alternatives. They all carry weight 0.0, so no preference among them is set here.
    Alternatives list;
    if (const auto spoken = sk_whitelist_spoken(text))
        add_alternative(list, 0.0, [&] { return std::string(*spoken); });
    for (const TsvRow& row : sk_whitelist_prefix_rows()) {
        // A row needs a second column, since row[1] holds the words to speak. Several prefixes may
        // match the same text, and each one with a number after it adds its own alternative.
        if (row.size() < 2 || !text.starts_with(row[0]))
            continue;
        const auto words = sk_number_words(trim_leading_spaces(text.substr(row[0].size())));
        if (words)
            add_alternative(list, 0.0, [&] { return join_words(row[1], *words); });
    }
    add_letters_and_digits(list, text);
    if (!text.empty() && (text.back() == 'G' || text.back() == 'K')) {
        // "5G" becomes the number words of "5" followed by the letter as written; if the rest is
        // not a number, nothing is added.
        if (const auto words = sk_number_words(text.substr(0, text.size() - 1)))
            add_alternative(list, 0.0, [&] { return join_words(*words, text.substr(text.size() - 1)); });
    }
    if (text.find('-') != std::string_view::npos) {
        const auto parts = split_all(text, '-', 3);
        // The size is tested before parts[2] is touched, so the third part is read only when it
        // exists. The hyphens themselves are not spoken.
        if ((parts.size() == 2 || parts.size() == 3) && sk_is_letter_word(parts[0]) &&
            (parts.size() == 2 || sk_is_letter_word(parts[2]))) {
            if (const auto words = sk_number_words(parts[1]))
                add_alternative(list, 0.0, [&] {
                    std::string out = join_words(parts[0], *words);
                    return parts.size() == 3 ? join_words(out, parts[2]) : out;
                });
        }
    }
    for (const TsvRow& row : sk_power_rows()) {
        if (row.size() < 2 || !text.ends_with(row[0]))
            continue;
        // ends_with has already matched, so the subtraction cannot wrap below zero.
        if (const auto base = base_word(text.substr(0, text.size() - row[0].size())))
            add_alternative(list, 0.0, [&] { return *base + " na " + row[1]; });
    }
    const std::size_t caret = text.find('^');
    if (caret != std::string_view::npos) {
        const std::string_view exponent = text.substr(caret + 1);
        // Exponents 2 and 3 get no reading from this branch; "x^4" does, as the base, " na " and
        // the number words of "4".
        if (exponent != "2" && exponent != "3") {
            const auto base = base_word(text.substr(0, caret));
            const auto power = sk_number_words(exponent);
            if (base && power)
                add_alternative(list, 0.0, [&] { return *base + " na " + *power; });
        }
    }
    return list;
}

} // namespace tavro::normaliser::sk
