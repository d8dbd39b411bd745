/*
 * Turns written Greek numbers into words: signed numbers, ranges, scores, lists, grouped digits,
 * decimals, scaled amounts, ordinals and ratios. A reader tries the written forms in a fixed order
 * and returns none to refuse. Small splitters cut off a sign, a separator or a digit group, and
 * the pieces end in el_number_words, el_digit_words or el_ordinal_words. The joined text is made
 * in a lambda handed to accepted once the refusals are decided, and the list reader tests
 * el_words_mode() itself.
 */
#include "lang/el/numeric.h"

#include "lang/common/one_space.h"
#include "lang/el/number.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <span>

namespace tavro::normaliser::el {
namespace {

constexpr std::string_view minus_sign = "\u2212";

// Spaced dashes must stand before bare ones. In "3 - 5" a bare "-" found first would leave "3 "
// and " 5", which el_number_words refuses because of the spaces.
constexpr std::array<std::string_view, 7> cardinal_range_separators{" - ", " – ", " — ", " με ", "-", "–", "—"};

struct ScaleSuffix {
    std::string_view written;
    std::string_view spoken;
};
// The long words keep their leading space so that "δισεκατομμύριο" does not match the row
// "εκατομμύριο", which is its own tail. With these spaces no text can end with two of the rows.
constexpr std::array<ScaleSuffix, 14> scale_suffixes{{
    {"k", "χιλιάδες"},
    {"K", "χιλιάδες"},
    {"M", "εκατομμύρια"},
    {"B", "δισεκατομμύρια"},
    {" εκατ.", "εκατομμύρια"},
    {" εκατ", "εκατομμύρια"},
    {" δισ.", "δισεκατομμύρια"},
    {" δισ", "δισεκατομμύρια"},
    {" εκατομμύριο", "εκατομμύριο"},
    {" εκατομμύρια", "εκατομμύρια"},
    {" δισεκατομμύριο", "δισεκατομμύριο"},
    {" δισεκατομμύρια", "δισεκατομμύρια"},
    {" τρισεκατομμύριο", "τρισεκατομμύριο"},
    {" τρισεκατομμύρια", "τρισεκατομμύρια"},
}};

std::string join(std::string_view a, std::string_view middle, std::string_view b)
{
    std::string out(a);
    out += middle;
    out += b;
    return out;
}

// One digit: its cardinal; two: digit by digit after a zero, else the
// cardinal; more: digit by digit.
Words fraction_digit_words(std::string_view digits)
{
    // An empty fraction has to be refused here: el_digit_words accepts empty text, and "5." would
    // then be read with nothing after its "κόμμα".
    if (digits.empty() || !all_ascii_digits(digits))
        return std::nullopt;
    // So "25" is read as twenty-five, while "05" keeps its zero and "250" is spelled digit by
    // digit.
    if (digits.size() == 1 || (digits.size() == 2 && digits[0] != '0'))
        return el_number_words(digits);
    return el_digit_words(digits);
}

// Takes off one minus, a hyphen or U+2212, and gives the rest, which may be empty. An en dash does
// not count as a minus.
std::optional<std::string_view> minus_rest(std::string_view text)
{
    if (text.starts_with("-"))
        return text.substr(1);
    if (text.starts_with(minus_sign))
        return text.substr(minus_sign.size());
    return std::nullopt;
}

// Strips one kind of group separator and reads the digits as a single number. The head has 1 to 3
// digits and each later group exactly 3, so "1.234.567" becomes "1234567" and "12.34" is refused.
Words grouped_with(std::string_view text, char separator)
{
    std::string digits;
    std::size_t from = 0;
    std::size_t parts = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        const std::string_view part = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        const bool head = parts == 0;
        if (!all_ascii_digits(part) || (head ? part.empty() || part.size() > 3 : part.size() != 3))
            return std::nullopt;
        digits += part;
        // Fifteen digits is the most el_number_words takes, so a longer run is given up at once.
        if (digits.size() > 15)
            return std::nullopt;
        ++parts;
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
    // A number without the separator is no grouped number; the caller goes on to its other forms.
    if (parts < 2)
        return std::nullopt;
    // A head of zero is refused here: "0.500" gives "0500", whose leading zero el_number_words
    // does not take, and el_decimal_words can still read it as a decimal.
    return el_number_words(digits);
}

} // namespace


// The result's rest points into the caller's text, which must outlive it. It may be empty, as for
// a lone "~", so the reader of the rest has to refuse empty text.
std::optional<SignPrefix> el_sign_prefix(std::string_view text)
{
    std::string_view spoken;
    std::string_view rest;
    if (text.starts_with("~")) {
        spoken = "περίπου ";
        rest = text.substr(1);
    } else if (text.starts_with("±")) {
        spoken = "συν πλην ";
        rest = text.substr(std::string_view("±").size());
    } else if (const auto after_minus = minus_rest(text)) {
        // Only one minus is taken on this path: "--5" leaves "-5" as the rest.
        return SignPrefix{"μείον ", *after_minus};
    } else {
        return std::nullopt;
    }
    if (const auto after_minus = minus_rest(rest)) {
        static constexpr std::string_view approximately_minus = "περίπου μείον ";
        static constexpr std::string_view plus_minus_minus = "συν πλην μείον ";
        // For "~-5" this gives "περίπου μείον " and "5".
        return SignPrefix{spoken == "περίπου " ? approximately_minus : plus_minus_minus, *after_minus};
    }
    return SignPrefix{spoken, rest};
}

std::optional<Split> el_range_split(std::string_view text, bool inner)
{
    // Every separator holds "-" or a character beyond ASCII.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '-' || static_cast<unsigned char>(c) >= 0x80; }))
        return std::nullopt;
    // The two arrays differ in length and so in type; the spans give both branches one type.
    const std::span<const std::string_view> separators = inner ? std::span<const std::string_view>(range_separators)
                                   : std::span<const std::string_view>(cardinal_range_separators);
    for (const std::string_view separator : separators) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos)
            continue;
        // Only the first place of each separator is tested. "-5-3" has its first "-" at the start,
        // so with inner set the later one is not tried and the result is none; without inner the
        // split is "" and "5-3".
        if (inner && (at == 0 || at + separator.size() == text.size()))
            continue;
        return Split{text.substr(0, at), text.substr(at + separator.size())};
    }
    return std::nullopt;
}

// Only the first separator splits the text, so in "1:2:3" the right side is "2:3" and the reader
// decides whether to refuse it.
Words el_pair_words(std::string_view text, std::string_view separator, Words (*read)(std::string_view),
                    std::string_view middle)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    const Words left = read(text.substr(0, at));
    const Words right = read(text.substr(at + separator.size()));
    if (!left || !right)
        return std::nullopt;
    return accepted([&] { return join(*left, middle, *right); });
}

Words el_integer_words(std::string_view text)
{
    if (auto words = el_number_words(text))
        return words;
    return el_grouped_number_words(text);
}

// The forms are tried from the plain number to the list, and from the sign on a recognised form is
// final: if its number cannot be read, the whole span is refused. The sign must come before the
// range, since the range split would take the dash of "-5" as a separator with an empty left side.
Words el_recognize_cardinal(std::string_view span)
{
    if (auto words = el_number_words(span))
        return words;
    // "007" is read digit by digit. A single "0" has already been taken as a number above.
    if (span.size() >= 2 && span[0] == '0' && all_ascii_digits(span))
        return el_digit_words(span);
    if (const auto sign = el_sign_prefix(span)) {
        const Words number = el_number_words(sign->rest);
        if (!number)
            return std::nullopt;
        return accepted([&] { return join(sign->spoken, "", *number); });
    }
    // A score, marked so by the sentence's preparation: "δύο-ένα".
    if (const std::size_t at = span.find(score_mark_utf8); at != std::string_view::npos) {
        const Words left = el_number_words(span.substr(0, at));
        const Words right = el_number_words(span.substr(at + score_mark_utf8.size()));
        if (!left || !right)
            return std::nullopt;
        return accepted([&] { return join(*left, "-", *right); });
    }
    if (const auto range = el_range_split(span, false)) {
        // Ten digits from 2 or 6 about a dash ("210-1234567", "694-1234567")
        // are a telephone number, no range.
        if (all_ascii_digits(range->left) && all_ascii_digits(range->right) &&
            range->left.size() + range->right.size() == 10 && (span[0] == '2' || span[0] == '6') &&
            range->left.size() >= 2 && range->left.size() <= 4)
            return std::nullopt;
        const Words left = el_number_words(range->left);
        const Words right = el_number_words(range->right);
        if (!left || !right)
            return std::nullopt;
        return accepted([&] { return join(*left, " έως ", *right); });
    }
    // One separator serves the whole list. ", " is looked for before "," because a split at the
    // bare comma would leave a space before the next number; "1, 2,3" is refused, as "2,3" is no
    // number.
    std::string_view separator;
    if (span.find(", ") != std::string_view::npos)
        separator = ", ";
    else if (span.find(',') != std::string_view::npos)
        separator = ",";
    else if (span.find(' ') != std::string_view::npos)
        separator = " ";
    else
        return std::nullopt;
    std::string out;
    for (std::size_t from = 0;;) {
        const std::size_t at = span.find(separator, from);
        const Words part = el_number_words(span.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (!part)
            return std::nullopt;
        // Every part is still read when no words are wanted, so a bad part refuses the list in
        // either mode. Without words an accepted list returns an empty string, not none.
        if (el_words_mode()) {
            if (from > 0)
                out += ", ";
            out += *part;
        }
        if (at == std::string_view::npos)
            break;
        from = at + separator.size();
    }
    return out;
}

Words el_grouped_number_words(std::string_view text)
{
    // The separators cannot be mixed: in "1.234,567" the part "234,567" is not all digits.
    for (const char separator : {'.', ',', ' '})
        if (auto words = grouped_with(text, separator))
            return words;
    return std::nullopt;
}

Words el_plain_decimal_words(std::string_view text)
{
    const std::size_t at = text.find_first_of(".,");
    // A decimal needs digits before its mark, so ",5" is refused.
    if (at == std::string_view::npos || at == 0)
        return std::nullopt;
    const Words integer = el_number_words(text.substr(0, at));
    if (!integer)
        return std::nullopt;
    // The rest after the first mark must be digits alone; a second mark, as in "1.2.3", refuses
    // the text.
    const Words fraction = fraction_digit_words(text.substr(at + 1));
    if (!fraction)
        return std::nullopt;
    return accepted([&] { return join(*integer, " κόμμα ", *fraction); });
}

Words el_decimal_words(std::string_view text)
{
    // A minus commits the text to a plain decimal; groups and scale words are not tried after it.
    if (const auto rest = minus_rest(text)) {
        const Words words = el_plain_decimal_words(*rest);
        if (!words)
            return std::nullopt;
        return accepted([&] { return join("μείον ", "", *words); });
    }
    // Groups come before decimals, so "1.234" is a whole number in the thousands while "1.23"
    // falls through to the plain decimal.
    if (auto words = el_grouped_number_words(text))
        return words;
    constexpr std::array<std::pair<char, char>, 4> pairs{{{'.', ','}, {',', '.'}, {' ', ','}, {' ', '.'}}};
    for (const auto& [group, decimal] : pairs) {
        // The decimal mark is the last one and needs a group mark somewhere before it. "1.234,56"
        // splits into "1.234" and "56"; "3,5" has no group and is left to the plain decimal below.
        const std::size_t at = text.rfind(decimal);
        if (at == std::string_view::npos || text.substr(0, at).find(group) == std::string_view::npos)
            continue;
        const Words grouped = el_grouped_number_words(text.substr(0, at));
        const std::string_view digits = text.substr(at + 1);
        if (!grouped || digits.empty() || !all_ascii_digits(digits))
            continue;
        const Words fraction = fraction_digit_words(digits);
        // The fraction needs no test of its own, because its digits were found present and all
        // ASCII just above.
        return accepted([&] { return join(*grouped, " κόμμα ", *fraction); });
    }
    if (auto words = el_plain_decimal_words(text))
        return words;
    for (const ScaleSuffix& suffix : scale_suffixes) {
        if (!text.ends_with(suffix.written))
            continue;
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - suffix.written.size()));
        // The decimal is tried before the whole number: "2,5 εκατ." becomes "δύο κόμμα πέντε
        // εκατομμύρια".
        Words words = el_plain_decimal_words(number);
        if (!words)
            words = el_number_words(number);
        if (!words)
            return std::nullopt;
        return accepted([&] { return join(*words, " ", suffix.spoken); });
    }
    return std::nullopt;
}

// The prefix is optional, and a minus after it is left to el_decimal_words, so "~-2,5" is read
// too.
Words el_recognize_approx_decimal(std::string_view span)
{
    std::string_view prefix;
    std::string_view rest = span;
    if (span.starts_with("~")) {
        prefix = "περίπου ";
        rest = span.substr(1);
    } else if (span.starts_with("±")) {
        prefix = "συν πλην ";
        rest = span.substr(std::string_view("±").size());
    }
    if (rest.empty())
        return std::nullopt;
    const Words words = el_decimal_words(rest);
    if (!words)
        return std::nullopt;
    return accepted([&] { return join(prefix, "", *words); });
}

Words el_recognize_ordinal_suffix(std::string_view span)
{
    constexpr std::array<std::string_view, 10> written_endings{"ους", "ος", "ου", "ης", "οι", "ες", "ων", "η", "ο", "α"};
    for (const std::string_view ending : written_endings) {
        if (!span.ends_with(ending))
            continue;
        std::string_view number = span.substr(0, span.size() - ending.size());
        if (number.ends_with("-"))
            number.remove_suffix(1);
        // Four digits reach the largest ordinal, 1000, and keep std::stoull in range. The hyphen
        // of "3-ος" is already gone here.
        if (number.empty() || number[0] == '0' || number.size() > 4 || !all_ascii_digits(number))
            continue;
        if (auto words = el_ordinal_words(std::stoull(std::string(number)), ending))
            return words;
    }
    return std::nullopt;
}

// The flag also sets what a failed reading means. With the spoken separator first, the first
// separator present decides, even by refusing; otherwise a refusal lets the other separator be
// tried.
Words el_ratio_split_words(std::string_view span, bool spoken_separator_first)
{
    const std::array<std::string_view, 2> order = spoken_separator_first
                                                      ? std::array<std::string_view, 2>{" προς ", ":"}
                                                      : std::array<std::string_view, 2>{":", " προς "};
    for (const std::string_view separator : order) {
        if (span.find(separator) == std::string_view::npos)
            continue;
        Words words = el_pair_words(span, separator, el_number_words, " προς ");
        if (words || spoken_separator_first)
            return words;
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::el
