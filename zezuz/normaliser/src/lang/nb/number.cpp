/*
 * Turns written digits into Norwegian number words. A cardinal first goes through
 * nb_parse_grouped_digits, which caps it at fifteen digits; the value is then cut into groups of
 * three that nb_spell_hundreds words one by one. Ordinals take ungrouped digits on a path of their
 * own and recurse for the part below one hundred. The variants are made from the finished cardinal
 * wording, not from the value, so a change to the words nb_spell_cardinal emits must be matched in
 * after_scale and nb_cardinal_variants. Text that does not read gives nullopt or an empty list.
 */
#include "lang/nb/number.h"

#include "lang/common/append_word.h"
#include "lang/common/numbers.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::nb {
namespace {

// Fifteen digits keep a value below 10^15, so it fits 64 bits and its billion group is at most
// 999.
constexpr std::size_t longest_number = 15;
constexpr std::uint64_t thousand = 1000;
constexpr std::uint64_t million = 1000 * thousand;
constexpr std::uint64_t milliard = 1000 * million;
// Long scale: a billion is 10^12, with the milliard, 10^9, between it and the million.
constexpr std::uint64_t billion = 1000 * milliard;

// A single million or milliard says "en" first in the number, "én" after.
void append_scale(std::string& out, std::uint64_t group, std::string_view one, std::string_view many, bool neuter)
{
    if (group == 0)
        return;
    if (group == 1) {
        append_word(out, out.empty() ? "en " : "én ");
        out += one;
        return;
    }
    if (!out.empty())
        out += ' ';
    nb_spell_hundreds(out, static_cast<unsigned>(group), neuter);
    out += ' ';
    out += many;
}

// The start counts as following a scale, because a leading "hundre" or "tusen" may also take
// "ett". After a multiplier, as in 200, the answer is false and no "ett" can slip in.
bool after_scale(const std::vector<std::string_view>& words, std::size_t i)
{
    static constexpr std::array<std::string_view, 7> scales{"tusen",     "million",   "billion",   "milliard",
                                                            "millioner", "billioner", "milliarder"};
    return i == 0 || std::find(scales.begin(), scales.end(), words[i - 1]) != scales.end();
}

} // namespace

std::string nb_decimal_text(std::uint64_t value)
{
    return std::to_string(value);
}

std::optional<std::uint64_t> nb_parse_grouped_digits(std::string_view text)
{
    // Fifteen digits with a separator before every three but the first.
    constexpr std::size_t longest_text = longest_number + longest_number / 3;
    // The length test has to come before the copy below, since chars has room for longest_text
    // characters and no more.
    if (text.empty() || text.size() > longest_text || !is_ascii_digit(text[0]) ||
        !std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_digit(c) || c == ' ' || c == '.'; }))
        return std::nullopt;
    std::array<char32_t, longest_text> chars{};
    for (std::size_t i = 0; i < text.size(); ++i)
        chars[i] = static_cast<char32_t>(text[i]);
    DigitGroupOptions options;
    options.separators = U" .";
    options.longest_head = longest_number;
    options.longest_ungrouped = longest_number;
    const auto read = read_digit_groups(std::span(chars).first(text.size()), 0, options);
    // A read that stops early is refused as a whole, so the valid beginning of a longer text is
    // never returned as its value.
    if (!read || read->end != text.size() || read->digits.size() > longest_number)
        return std::nullopt;
    if (read->digits.size() > 1 && read->digits[0] == '0')
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char d : read->digits)
        value = value * 10 + static_cast<std::uint64_t>(d - '0');
    return value;
}

// Adds no space in front; callers do that. 100 to 199 have no multiplier word, and from 200 on the
// count of hundreds is looked up as a unit word, so 1905 starts with the word of 19.
void nb_spell_hundreds(std::string& out, unsigned value, bool neuter)
{
    // Neuter changes only 1 itself and a final 1 after a tens word: 21 ends in "ett", while 11
    // keeps its own word.
    const auto below_hundred = [&](unsigned c) {
        if (c < 20) {
            out += c == 1 && neuter ? std::string("ett") : nb_unit_word(c);
            return;
        }
        out += nb_tens_word(c / 10);
        if (c % 10 != 0)
            out += c % 10 == 1 && neuter ? std::string("ett") : nb_unit_word(c % 10);
    };
    if (value < 100) {
        below_hundred(value);
        return;
    }
    if (value >= 200) {
        out += nb_unit_word(value / 100);
        out += ' ';
    }
    out += "hundre";
    if (value % 100 != 0) {
        out += " og ";
        below_hundred(value % 100);
    }
}

// 2 001 005 gives the word of 2 with "millioner", then "ett tusen" because words stand before it,
// then " og " and the word of 5. Below a million a single thousand is just "tusen".
std::optional<std::string> nb_spell_cardinal(std::string_view text, bool neuter)
{
    const auto parsed = nb_parse_grouped_digits(text);
    if (!parsed)
        return std::nullopt;
    const std::uint64_t v = *parsed;
    if (v == 0)
        return nb_unit_word(0);
    std::string out;
    const std::uint64_t b = v / billion;
    if (b == 1) {
        out += "en billion";
    } else if (b > 1) {
        nb_spell_hundreds(out, static_cast<unsigned>(b), neuter);
        out += " billioner";
    }
    append_scale(out, v / milliard % 1000, "milliard", "milliarder", neuter);
    append_scale(out, v / million % 1000, "million", "millioner", neuter);
    const std::uint64_t t = v / thousand % 1000;
    if (t == 1) {
        append_word(out, v <= 999'999 ? "tusen" : "ett tusen");
    } else if (t > 1) {
        if (!out.empty())
            out += ' ';
        nb_spell_hundreds(out, static_cast<unsigned>(t), neuter);
        out += " tusen";
    }
    const std::uint64_t l = v % thousand;
    if (l != 0) {
        // Only a last group below 100 needs "og" here; from 100 up nb_spell_hundreds puts its own
        // "og" inside the group.
        if (!out.empty())
            out += l < 100 ? " og " : " ";
        nb_spell_hundreds(out, static_cast<unsigned>(l), neuter);
    }
    return out;
}

std::optional<std::string> nb_spell_ordinal(std::string_view text)
{
    // At most ten digits reach stoull, so it cannot overflow.
    if (!is_ascii_digits(text) || (text.size() > 1 && text[0] == '0') || text.size() > 10)
        return std::nullopt;
    const std::uint64_t v = std::stoull(std::string(text));
    if (v > 0xFFFF'FFFFull)
        return std::nullopt;
    if (v < 20)
        return nb_ordinal_word(static_cast<unsigned>(v));
    if (v < 100)
        return nb_tens_word(static_cast<unsigned>(v / 10)) +
               (v % 10 == 0 ? std::string("ende") : nb_ordinal_word(static_cast<unsigned>(v % 10)));
    if (v == 100)
        return std::string("hundrede");
    if (v == 1000)
        return std::string("tusende");
    if (v == 1'000'000)
        return std::string("millionte");
    if (v > 999 || v % 100 == 0)
        return std::nullopt;
    std::string out = v < 200 ? std::string("hundre") : nb_unit_word(static_cast<unsigned>(v / 100)) + " hundre";
    out += " og ";
    // Round hundreds were turned away above, so the remainder is 1 to 99, a range that always
    // reads, and the dereference holds.
    out += *nb_spell_ordinal(nb_decimal_text(v % 100));
    return out;
}

// Walks the wording word by word and multiplies the paths at each choice. 1100, "tusen hundre",
// gives four readings: as it stands at 0, "tusen ett hundre" and "ett tusen hundre" at 0.1 each,
// and "ett tusen ett hundre" at 0.2.
Readings nb_cardinal_variants(std::string_view text)
{
    const auto wording = nb_spell_cardinal(text);
    if (!wording)
        return {};
    if (wording->find("hundre") == std::string::npos && wording->find("tusen") == std::string::npos)
        return {{*wording, 0.0}};
    // The words are views into wording, which must stay unchanged until the paths are built.
    const auto words = split_at(*wording, ' ');
    struct Alternative {
        std::string_view text;
        double penalty;
        std::size_t consumed;
    };
    Readings paths{{std::string(), 0.0}};
    for (std::size_t i = 0; i < words.size();) {
        std::vector<Alternative> alternatives;
        const bool scale_before = after_scale(words, i);
        // Taken as a pair so that "ett" can be dropped: 1 001 000 also reads "en million tusen" at
        // 0.1.
        if (words[i] == "ett" && i + 1 < words.size() && words[i + 1] == "tusen" && scale_before) {
            alternatives = {{"ett tusen", 0.0, 2}, {"tusen", 0.1, 2}};
        } else {
            alternatives.push_back({words[i], 0.0, 1});
            if (words[i] == "hundre" && scale_before)
                alternatives.push_back({"ett hundre", 0.1, 1});
            if (words[i] == "tusen" && i == 0)
                alternatives.push_back({"ett tusen", 0.1, 1});
        }
        // The unchanged wording is first among the alternatives at each step, so it also stays
        // first in the result, with penalty 0.
        Readings extended;
        extended.reserve(paths.size() * alternatives.size());
        for (const Reading& path : paths)
            for (const Alternative& alternative : alternatives) {
                Reading next{path.text, path.penalty + alternative.penalty};
                append_word(next.text, alternative.text);
                extended.push_back(std::move(next));
            }
        paths = std::move(extended);
        // The alternatives of one step cover the same number of words, so the first one's count
        // holds for the others.
        i += alternatives.front().consumed;
    }
    return paths;
}

} // namespace tavro::normaliser::nb
