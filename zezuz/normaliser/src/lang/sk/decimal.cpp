// Common fractions and decimal numbers, the whole part agreeing with
// "celá"; whole numbers with a scale word.

#include "lang/sk/classes.h"
#include "lang/common/one_space.h"
#include "lang/sk/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::sk {
namespace {

// "jedna celá", "dve celé", "päť celých"; zero only where a decimal allows it.
std::optional<std::string> whole_phrase(unsigned value, std::string_view digits, bool zero_allowed)
{
    // The value picks the form of "celá" for 0 to 4, and the written digits supply the words from
    // 5 up, so both arguments have to describe the same number. For 7 the default case adds
    // "celých" to the words of "7".
    switch (value) {
    case 0:
        return zero_allowed ? std::optional<std::string>("nula celých") : std::nullopt;
    case 1:
        return "jedna celá";
    case 2:
        return "dve celé";
    case 3:
        return "tri celé";
    case 4:
        return "štyri celé";
    default:
        if (auto words = sk_number_words(digits))
            return *words + " celých";
        return std::nullopt;
    }
}

// Accepts one leading plus sign. At most nine digits are taken, so the largest value is 999999999,
// which fits a 32-bit unsigned.
std::optional<unsigned> unsigned_value(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (!is_ascii_digits(text) || text.size() > 9)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

// One and two take the feminine forms, as the denominators they count are feminine. The result of
// sk_number_words is used without a test, so the value has to be one it can read; sk_decimal_words
// passes 1 to 999.
std::string numerator_words(unsigned value)
{
    if (value == 1)
        return "jedna";
    if (value == 2)
        return "dve";
    return *sk_number_words(std::to_string(value));
}

} // namespace

std::optional<std::string> sk_fraction_words(std::string_view text)
{
    // The minus sign is taken off the text before any pattern is compared. The spoken sign brings
    // its own space, so it is put directly before the words below.
    const std::string_view sign = sk_take_minus(text);
    for (const TsvRow& row : sk_fraction_rows()) {
        if (row.size() < 2)
            continue;
        const std::string_view pattern = row[0];
        const bool slash = pattern.find('/') != std::string_view::npos;
        if (text == pattern)
            return sk_recognise_only() ? std::string() : std::string(sign) + row[1];
        if (text.size() <= pattern.size() || !text.ends_with(pattern))
            continue;
        std::string_view whole = text.substr(0, text.size() - pattern.size());
        // A pattern with a slash needs a space before it: "1 1/2" has the whole part "1", but in
        // "11/2" the first digit belongs to the numerator, so the search ends without a reading. A
        // pattern without a slash may touch the number.
        if (slash) {
            if (!whole.ends_with(' '))
                return std::nullopt;
            whole.remove_suffix(1);
        } else {
            whole = drop_one_trailing_space(whole);
        }
        const auto value = unsigned_value(whole);
        if (!value)
            return std::nullopt;
        // A whole part of zero, one with a leading zero, or one of 1000 and more does not fit this
        // row, but later rows still get their turn.
        if (*value == 0 || *value >= 1000 || whole.starts_with('0'))
            continue;
        const auto phrase = whole_phrase(*value, whole, false);
        if (!phrase)
            continue;
        if (sk_recognise_only())
            return std::string();
        return std::string(sign) + *phrase + " " + row[1];
    }
    return std::nullopt;
}

std::optional<std::string> sk_decimal_words(std::string_view text)
{
    const std::string_view sign = sk_take_minus(text);
    // Points into the list from sk_decimal_scales(), so that list has to stay alive until the
    // words are built.
    const Unit* scale = nullptr;
    for (const Unit& candidate : sk_decimal_scales()) {
        for (const std::string& suffix : candidate.forms)
            if (text.ends_with(suffix)) {
                // Text is shortened here, so both loops have to stop at once; going on could cut a
                // second scale word from what is left. The first suffix that fits in table order
                // wins.
                text = drop_one_trailing_space(text.substr(0, text.size() - suffix.size()));
                scale = &candidate;
                break;
            }
        if (scale != nullptr)
            break;
    }
    // The first full stop or comma is the decimal mark. A second mark falls into the fraction and
    // fails its digit test, so "1.2,3" has no reading here.
    const auto separator = static_cast<std::size_t>(
        std::find_if(text.begin(), text.end(), [](char c) { return c == '.' || c == ','; }) - text.begin());
    if (separator == text.size()) {
        // A whole number without a scale word is refused. sk_measure_reading relies on this: it
        // tries decimals first, and "5" has to fall through to the counted form.
        if (scale == nullptr)
            return std::nullopt;
        // The count agrees with the scale word: "dve miliardy", "päť miliónov".
        if (auto agreed = sk_count_with_noun(text, scale->singular, scale->plural, scale->genitive_plural,
                                             scale->gender))
            return sk_recognise_only() ? std::string() : std::string(sign) + *agreed;
        // Amounts that sk_count_with_noun cannot read get a second try as cardinals, always with
        // the genitive plural.
        const auto words = sk_cardinal_words(text);
        if (!words)
            return std::nullopt;
        return sk_recognise_only() ? std::string() : std::string(sign) + *words + " " + scale->genitive_plural;
    }
    const std::string_view integer = text.substr(0, separator);
    const std::string_view fraction = text.substr(separator + 1);
    // Nine digits at most keep the sum of the whole part within unsigned, and the limit of four
    // for the fraction matches the denominator rows used below.
    if (integer.size() > 9 || !sk_number_words(integer) || fraction.empty() || fraction.size() > 4 ||
        !is_ascii_digits(fraction))
        return std::nullopt;
    unsigned numerator = 0;
    for (char c : fraction)
        numerator = numerator * 10 + static_cast<unsigned>(c - '0');
    // A fraction of four digits needs a leading zero: "0,0625" gives the numerator 625 and passes,
    // while "3,1415" gives 1415 and is refused. A fraction of zeros alone has no numerator to
    // speak.
    if (numerator == 0 || (fraction.size() == 4 && numerator > 999))
        return std::nullopt;
    if (sk_recognise_only())
        return std::string();
    unsigned whole = 0;
    for (char c : integer)
        whole = whole * 10 + static_cast<unsigned>(c - '0');
    // Only a single digit needs agreement with "celá", and only here may it be zero, as in "0,5".
    // Longer whole parts take "celých".
    const std::string phrase = integer.size() == 1 ? *whole_phrase(whole, integer, true) : *sk_number_words(integer) + " celých";
    // The number of digits selects the row and the numerator the form, so the table needs four
    // rows of three forms. "3,02" has two digits and the numerator 2: row 1, form 1, after "tri
    // celé dve".
    const TsvRow& denominators = sk_decimal_denominator_rows()[fraction.size() - 1];
    const std::string& denominator = numerator == 1 ? denominators[0] : numerator <= 4 ? denominators[1] : denominators[2];
    std::string out = std::string(sign) + phrase + " " + numerator_words(numerator) + " " + denominator;
    // After a fraction the scale word stands in the genitive singular, unlike the counted forms
    // used when there is no decimal mark.
    if (scale != nullptr)
        out += " " + scale->genitive_singular;
    return out;
}

} // namespace tavro::normaliser::sk
