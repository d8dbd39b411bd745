#include "lang/pl/math_readings.h"

#include "lang/common/one_space.h"
#include "lang/pl/frame.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace tavro::normaliser::pl {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 36> fractions{{
    {"½", "jedna druga"},     {"⅓", "jedna trzecia"},   {"⅔", "dwie trzecie"},      {"¼", "jedna czwarta"},
    {"¾", "trzy czwarte"},    {"⅕", "jedna piąta"},     {"⅖", "dwie piąte"},        {"⅗", "trzy piąte"},
    {"⅘", "cztery piąte"},    {"⅙", "jedna szósta"},    {"⅚", "pięć szóstych"},     {"⅛", "jedna ósma"},
    {"⅜", "trzy ósme"},       {"⅝", "pięć ósmych"},     {"⅞", "siedem ósmych"},     {"⅐", "jedna siódma"},
    {"⅑", "jedna dziewiąta"}, {"⅒", "jedna dziesiąta"}, {"1/2", "jedna druga"},     {"1/3", "jedna trzecia"},
    {"2/3", "dwie trzecie"},  {"1/4", "jedna czwarta"}, {"3/4", "trzy czwarte"},    {"1/5", "jedna piąta"},
    {"2/5", "dwie piąte"},    {"3/5", "trzy piąte"},    {"4/5", "cztery piąte"},    {"1/6", "jedna szósta"},
    {"5/6", "pięć szóstych"}, {"1/7", "jedna siódma"},  {"1/8", "jedna ósma"},      {"3/8", "trzy ósme"},
    {"5/8", "pięć ósmych"},   {"7/8", "siedem ósmych"}, {"1/9", "jedna dziewiąta"}, {"1/10", "jedna dziesiąta"},
}};

constexpr std::array<Pair, 2> percents{{{"%", "procent"}, {"‰", "promili"}}};

struct Operator {
    std::string_view written;
    std::string_view joined_by;
    bool genitive_right;
    double cost;
};
constexpr std::array<Operator, 5> operators{{
    {"-", " do ", true, 0},
    {"–", " do ", true, 0},
    {"—", " do ", true, 0},
    {":", " do ", true, 0.05},
    {"+", " plus ", false, 0},
}};

std::optional<std::string> nominative(std::string_view text)
{
    return pl_grouped_cardinal_words(text, false, false, true);
}

void add_percent_ranges(Readings& out, std::string_view number, std::string_view spoken)
{
    for (std::string_view dash : pl_dashes) {
        const auto sides = split_first(number, dash);
        if (!sides)
            continue;
        std::string_view left = sides->before;
        const bool own_percent = left.ends_with('%');
        if (own_percent)
            left.remove_suffix(1);
        const auto l = nominative(left);
        const auto r = pl_grouped_cardinal_words(sides->after, false, true, true);
        if (l && r)
            out.push_back({*l + (own_percent ? " procent" : "") + " do " + *r + " " + std::string(spoken), 0});
        if (own_percent)
            break;
        const auto dl = pl_decimal_words(left);
        const auto dr = pl_decimal_words(sides->after);
        if (dl && dr)
            out.push_back({dl->words + " do " + dr->words + " " + std::string(spoken), dl->cost + dr->cost});
    }
}

void add_powers(Readings& out, std::string_view rest, std::string_view sign)
{
    const auto sides = split_first(rest, "^");
    if (!sides)
        return;
    const auto [base_text, exponent] = *sides;
    std::optional<std::string> base;
    if (base_text.size() == 1 && ((base_text[0] | 0x20) >= 'a' && (base_text[0] | 0x20) <= 'z'))
        base = std::string(base_text);
    else
        base = nominative(base_text);
    if (!base)
        return;
    const std::string head = std::string(sign) + *base;
    if (exponent == "2")
        out.push_back({head + " do kwadratu", 0});
    if (exponent == "3")
        out.push_back({head + " do sześcianu", 0});
    if (const auto ordinal = pl_ordinal_words(exponent, true, true))
        out.push_back({head + " do potęgi " + *ordinal, 0});
}

// A feminine ordinal's word in the plural: the nominative after two to four
// ("dziewiąte", "drugie", "trzecie"), else the genitive ("dziewiątych").
std::string plural_ordinal_word(std::string_view word, bool genitive)
{
    if (!word.ends_with('a'))
        return std::string(word);
    std::string stem(word.substr(0, word.size() - 1));
    if (stem.ends_with('i'))
        stem.pop_back();
    const bool soft = word.ends_with("ia") || word.ends_with("ga") || word.ends_with("ka");
    return stem + (genitive ? (soft ? "ich" : "ych") : (soft ? "ie" : "e"));
}

// A fraction no row holds ("7/9", "5/12"): the numerator in the feminine and
// the denominator's feminine ordinal in the number the numerator asks for.
std::optional<std::string> built_fraction(std::string_view text)
{
    const auto sides = split_first(text, "/");
    if (!sides)
        return std::nullopt;
    const auto [top, bottom] = *sides;
    if (top.empty() || top.size() > 3 || bottom.empty() || bottom.size() > 3 || !is_ascii_digits(top) ||
        !is_ascii_digits(bottom) || top.front() == '0' || bottom.front() == '0' || bottom == "1")
        return std::nullopt;
    // Only a proper fraction: "11/2" is rather one and a half.
    if (top.size() > bottom.size() || (top.size() == bottom.size() && top >= bottom))
        return std::nullopt;
    const auto numerator = pl_cardinal_words(top, true, false);
    const auto denominator = pl_ordinal_words(bottom, true, false);
    if (!numerator || !denominator)
        return std::nullopt;
    if (top == "1")
        return *numerator + " " + *denominator;
    unsigned value = 0;
    for (const char c : top)
        value = value * 10 + static_cast<unsigned>(c - '0');
    const bool few = value % 10 >= 2 && value % 10 <= 4 && (value % 100 < 12 || value % 100 > 14);
    std::string out = *numerator;
    std::string_view words = *denominator;
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        out += " " + plural_ordinal_word(words.substr(0, space), !few);
        words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    }
    return out;
}

} // namespace

Readings pl_fraction_readings(std::string_view span)
{
    Readings out;
    // No structured binding: the lambda below captures rest, which clang 14 cannot.
    const SignSplit split = pl_split_sign(span);
    const std::string_view rest = split.rest;
    const std::string signed_head(split.sign_word);
    const bool listed = std::any_of(fractions.begin(), fractions.end(), [&](const Pair& row) { return row.first == rest; });
    if (!listed)
        if (const auto built = built_fraction(rest))
            out.push_back({signed_head + *built, 0});
    for (const auto& [written, spoken] : fractions) {
        if (rest == written) {
            out.push_back({signed_head + std::string(spoken), 0});
            continue;
        }
        if (rest.size() <= written.size() || !rest.ends_with(written))
            continue;
        // A whole number glued to a written fraction is no mixed number:
        // "11/2" is eleven over two (a house and its flat), "1 1/2" one and
        // a half; "1½" is one.
        const std::string_view head = rest.substr(0, rest.size() - written.size());
        if (written.find('/') != std::string_view::npos && !head.ends_with(' '))
            continue;
        const auto whole = nominative(drop_one_trailing_space(head));
        if (!whole)
            continue;
        if (written == "½" || written == "1/2")
            out.push_back({signed_head + *whole + " i pół", 0});
        out.push_back({signed_head + *whole + " i " + std::string(spoken), 0});
    }
    return out;
}

Readings pl_decimal_percent_readings(std::string_view span)
{
    Readings out;
    const auto [rest, sign] = pl_split_sign(span);
    const std::string signed_head(sign);
    if (const auto decimal = pl_decimal_words(rest))
        out.push_back({signed_head + decimal->words, decimal->cost});
    for (const auto& [written, spoken] : percents) {
        if (!rest.ends_with(written))
            continue;
        const std::string_view number = drop_one_trailing_space(rest.substr(0, rest.size() - written.size()));
        if (const auto words = nominative(number))
            out.push_back({signed_head + *words + " " + std::string(spoken), 0});
        if (const auto decimal = pl_decimal_words(number))
            out.push_back({signed_head + decimal->words + " " + std::string(spoken), decimal->cost});
        if (written == "%" && sign.empty())
            add_percent_ranges(out, number, spoken);
    }
    return out;
}

Readings pl_math_readings(std::string_view span)
{
    Readings out;
    const auto [rest, sign] = pl_split_sign(span);
    if (const auto words = nominative(rest))
        out.push_back({std::string(sign) + *words, 0});
    if (sign.empty()) {
        if (is_ascii_digits(span) && !pl_cardinal_words(span, false, false))
            if (const auto digits = pl_digit_words(span))
                out.push_back({*digits, 0});
        for (const Operator& op : operators) {
            const auto sides = split_first(span, op.written);
            if (!sides)
                continue;
            std::optional<std::string> right;
            if (op.written == ":" && sides->after == "1")
                right = "jednego";
            else
                right = pl_grouped_cardinal_words(sides->after, false, op.genitive_right, true);
            const auto left = nominative(sides->before);
            if (left && right)
                out.push_back({*left + std::string(op.joined_by) + *right, op.cost});
        }
        for (std::string_view equals : {std::string_view(" = "), std::string_view("=")}) {
            const auto sides = split_first(span, equals);
            if (!sides)
                continue;
            const auto left = nominative(sides->before);
            const auto right = nominative(sides->after);
            if (left && right)
                out.push_back({*left + " równa się " + *right, 0});
        }
        if (const auto sides = split_first(span, " do potęgi ")) {
            const auto base = nominative(sides->before);
            const auto ordinal = pl_ordinal_words(sides->after, true, true);
            if (base && ordinal)
                out.push_back({*base + " do potęgi " + *ordinal, 0});
        }
    }
    add_powers(out, rest, sign);
    return out;
}

} // namespace tavro::normaliser::pl
