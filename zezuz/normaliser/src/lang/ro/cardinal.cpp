// The readings of a span that holds a number: plain, digit by digit,
// signed, with an operator, a power, letters around it, dotted.

#include "lang/ro/readers.h"

#include "lang/common/one_space.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::ro {
namespace {

// Reads a number span by trying a series of patterns on the same text: the whole as a number,
// digit by digit, a leading sign, a split at each operator, letters around a number, and dotted
// parts. The patterns do not exclude one another, so one text can yield several readings, appended
// in the order of the calls and not checked for duplicates. Each piece that should be a number
// must get words from the number reader, or that pattern adds nothing. The weights here are
// relative, and the span analysis adds its cardinal weight on top.
constexpr std::int64_t plain_weight = 1050000;
constexpr std::int64_t sign_weight = 980000;
constexpr std::int64_t approximate_weight = 950000;
constexpr std::int64_t range_weight = 930000;
constexpr std::int64_t spaced_minus_weight = 920000;
constexpr std::int64_t operator_weight = 950000;
constexpr std::int64_t ratio_weight = 900000;
constexpr std::int64_t code_weight = 1100000;

// The masculine form is the default for every number here except exponents.
std::optional<std::string> words_of(std::string_view text)
{
    return ro_number_words(text, masculine);
}

// The caller cuts rest off before the sign is tested, so rest means something only once the text
// is known to start with sign.
void add_signed(RoReadings& out, std::string_view text, std::string_view sign, std::string_view rest,
                std::string_view lead, std::int64_t weight)
{
    if (!text.starts_with(sign))
        return;
    if (auto words = words_of(rest))
        out.push_back({std::string(lead) + *words, weight});
}

void add_power(RoReadings& out, std::string_view before, std::string_view exponent)
{
    std::string base;
    if (auto words = words_of(before)) {
        base = std::move(*words);
    } else {
        std::size_t length = 0;
        // A base that is not a number must be exactly one Romanian letter: "x^2" is read, "xy^2"
        // is not. Comparing the decoded length with the size also handles letters of more than one
        // byte.
        if (before.empty() || !ro_is_romanian_letter(decode_at(before, 0, length)) || length != before.size())
            return;
        base = ro_fix_comma_below(before);
    }
    // The special forms do not replace the general one: "5^2" gives both "la pătrat" and "la
    // puterea", with equal weight.
    if (exponent == "2")
        out.push_back({base + " la pătrat", ratio_weight});
    if (exponent == "3")
        out.push_back({base + " la cub", ratio_weight});
    // The exponent is feminine to agree with "puterea".
    if (auto words = ro_number_words(exponent, feminine))
        out.push_back({base + " la puterea " + *words, ratio_weight});
}

// Splits the text around the operator at byte offset at, which is length bytes long. Both sides
// must read as numbers.
void add_operator(RoReadings& out, std::string_view text, std::size_t at, std::size_t length, char32_t op)
{
    std::string_view left = text.substr(0, at);
    std::string_view right = text.substr(at + length);
    if (op == '^') {
        add_power(out, left, right);
        return;
    }
    // This has to be noted before the trimming below removes the spaces it looks for.
    const bool spaced_both = left.ends_with(' ') && right.starts_with(' ');
    // Sides of a colon keep their spaces, while the other operators lose one space on each side,
    // so "3 + 4" is split into "3" and "4".
    if (op != ':') {
        left = drop_one_trailing_space(left);
        right = drop_one_leading_space(right);
    }
    const auto l = words_of(left);
    if (!l)
        return;
    const auto r = words_of(right);
    if (!r)
        return;
    const auto add = [&](std::string_view connector, std::int64_t weight) {
        out.push_back({*l + " " + std::string(connector) + " " + *r, weight});
    };
    switch (op) {
    case '-':
        add("la", range_weight);
        // Spaces move minus to the other side of the range reading: "1-2" gives la 930000 and
        // minus 950000, "1 - 2" gives la 930000 and minus 920000.
        add("minus", spaced_both ? spaced_minus_weight : operator_weight);
        break;
    case U'–':
    case U'—':
        add("la", range_weight);
        break;
    case U'−':
        add("la", range_weight);
        add("minus", operator_weight);
        break;
    case '+':
        add("plus", operator_weight);
        break;
    case '*':
    case U'×':
        add("ori", operator_weight);
        break;
    case '/':
    case U'÷':
        add("împărțit la", operator_weight);
        break;
    case '=':
        add("egal cu", operator_weight);
        break;
    case ':':
        add("la", ratio_weight);
        break;
    default:
        break;
    }
}

// Keep this set in step with the switch in add_operator: a character listed here without a case
// there adds no reading. The power sign is handled ahead of the switch.
bool is_operator(char32_t c)
{
    static constexpr std::u32string_view operators = U"-–—−+*×/÷=:^";
    return operators.find(c) != std::u32string_view::npos;
}

void add_codes(RoReadings& out, std::string_view text)
{
    // Letters then a number: "A4".
    std::size_t letters = 0;
    // Counts bytes but steps by whole characters, since letters such as "ș" take two.
    while (letters < text.size()) {
        std::size_t length = 1;
        if (!ro_is_romanian_letter(decode_at(text, letters, length)))
            break;
        letters += length;
    }
    // Without leading letters the rest would be the whole text, already read as a plain number.
    if (letters > 0)
        if (auto words = words_of(text.substr(letters)))
            out.push_back({ro_fix_comma_below(text.substr(0, letters)) + " " + *words, code_weight});
    // A number then letters: "5km".
    std::size_t first_letter = 0;
    while (first_letter < text.size()) {
        std::size_t length = 1;
        if (ro_is_romanian_letter(decode_at(text, first_letter, length)))
            break;
        first_letter += length;
    }
    // The text is cut at its first letter, and all that follows must be a letter word.
    if (first_letter < text.size() && ro_is_letter_word(text.substr(first_letter)))
        if (auto words = words_of(text.substr(0, first_letter)))
            out.push_back({*words + " " + ro_fix_comma_below(text.substr(first_letter)), code_weight});
    // Letters, dash, number, dash, letters: "ab-12-cd".
    const std::size_t dash = text.find('-');
    if (dash != std::string_view::npos) {
        const std::size_t second = text.find('-', dash + 1);
        if (second != std::string_view::npos) {
            const std::string_view first = text.substr(0, dash);
            const std::string_view last = text.substr(second + 1);
            // Only the first two dashes split the text. In "ab-12-cd" they stand at 2 and 5, so
            // the middle is the two bytes from offset 3, "12".
            if (ro_is_letter_word(first) && ro_is_letter_word(last))
                if (auto words = words_of(text.substr(dash + 1, second - dash - 1)))
                    out.push_back({ro_fix_comma_below(first) + " liniuță " + *words + " liniuță " +
                                       ro_fix_comma_below(last),
                                   code_weight});
        }
    }
    if (text.size() > 6 && text.starts_with("COVID-"))
        if (auto words = words_of(text.substr(6)))
            out.push_back({"COVID " + *words, code_weight});
}

void add_dotted(RoReadings& out, std::string_view text)
{
    std::string prefix;
    std::string_view rest = text;
    // A leading v is kept in its own case and spoken before the number, so "v1.2" is read as v,
    // then the parts 1 and 2.
    if (text.starts_with('v') || text.starts_with('V')) {
        prefix = std::string(1, text[0]) + " ";
        rest = text.substr(1);
    }
    if (rest.find('.') == std::string_view::npos)
        return;
    std::string words = prefix;
    unsigned parts = 0;
    std::size_t from = 0;
    while (true) {
        // With no dot left the part runs to the end of rest, which is also what ends the loop.
        const std::size_t dot = std::min(rest.find('.', from), rest.size());
        const std::string_view part = rest.substr(from, dot - from);
        // One bad part drops the whole reading: an empty one as in "1..2" or after a final dot,
        // one longer than four bytes, or a sixth part.
        if (part.empty() || part.size() > 4 || ++parts > 5)
            return;
        const auto part_words = words_of(part);
        if (!part_words)
            return;
        if (parts > 1)
            words += " punct ";
        words += *part_words;
        if (dot == rest.size())
            break;
        from = dot + 1;
    }
    if (parts >= 2)
        out.push_back({std::move(words), code_weight});
}

} // namespace

RoReadings ro_number_readings(std::string_view text)
{
    RoReadings out;
    if (text.empty())
        return out;
    if (auto words = words_of(text))
        out.push_back({std::move(*words), plain_weight});
    // A number with a leading zero is also spelled digit by digit, so "007" gives three words. A
    // lone "0" is left to the plain reading.
    if (text.size() >= 2 && text[0] == '0' && all_ascii_digits(text)) {
        std::string digits;
        for (const char c : text) {
            if (!digits.empty())
                digits.push_back(' ');
            digits += ro_digit_word(static_cast<unsigned>(c - '0'));
        }
        out.push_back({std::move(digits), plain_weight});
    }
    add_signed(out, text, "-", text.substr(1), "minus ", sign_weight);
    // This sign takes three bytes in UTF-8 and "±" two. The min keeps substr from throwing when
    // the text is shorter than the sign.
    add_signed(out, text, "−", text.substr(std::min<std::size_t>(3, text.size())), "minus ", sign_weight);
    add_signed(out, text, "~", text.substr(1), "aproximativ ", approximate_weight);
    add_signed(out, text, "±", text.substr(std::min<std::size_t>(2, text.size())), "plus-minus ", approximate_weight);
    // Every operator is ASCII or begins with the byte 0xC3 or 0xE2.
    std::size_t i = text.find_first_of("-+*/=:^\xC3\xE2");
    while (i < text.size()) {
        std::size_t length = 1;
        const char32_t c = decode_at(text, i, length);
        // Each operator is tried as the splitting point in turn, so "1-2-3" is split once at
        // either dash.
        if (is_operator(c))
            add_operator(out, text, i, length, c);
        i += length;
    }
    add_codes(out, text);
    add_dotted(out, text);
    return out;
}

} // namespace tavro::normaliser::ro
