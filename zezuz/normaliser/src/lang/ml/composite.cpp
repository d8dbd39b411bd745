/*
 * Matches a short text against several shapes of number expression and pushes each match as one
 * name made of the number words and a few linking words. The helpers run one after another and do
 * not exclude each other, so one text can gain several readings. A reading's weight is a fixed
 * base plus the costs of its numbers. Clock times in a range take a longer way, through the time
 * readings and the token verbaliser, so that they sound the same as a time standing alone.
 */
#include "lang/ml/composite.h"

#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/ml/datetime.h"
#include "lang/ml/number.h"
#include "lang/ml/numeric.h"
#include "lang/ml/verbalize.h"
#include "tag/token_text.h"
#include "text/split.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ml {
namespace {

constexpr std::uint64_t composite_weight = 1'030'000;
// Makes a ratio dearer than another composite with the same number costs.
constexpr std::uint64_t ratio_extra = 100'000;
// Has to match time_weight in datetime.cpp: clock_words takes it off, so that a range is not
// charged for a whole time reading on each side.
constexpr std::uint64_t clock_base_weight = 1'020'000;
constexpr std::size_t most_composite_chars = 6;

struct Operator {
    std::string_view sign;
    std::string_view word;
    // True for signs that are also read without an equals sign: "2x3" is enough on its own, while
    // "2+3" needs its "=5".
    bool product;
};
constexpr std::array<Operator, 8> operators{{{"+", "അധികം", false},
                                             {"-", "കുറയ്ക്കണം", false},
                                             {"\u2212", "കുറയ്ക്കണം", false},
                                             {"x", "ഗുണം", true},
                                             {"*", "ഗുണം", true},
                                             {"\u00D7", "ഗുണം", true},
                                             {"/", "ഹരണം", false},
                                             {"\u00F7", "ഹരണം", false}}};

void push_name(const std::string& words, std::uint64_t extra, MalayalamReadings& out)
{
    out.push(extra + composite_weight, kind::composite, [&] { return ml_name_text(words); });
}

std::optional<NumberReading> read_short_integer(std::string_view text)
{
    const std::size_t chars = code_point_count(text);
    if (chars < 1 || chars > most_composite_chars || !ml_all_digits(text))
        return std::nullopt;
    return ml_read_integer(text);
}

struct ClockWords {
    std::string words;
    std::uint64_t weight;
};

// A clock time spoken as the time readings and the token verbaliser speak it.
std::optional<ClockWords> clock_words(std::string_view text)
{
    std::size_t parts = 0;
    std::size_t begin = 0;
    while (true) {
        const std::size_t colon = text.find(':', begin);
        const std::string_view part = text.substr(begin, colon == std::string_view::npos ? text.npos : colon - begin);
        const std::size_t chars = code_point_count(part);
        // The first part may have one or two digits and later parts need exactly two, so "5:30"
        // and "05:30:10" pass and "5:3" does not.
        if (!ml_all_digits(part) || (parts == 0 ? chars > 2 : chars != 2))
            return std::nullopt;
        ++parts;
        if (colon == std::string_view::npos)
            break;
        begin = colon + 1;
    }
    if (parts != 2 && parts != 3)
        return std::nullopt;
    MalayalamReadings readings(true);
    ml_time_readings(text, readings);
    // For "5:00" the time reader gives an hour-only reading at 1,220,000 and one with minutes at
    // 1,320,000. The lower weight wins, so the minutes are not spoken.
    const auto best = std::min_element(readings.list().begin(), readings.list().end(),
                                       [](const auto& a, const auto& b) { return a.weight < b.weight; });
    if (best == readings.list().end())
        return std::nullopt;
    // The reading's text is only the inside of a token, so it is wrapped before parsing. The
    // checks then insist on one outer field holding one nested field, the time.
    const auto items = parse_token_text("tokens { " + best->text + " }");
    if (!items || items->size() != 1 || items->front().size() != 1)
        return std::nullopt;
    const TokenField& tokens = items->front().front();
    if (tokens.children.size() != 1 || tokens.children[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    auto words = ml_verbalize_fields(tokens.children);
    if (!words)
        return std::nullopt;
    // The difference cannot go below zero: digit-only parts carry no AM/PM marker, so the smallest
    // weight is 1,020,000, as for "5:30:15". "5:30" comes at 1,320,000 and leaves 300,000.
    return ClockWords{std::move(*words), best->weight - clock_base_weight};
}

void signed_number(std::string_view text, std::string_view sign, std::string_view word, MalayalamReadings& out)
{
    if (!text.starts_with(sign))
        return;
    if (const auto n = read_short_integer(drop_one_leading_space(text.substr(sign.size()))))
        push_name(std::string(word) + " " + n->words, n->cost, out);
}

// Two groups of five digits from 6 to 9 apart by a dash ("98765-43210") are
// a mobile number, read as one, unless they are round thousands rising
// ("60000-70000").
bool mobile_halves(std::string_view left, std::string_view right)
{
    const auto five_digits = [](std::string_view side) {
        return side.size() == 5 && side.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!five_digits(left) || !five_digits(right) || left[0] < '6')
        return false;
    // Both sides have five ASCII digits, so string order is number order. "60000-70000" stays a
    // range, while "70000-60000" counts as a mobile number.
    return !(left < right && left.ends_with("000") && right.ends_with("000"));
}

void number_ranges(std::string_view text, MalayalamReadings& out)
{
    for (std::string_view separator : {"-", "\u2013", "\u2014"}) {
        const auto sides = split_first(text, separator);
        // The split is at the first dash, so in "10-12-2020" the right side is "12-2020", which is
        // not all digits and gives no range.
        if (!sides)
            continue;
        const std::string_view left = drop_one_trailing_space(sides->before);
        const std::string_view right = drop_one_leading_space(sides->after);
        const auto a = read_short_integer(left);
        const auto b = read_short_integer(right);
        if (a && b && !mobile_halves(left, right))
            push_name(a->words + " മുതൽ " + b->words + " വരെ", a->cost + b->cost, out);
        if (left.find(':') == std::string_view::npos || right.find(':') == std::string_view::npos)
            continue;
        const auto p = clock_words(left);
        const auto q = clock_words(right);
        if (p && q)
            push_name(p->words + " മുതൽ " + q->words + " വരെ", p->weight + q->weight, out);
    }
}

void ratio(std::string_view text, MalayalamReadings& out)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return;
    auto a = read_short_integer(text.substr(0, colon));
    const auto b = read_short_integer(text.substr(colon + 1));
    if (!a || !b)
        return;
    // The first number takes a joining ending: a final "്" becomes "േ", while other endings stay.
    // The length is counted in bytes, because the sign takes more than one.
    if (a->words.ends_with("്"))
        a->words.replace(a->words.size() - std::string_view("്").size(), std::string_view("്").size(), "േ");
    push_name(a->words + " " + b->words, a->cost + b->cost + ratio_extra, out);
}

bool digits_only(std::string_view text)
{
    const std::size_t chars = code_point_count(text);
    return chars >= 1 && chars <= most_composite_chars && ml_all_digits(text);
}

void arithmetic(std::string_view text, MalayalamReadings& out)
{
    // Each operator is tried at its first place in the text. "2+3=5" splits into "2" and "3=5",
    // then into "3" and "5". The result is not worked out, so "2+2=5" is read as well.
    for (const Operator& op : operators) {
        const std::size_t at = text.find(op.sign);
        if (at == std::string_view::npos)
            continue;
        const std::string_view left = drop_one_trailing_space(text.substr(0, at));
        const std::string_view rest = drop_one_leading_space(text.substr(at + op.sign.size()));
        for (std::string_view equals : {"=", "സമം"}) {
            const std::size_t mark = rest.find(equals);
            if (mark == std::string_view::npos)
                continue;
            const std::string_view middle = drop_one_trailing_space(rest.substr(0, mark));
            const std::string_view result = drop_one_leading_space(rest.substr(mark + equals.size()));
            if (!digits_only(left) || !digits_only(middle) || !digits_only(result))
                continue;
            const auto a = ml_read_integer(left);
            const auto b = ml_read_integer(middle);
            const auto c = ml_read_integer(result);
            if (a && b && c)
                push_name(a->words + " " + std::string(op.word) + " " + b->words + " സമം " + c->words,
                          a->cost + b->cost + c->cost, out);
        }
        if (!op.product)
            continue;
        // Here the rest must be a bare number: "2x3" is pushed as a product, but "2x3=6" leaves
        // "3=6" and is read only as an equation above.
        const auto a = read_short_integer(left);
        const auto b = read_short_integer(rest);
        if (a && b)
            push_name(a->words + " " + std::string(op.word) + " " + b->words, a->cost + b->cost, out);
    }
}

} // namespace

void ml_composite_readings(std::string_view text, MalayalamReadings& out)
{
    signed_number(text, "\u00A9", "പകർപ്പവകാശം", out);
    signed_number(text, "\u00A7", "വിഭാഗം", out);
    number_ranges(text, out);
    ratio(text, out);
    arithmetic(text, out);
}

} // namespace tavro::normaliser::ml
