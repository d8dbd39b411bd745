/*
 * Checks a span of text for telephone numbers and electronic addresses and pushes the readings it
 * finds, written as token text, to the caller's MalayalamReadings. A telephone span must first
 * hold enough digits; then the part after a plus sign is split into code and number, and the span
 * is also tested as a mobile or trunk number. Electronic forms are told apart by the characters
 * they allow. Digits are tested by code point, while the views are cut by byte.
 */
#include "lang/ml/chars.h"
#include "lang/ml/telephone.h"

#include "lang/common/every_code_point.h"

#include "lang/ml/lexical.h"
#include "lang/ml/number.h"
#include "lang/ml/numeric.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::ml {
namespace {

// Telephone and electronic readings share this weight, so it does not rank them against each
// other.
constexpr std::uint64_t phone_weight = 1'100'000;
// Counted over the whole span, so after a plus sign the digits of the country code count too.
constexpr std::size_t fewest_digits = 7;

bool is_separator(char32_t c) { return c == ' ' || c == '-' || c == '.'; }

std::size_t digit_count(std::string_view text)
{
    std::size_t count = 0;
    every_code_point(text, [&](char32_t c) {
        count += ml_is_digit(c);
        return true;
    });
    return count;
}

// The digit count of a grouped digit string, or none: digits and single
// separators, beginning and ending with a digit.
std::optional<std::size_t> grouped_digits(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    if (chars.empty() || !ml_is_digit(chars.front()) || !ml_is_digit(chars.back()))
        return std::nullopt;
    std::size_t digits = 0;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        // A separator is reached with k of at least 1, because the first character is known to be
        // a digit, so chars[k - 1] exists. "123 4567" gives 7; "123--4567" gives none at the
        // second hyphen.
        if (ml_is_digit(chars[k]))
            ++digits;
        else if (!is_separator(chars[k]) || is_separator(chars[k - 1]))
            return std::nullopt;
    }
    return digits;
}

// The lengths, in characters, of the groups of a grouped digit string.
std::vector<std::size_t> group_lengths(std::string_view text)
{
    // Starting with one empty group makes a string without separators a single group: "123 456
    // 7890" gives 3, 3, 4. Characters other than separators are counted unchecked, so
    // grouped_digits must have accepted the text first.
    std::vector<std::size_t> lengths{0};
    every_code_point(text, [&](char32_t c) {
        if (is_separator(c))
            lengths.push_back(0);
        else
            ++lengths.back();
        return true;
    });
    return lengths;
}

void push_number(std::string_view text, MalayalamReadings& out)
{
    // The separators are dropped with the other non-digits. The value ends in a space inside the
    // quotes, which verbalize_telephone takes off again.
    if (const auto words = ml_phone_digit_words(text))
        out.push(phone_weight, kind::telephone,
                 [&] { return "telephone { number_part: \"" + *words + " \" }"; });
}

// with_plus_number: whether the digits after "+" may also be read as one
// name, which is no telephone token.
void plus_readings(std::string_view rest, bool with_plus_number, MalayalamReadings& out)
{
    // This reading takes ASCII digits and allows brackets, while the split into code and number
    // below goes by ml_is_digit and refuses brackets.
    const bool plain = every_code_point(rest, [](char32_t c) {
        return is_ascii_digit(c) || c == ' ' || c == '(' || c == ')' || c == '-' || c == '.';
    });
    std::size_t ascii_digits = 0;
    for (char c : rest)
        ascii_digits += c >= '0' && c <= '9';
    if (with_plus_number && plain && ascii_digits >= 7 && ascii_digits <= 15)
        if (const auto words = ml_phone_digit_words(rest))
            ml_push_word_reading("പ്ലസ് " + *words, phone_weight, kind::plus_telephone, out);
    const CodePoints chars = to_code_points(rest);
    // Each code length that fits gives its own reading, all of equal weight. Twelve unbroken
    // digits split as 1 + 11, 2 + 10 and 3 + 9, so three readings are pushed.
    for (std::size_t k = 1; k <= 3 && k <= chars.size(); ++k) {
        bool code_digits = true;
        for (std::size_t j = 0; j < k; ++j)
            code_digits = code_digits && ml_is_digit(chars[j]);
        if (!code_digits)
            continue;
        // The code is turned back into UTF-8 because rest is cut by bytes, and a digit may take
        // more than one.
        const std::string code = to_utf8(std::u32string_view(chars.data(), k));
        std::string_view number = rest.substr(code.size());
        // One space or hyphen may stand between code and number. Anything more stays in number,
        // where grouped_digits refuses it for not beginning with a digit.
        if (number.starts_with(' ') || number.starts_with('-'))
            number.remove_prefix(1);
        const auto digits = grouped_digits(number);
        if (!digits || *digits < 6 || *digits > 12)
            continue;
        const auto code_words = ml_phone_digit_words(code);
        const auto number_words = ml_phone_digit_words(number);
        if (code_words && number_words)
            out.push(phone_weight, kind::plus_telephone, [&] {
                return "telephone { country_code: \"പ്ലസ് " + *code_words + " \" number_part: \"" + *number_words +
                       " \" }";
            });
    }
}

// Ten digits may stand unbroken or as 5-5 or 3-3-4. Groups of 4 and 6 fit neither, and a mobile's
// first digit of 6 or more fails the trunk test as well.
bool mobile_grouping(std::string_view text)
{
    const std::vector<std::size_t> groups = group_lengths(text);
    if (groups.size() == 1 || (groups.size() == 2 && groups[0] == 5 && groups[1] == 5))
        return true;
    if (groups.size() == 3 && groups[0] == 3 && groups[1] == 3 && groups[2] == 4)
        return true;
    return ml_is_trunk_number(text);
}

bool all_labels(std::string_view text)
{
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = text.find('.', begin);
        const std::string_view label = text.substr(begin, dot == std::string_view::npos ? text.npos : dot - begin);
        // An empty label is refused, so a leading, trailing or doubled dot fails, and so does an
        // empty text.
        if (label.empty() ||
            !every_code_point(label, [](char32_t c) { return ml_is_digit(c) || is_ascii_letter(c) || c == '-' || c == '_'; }))
            return false;
        if (dot == std::string_view::npos)
            return true;
        begin = dot + 1;
    }
}

bool is_ipv4(std::string_view text)
{
    std::size_t groups = 0;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = text.find('.', begin);
        const std::string_view group = text.substr(begin, dot == std::string_view::npos ? text.npos : dot - begin);
        if (group.empty() || group.size() > 3 || group.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        ++groups;
        // The group count is judged at the last group: 10.0.0 gets here with three and is refused.
        if (dot == std::string_view::npos)
            return groups == 4;
        begin = dot + 1;
    }
}

// The values stand between quotes unescaped, which works because the callers' character tests let
// no quote through. The fields must come as protocol, username, domain, the order
// verbalize_electronic reads them in.
void push_electronic(std::string fields, MalayalamReadings& out)
{
    out.push(phone_weight, kind::electronic, [&] { return "electronic { " + fields + " }"; });
}

// For a span with one trailing space the inner call pushes the telephone tokens, since
// grouped_digits refuses a final space. The flag is false there so that the one-name reading after
// a plus comes from the outer call alone and is not pushed twice.
void telephone_readings(std::string_view text, bool with_plus_number, MalayalamReadings& out)
{
    if (digit_count(text) < fewest_digits)
        return;
    // A number before its trailing space, with its telephone tokens only.
    if (text.ends_with(' ') && (text.size() == 1 || text[text.size() - 2] != ' '))
        telephone_readings(text.substr(0, text.size() - 1), false, out);
    if (text.starts_with('+'))
        plus_readings(text.substr(1), with_plus_number, out);
    const CodePoints chars = to_code_points(text);
    // The order of the tests matters: grouped_digits has to succeed before chars[0] is read, as it
    // proves that there is a first character and that it is a digit.
    const bool mobile = digit_count(text) == 10 && grouped_digits(text) && ml_digit_value(chars[0]) >= 6;
    // A mobile must have one of its own groupings; other spans need the trunk zero. Ten digits
    // beginning with 1 are neither and get no reading here.
    if (mobile ? mobile_grouping(text) : ml_is_trunk_number(text))
        push_number(text, out);
}

} // namespace

void ml_telephone_readings(std::string_view text, MalayalamReadings& out)
{
    telephone_readings(text, true, out);
}

// The forms exclude one another, so a text gets at most one reading: the address and domain tests
// refuse the "@" of an e-mail and the domain test refuses the colon of a protocol.
void ml_electronic_readings(std::string_view text, MalayalamReadings& out)
{
    if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
        const std::string_view user = text.substr(0, at);
        const std::string_view domain = text.substr(at + 1);
        if (!user.empty() &&
            every_code_point(user, [](char32_t c) {
                return ml_is_digit(c) || is_ascii_letter(c) || c == '+' || c == '-' || c == '.' || c == '_';
            }) &&
            ml_is_domain(domain))
            push_electronic("username: \"" + std::string(user) + "\" domain: \"" + std::string(domain) + "\"", out);
    }
    for (std::string_view protocol : {"https", "http"}) {
        const std::string prefix = std::string(protocol) + "://";
        if (!text.starts_with(prefix))
            continue;
        const std::string_view rest = text.substr(prefix.size());
        // Everything after the protocol, path included, goes into the domain field.
        if (!rest.empty() && ml_is_url_text(rest))
            push_electronic("protocol: \"" + std::string(protocol) + "\" domain: \"" + std::string(rest) + "\"", out);
    }
    const bool www = text.starts_with("www.") && text.size() > 4 && ml_is_url_text(text.substr(4));
    if (www || ml_is_domain(text))
        push_electronic("domain: \"" + std::string(text) + "\"", out);
    else if (is_ipv4(text))
        push_electronic("domain: \"" + std::string(text) + "\"", out);
}

std::optional<std::string> ml_phone_digit_words(std::string_view text)
{
    // Everything but digits is dropped: "(048) 12" becomes "04812" before it is put into words.
    std::string digits;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        if (ml_is_digit(decode_at(text, i, length)))
            digits += text.substr(i, length);
        i += length;
    }
    if (digits.empty())
        return std::nullopt;
    return ml_digit_words(digits);
}

bool ml_is_trunk_number(std::string_view text)
{
    if (text.starts_with('('))
        text.remove_prefix(1);
    const CodePoints chars = to_code_points(text);
    if (chars.empty() || ml_digit_value(chars[0]) != 0)
        return false;
    // The code is 3 to 5 digits, its zero included, and one length that fits is enough. In "(0484)
    // 123456" length 3 leaves "4) 123456", which is refused; length 4 steps over the bracket and
    // the space and leaves 6 digits.
    for (std::size_t b = 3; b <= 5; ++b) {
        // At least one character must follow the code, which also keeps chars[k] below within
        // bounds.
        if (chars.size() <= b)
            continue;
        bool digits = true;
        for (std::size_t k = 0; k < b; ++k)
            digits = digits && ml_is_digit(chars[k]);
        if (!digits)
            continue;
        std::size_t k = b;
        if (chars[k] == ')')
            ++k;
        if (k < chars.size() && (chars[k] == ' ' || chars[k] == '-'))
            ++k;
        const std::string rest = to_utf8(std::u32string_view(chars.data() + k, chars.size() - k));
        const auto count = grouped_digits(rest);
        if (count && *count >= 5 && *count <= 8)
            return true;
    }
    return false;
}

bool ml_is_domain(std::string_view text)
{
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view ending = text.substr(dot + 1);
    // The size is in bytes, which equals the number of letters because only ASCII letters pass.
    if (ending.size() < 2 || !every_code_point(ending, is_ascii_letter))
        return false;
    return all_labels(text.substr(0, dot));
}

// Both callers rule out an empty text before they ask.
bool ml_is_url_text(std::string_view text)
{
    return every_code_point(text, [](char32_t c) {
        return ml_is_digit(c) || is_ascii_letter(c) || std::u32string_view(U"#%&-./:=?_~").find(c) != std::u32string_view::npos;
    });
}

} // namespace tavro::normaliser::ml
