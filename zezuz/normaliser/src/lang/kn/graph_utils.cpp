/*
 * Turns digit strings into Kannada words and wraps them as number fields. Text is decoded one code
 * point at a time and judged by kn_digit, so both scripts follow the same path. kn_read_number
 * sorts its input into grouped, zero-led and plain numbers, then hands it to kn_read_digits or
 * kn_read_digit_by_digit; kn_spell_cardinal does the wording. The field builders take the sign off
 * first, because the digit readers refuse it. A refusal travels up as nullopt, so no caller
 * receives half a number.
 */
#include "lang/kn/graph_utils.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/kn/tables.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::kn {
namespace {

constexpr std::array<std::string_view, 10> digit_words{"ಸೊನ್ನೆ", "ಒಂದು", "ಎರಡು", "ಮೂರು", "ನಾಲ್ಕು",
                                                       "ಐದು",   "ಆರು",  "ಏಳು",  "ಎಂಟು",  "ಒಂಬತ್ತು"};
// Indexed by the hundreds digit, for a number with nothing after the hundreds. Entry 0 is a
// filler, as callers come here only with 100 or more.
constexpr std::array<std::string_view, 10> hundred_words{"", "ನೂರು", "ಇನ್ನೂರು", "ಮುನ್ನೂರು", "ನಾನೂರು",
                                                         "ಐನೂರು", "ಆರುನೂರು", "ಏಳುನೂರು", "ಎಂಟುನೂರು", "ಒಂಬೈನೂರು"};
// The forms used before a remainder, as in 205, and also as the stem to which kn_spell_ordinal
// adds its ending.
constexpr std::array<std::string_view, 10> hundred_join_words{"", "ನೂರ", "ಇನ್ನೂರ", "ಮುನ್ನೂರ", "ನಾನೂರ",
                                                              "ಐನೂರ", "ಆರುನೂರ", "ಏಳುನೂರ", "ಎಂಟುನೂರ", "ಒಂಬೈನೂರ"};

struct PlaceValue {
    std::uint64_t divisor;
    std::string_view ending;      // the word when nothing follows
    std::string_view before_rest; // the word before a remainder
};
// Must stay ordered from largest to smallest: kn_spell_cardinal takes the first divisor that fits,
// and falls back on the last entry.
constexpr std::array<PlaceValue, 5> place_values{{
    {100'000'000'000ULL, "ಖರಬ್", "ಖರಬ್"},
    {1'000'000'000ULL, "ಅರಬ್", "ಅರಬ್"},
    {10'000'000ULL, "ಕೋಟಿ", "ಕೋಟಿಯ"},
    {100'000ULL, "ಲಕ್ಷ", "ಲಕ್ಷದ"},
    {1'000ULL, "ಸಾವಿರ", "ಸಾವಿರದ"},
}};

// The largest value of eighteen digits is 10^18 - 1, which fits in 64 bits, so the sum in
// kn_read_digits cannot wrap.
constexpr std::size_t most_digits = 18;
constexpr std::int64_t leading_zero_cost = 500'000;

// Needs n below 100. The split at ten is required because kn_tens_word gives "" below it.
void spell_below_hundred(std::string& out, std::uint64_t n)
{
    out += n < 10 ? digit_words[n] : kn_tens_word(static_cast<std::uint32_t>(n));
}

} // namespace

std::optional<std::uint8_t> kn_digit(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 0x0CE6 && c <= 0x0CEF)
        return static_cast<std::uint8_t>(c - 0x0CE6);
    return std::nullopt;
}

bool kn_is_digit(char32_t c) { return kn_digit(c).has_value(); }

bool kn_all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length)
        if (!kn_is_digit(decode_at(text, i, length)))
            return false;
    return true;
}

bool kn_has_digit(std::string_view text)
{
    for (std::size_t i = 0, length = 0; i < text.size(); i += length)
        if (kn_is_digit(decode_at(text, i, length)))
            return true;
    return false;
}

// The remainder keeps the index inside the table, so 12 gives the word for 2.
std::string_view kn_digit_word(std::uint8_t value) { return digit_words[value % 10]; }

// Appends to out and peels off one place value per round. 125305 gives one with "ಲಕ್ಷದ", leaving
// 25305; then 25 with "ಸಾವಿರದ", leaving 305; then "ಮುನ್ನೂರ ಐದು". Zero is spoken only when n is
// zero on entry, since a zero remainder returns earlier.
void kn_spell_cardinal(std::string& out, std::uint64_t n)
{
    for (;;) {
        if (n < 100) {
            spell_below_hundred(out, n);
            return;
        }
        if (n < 1000) {
            const std::uint64_t h = n / 100;
            const std::uint64_t r = n % 100;
            if (r == 0) {
                out += hundred_words[h];
                return;
            }
            out += hundred_join_words[h];
            out += ' ';
            spell_below_hundred(out, r);
            return;
        }
        const PlaceValue* place = &place_values.back();
        for (const PlaceValue& candidate : place_values)
            if (n >= candidate.divisor) {
                place = &candidate;
                break;
            }
        // The count is itself spelled as a cardinal. It passes 99 only at the largest place, where
        // 10^18 - 1 gives a count of 9999999; at the lower places the next larger divisor keeps it
        // below 100.
        kn_spell_cardinal(out, n / place->divisor);
        out += ' ';
        n %= place->divisor;
        if (n == 0) {
            out += place->ending;
            return;
        }
        out += place->before_rest;
        out += ' ';
    }
}

std::string kn_cardinal_words(std::uint64_t n)
{
    std::string out;
    kn_spell_cardinal(out, n);
    return out;
}

std::optional<std::string> kn_read_digits(std::string_view text)
{
    std::uint64_t value = 0;
    std::size_t count = 0;
    bool leading_zero = false;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const auto digit = kn_digit(decode_at(text, i, length));
        // leading_zero still holds the previous round's answer here, so "0" is accepted and "07"
        // is refused at its second digit.
        if (!digit || ++count > most_digits || leading_zero)
            return std::nullopt;
        leading_zero = count == 1 && *digit == 0;
        value = value * 10 + *digit;
    }
    if (count == 0)
        return std::nullopt;
    return kn_cardinal_words(value);
}

// Keeps zeros and has no length limit, which suits fractions and zero-led numbers: "05" becomes
// "ಸೊನ್ನೆ ಐದು".
std::optional<std::string> kn_read_digit_by_digit(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const auto digit = kn_digit(decode_at(text, i, length));
        if (!digit)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += digit_words[*digit];
    }
    return out;
}

std::optional<NumberReading> kn_read_number(std::string_view text)
{
    if (text.find(',') != std::string_view::npos) {
        std::string joined;
        std::size_t groups = 0;
        std::size_t first = 0;
        std::size_t last = 0;
        bool all_three = true;
        bool middle_two = true;
        // Records the size of each comma group in code points, since a Kannada digit takes three
        // bytes. The last group is left out of middle_two because it must have three digits in
        // either style.
        for (std::size_t start = 0;;) {
            const std::size_t comma = text.find(',', start);
            const std::string_view group = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
            const std::size_t size = code_point_count(group);
            if (groups == 0)
                first = size;
            else {
                all_three &= size == 3;
                if (comma != std::string_view::npos)
                    middle_two &= size == 2;
            }
            last = size;
            ++groups;
            joined += group;
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        // "12,34,567" has first 2, middle 2 and last 3, so it is Indian; "123,456" passes through
        // all_three. "123,45,678" fits neither and is refused.
        const bool indian = first != 3 && last == 3 && middle_two;
        if (first < 1 || first > 3 || !(all_three || indian))
            return std::nullopt;
        // The joined text still has to pass kn_read_digits, which refuses non-digits, a leading
        // zero as in "0,123", and more than eighteen digits in total.
        auto words = kn_read_digits(joined);
        if (!words)
            return std::nullopt;
        return NumberReading{std::move(*words), 0};
    }
    std::size_t length = 0;
    // decode_at sets length to the size of the first character. Comparing it with the text size
    // keeps a lone "೦", three bytes long, out of the zero-led branch.
    if (text.size() > 1 && kn_is_zero_digit(decode_at(text, 0, length)) && length < text.size()) {
        auto words = kn_read_digit_by_digit(text);
        if (!words)
            return std::nullopt;
        return NumberReading{std::move(*words), leading_zero_cost};
    }
    auto words = kn_read_digits(text);
    if (!words)
        return std::nullopt;
    return NumberReading{std::move(*words), 0};
}

// Only the last part takes an ordinal form. 1005 becomes the cardinal of 1, "ಸಾವಿರದ", and the
// ordinal of 5 by recursion; a round number takes "ನೇ" on its last word instead. Any part without
// a word in the ordinal table makes the whole result nullopt.
std::optional<std::string> kn_spell_ordinal(std::uint64_t n)
{
    if (n < 100) {
        const auto word = kn_ordinal_word(static_cast<std::uint32_t>(n));
        return word ? std::optional<std::string>(std::string(*word)) : std::nullopt;
    }
    if (n < 1000) {
        const std::uint64_t h = n / 100;
        const std::uint64_t r = n % 100;
        if (r == 0)
            return std::string(hundred_join_words[h]) + "ನೇ";
        auto rest = kn_spell_ordinal(r);
        if (!rest)
            return std::nullopt;
        return std::string(hundred_join_words[h]) + " " + *rest;
    }
    // Exactly 1000 is spoken without a leading "one", unlike other multiples such as 2000.
    if (n == 1000)
        return std::string("ಸಾವಿರದನೇ");
    const bool thousands = n < 100'000;
    const std::uint64_t divisor = thousands ? 1000 : 100'000;
    const std::string_view word = thousands ? "ಸಾವಿರದ" : "ಲಕ್ಷದ";
    std::string out = kn_cardinal_words(n / divisor);
    out += ' ';
    out += word;
    if (n % divisor == 0)
        return out + "ನೇ";
    auto rest = kn_spell_ordinal(n % divisor);
    if (!rest)
        return std::nullopt;
    return out + " " + *rest;
}

std::optional<std::string> kn_ascii_digits(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const auto digit = kn_digit(decode_at(text, i, length));
        if (!digit)
            return std::nullopt;
        out += static_cast<char>('0' + *digit);
    }
    return out;
}

// Takes off one sign at most, so "--5" leaves "-5", which the digit readers then refuse. Text
// without a sign is left untouched.
bool kn_strip_sign(std::string_view& text)
{
    for (std::string_view sign : {std::string_view("-"), std::string_view("\u2212")})
        if (text.starts_with(sign)) {
            text.remove_prefix(sign.size());
            return true;
        }
    return false;
}

std::optional<std::pair<std::string, std::int64_t>> kn_cardinal_fields(std::string_view text)
{
    const bool negative = kn_strip_sign(text);
    auto reading = kn_read_number(text);
    if (!reading)
        return std::nullopt;
    std::string fields(negative ? kn_negative_field : "");
    fields += "integer: \"";
    fields += reading->words;
    fields += '"';
    return std::pair{std::move(fields), reading->cost};
}

std::optional<std::string> kn_decimal_fields(std::string_view text)
{
    const bool negative = kn_strip_sign(text);
    // The last character picks a short list of scale words, which saves trying every scale on
    // every number.
    const ScaleWords* scales = nullptr;
    if (!text.empty())
        scales = kn_quantity_index(last_code_point(text));
    if (text.find('.') == std::string_view::npos && scales == nullptr)
        return std::nullopt;
    std::string_view quantity;
    // The first entry that ends the text wins, so the order of the list matters. One space before
    // the scale word goes too: "1.5 " plus a scale leaves "1.5".
    if (scales != nullptr)
        for (const ScaleWord& scale : *scales)
            if (text.ends_with(scale.written)) {
                text.remove_suffix(scale.written.size());
                if (text.ends_with(' '))
                    text.remove_suffix(1);
                quantity = scale.spoken;
                break;
            }
    std::string fields(negative ? kn_negative_field : "");
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
        // The whole part needs at least one digit, so ".5" is refused. The fraction is read digit
        // by digit, so "1.05" keeps its zero, and a second dot makes it fail.
        const auto integer = kn_read_digits(text.substr(0, dot));
        const auto fraction = kn_read_digit_by_digit(text.substr(dot + 1));
        if (!integer || !fraction)
            return std::nullopt;
        fields += "integer_part: \"" + *integer + "\" fractional_part: \"" + *fraction + '"';
    } else {
        // Without a dot the text counts as a decimal only if a scale word was really removed.
        const auto integer = kn_read_digits(text);
        if (!integer || quantity.empty())
            return std::nullopt;
        fields += "integer_part: \"" + *integer + '"';
    }
    if (!quantity.empty()) {
        fields += " quantity: \"";
        fields += quantity;
        fields += '"';
    }
    return fields;
}

} // namespace tavro::normaliser::kn
