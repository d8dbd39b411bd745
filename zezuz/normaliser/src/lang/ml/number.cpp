#include "lang/ml/number.h"

#include "lang/common/spoken_digits.h"
#include "lang/ml/tables.h"
#include "text/utf8.h"

#include <array>
#include <vector>

namespace tavro::normaliser::ml {
namespace {

constexpr std::array<std::string_view, 10> ones_words{"പൂജ്യം", "ഒന്ന്", "രണ്ട്",  "മൂന്ന്", "നാല്",
                                                      "അഞ്ച്",  "ആറ്",  "ഏഴ്", "എട്ട്",  "ഒൻപത്"};
constexpr std::array<std::string_view, 9> hundred_words{"നൂറ്",     "ഇരുനൂറ്",   "മുന്നൂറ്", "നാന്നൂറ്",  "അഞ്ഞൂറ്",
                                                        "അറുന്നൂറ്", "എഴുന്നൂറ്", "എണ്ണൂറ്",  "തൊള്ളായിരം"};
constexpr std::array<std::string_view, 9> hundred_combining_words{
    "നൂറ്റി", "ഇരുനൂറ്റി", "മുന്നൂറ്റി", "നാന്നൂറ്റി", "അഞ്ഞൂറ്റി", "അറുന്നൂറ്റി", "എഴുന്നൂറ്റി", "എണ്ണൂറ്റി", "തൊള്ളായിരത്തി"};
constexpr std::array<std::string_view, 9> thousand_words{"ആയിരം",  "രണ്ടായിരം", "മൂന്നായിരം", "നാലായിരം",    "അഞ്ചായിരം",
                                                         "ആറായിരം", "ഏഴായിരം",  "എട്ടായിരം",  "ഒൻപതിനായിരം"};
constexpr std::array<std::string_view, 9> thousand_combining_words{
    "ആയിരത്തി", "രണ്ടായിരത്തി", "മൂന്നായിരത്തി", "നാലായിരത്തി", "അഞ്ചായിരത്തി",
    "ആറായിരത്തി", "ഏഴായിരത്തി", "എട്ടായിരത്തി", "ഒൻപതിനായിരത്തി"};

struct Scale {
    std::uint64_t size;
    std::string_view plain;
    std::string_view combining;
};
constexpr std::array<Scale, 4> scales{{{100'000, "ലക്ഷം", "ലക്ഷത്തി"},
                                       {10'000'000, "കോടി", "കോടി"},
                                       {1'000'000'000, "അറബ്", "അറബ്"},
                                       {100'000'000'000, "ഖറബ്", "ഖറബ്"}}};

constexpr std::string_view one_word = "ഒന്ന്";
constexpr std::string_view attributive_one = "ഒരു";
constexpr std::size_t most_digits = 18;

std::string joined(std::string_view head, std::string_view tail)
{
    std::string out(head);
    out += ' ';
    out += tail;
    return out;
}

// The digit values of a text, or none when it holds a non-digit.
std::optional<std::string> digit_values(std::string_view text)
{
    std::string values;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const auto value = ml_digit_value(decode_at(text, i, length));
        if (!value)
            return std::nullopt;
        values.push_back(static_cast<char>('0' + *value));
        i += length;
    }
    return values;
}

} // namespace

std::optional<int> ml_digit_value(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 0x0D66 && c <= 0x0D6F)
        return static_cast<int>(c - 0x0D66);
    return std::nullopt;
}

bool ml_is_digit(char32_t c) { return ml_digit_value(c).has_value(); }

bool ml_all_digits(std::string_view text)
{
    const auto values = digit_values(text);
    return values && !values->empty();
}

std::string_view ml_ones_word(int value) { return ones_words[static_cast<std::size_t>(value)]; }

std::string ml_small_number_words(int value)
{
    if (value < 10)
        return std::string(ones_words[static_cast<std::size_t>(value)]);
    return std::string(ml_two_digit_words()[static_cast<std::size_t>(value - 10)]);
}

std::string ml_number_words(std::uint64_t n)
{
    if (n < 100)
        return ml_small_number_words(static_cast<int>(n));
    if (n < 1000) {
        const auto h = static_cast<std::size_t>(n / 100 - 1);
        const std::uint64_t r = n % 100;
        return r == 0 ? std::string(hundred_words[h]) : joined(hundred_combining_words[h], ml_number_words(r));
    }
    if (n < 10'000) {
        const auto t = static_cast<std::size_t>(n / 1000 - 1);
        const std::uint64_t r = n % 1000;
        return r == 0 ? std::string(thousand_words[t]) : joined(thousand_combining_words[t], ml_number_words(r));
    }
    if (n < 100'000) {
        const std::string head = ml_small_number_words(static_cast<int>(n / 1000));
        const std::uint64_t r = n % 1000;
        return r == 0 ? joined(head, "ആയിരം") : joined(joined(head, "ആയിരത്തി"), ml_number_words(r));
    }
    const Scale* scale = n < 10'000'000        ? &scales[0]
                         : n < 1'000'000'000   ? &scales[1]
                         : n < 100'000'000'000 ? &scales[2]
                                               : &scales[3];
    const std::uint64_t q = n / scale->size;
    const std::uint64_t r = n % scale->size;
    const std::string head = q == 1 ? std::string(attributive_one) : ml_number_words(q);
    return r == 0 ? joined(head, scale->plain) : joined(joined(head, scale->combining), ml_number_words(r));
}

std::optional<std::string> ml_digit_words(std::string_view text)
{
    const auto values = digit_values(text);
    if (!values)
        return std::nullopt;
    return spoken_digits(*values, ones_words);
}

std::optional<std::string> ml_read_digit_string(std::string_view text)
{
    const auto values = digit_values(text);
    if (!values || values->empty() || values->size() > most_digits)
        return std::nullopt;
    if (values->size() > 1 && (*values)[0] == '0')
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : *values)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return ml_number_words(value);
}

std::optional<NumberReading> ml_read_integer(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.find(',') != std::string_view::npos) {
        std::vector<std::size_t> sizes;
        std::string digits;
        std::size_t begin = 0;
        while (true) {
            const std::size_t comma = text.find(',', begin);
            const std::string_view group = text.substr(begin, comma == std::string_view::npos ? text.npos : comma - begin);
            const auto values = digit_values(group);
            if (!values || values->empty())
                return std::nullopt;
            sizes.push_back(values->size());
            digits += group;
            if (comma == std::string_view::npos)
                break;
            begin = comma + 1;
        }
        const std::size_t first = sizes.front();
        bool western = first >= 1 && first <= 3;
        bool indian = first <= 2 && sizes.back() == 3;
        for (std::size_t k = 1; k < sizes.size(); ++k) {
            western = western && sizes[k] == 3;
            if (k + 1 < sizes.size())
                indian = indian && sizes[k] == 2;
        }
        if (!western && !indian)
            return std::nullopt;
        auto words = ml_read_digit_string(digits);
        if (!words)
            return std::nullopt;
        return NumberReading{std::move(*words), 0};
    }
    std::size_t length = 0;
    const auto first = ml_digit_value(decode_at(text, 0, length));
    if (!first)
        return std::nullopt;
    if (length == text.size() || *first != 0) {
        auto words = ml_read_digit_string(text);
        if (!words)
            return std::nullopt;
        return NumberReading{std::move(*words), 0};
    }
    auto words = ml_digit_words(text);
    if (!words)
        return std::nullopt;
    return NumberReading{std::move(*words), leading_zero_cost};
}

std::optional<NumberReading> ml_read_integer_attributive(std::string_view text)
{
    auto reading = ml_read_integer(text);
    if (!reading)
        return std::nullopt;
    std::string& words = reading->words;
    if (words == one_word) {
        words = attributive_one;
    } else if (words.size() > one_word.size() && words.ends_with(one_word) &&
               words[words.size() - one_word.size() - 1] == ' ') {
        words.replace(words.size() - one_word.size(), one_word.size(), attributive_one);
    }
    return reading;
}

std::optional<std::string> ml_ascii_digits(std::string_view text)
{
    return digit_values(text);
}

std::optional<std::string> ml_decimal_fields(std::string_view text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto integer = ml_read_digit_string(text.substr(0, dot));
    const auto fraction = ml_digit_words(text.substr(dot + 1));
    if (!integer || !fraction)
        return std::nullopt;
    return "integer_part: \"" + *integer + "\" fractional_part: \"" + *fraction + "\"";
}

} // namespace tavro::normaliser::ml
