/*
 * Turns spans of a number and a unit, and written fractions, into Thai words. The written unit is
 * cut off the end first, what is left goes to the number readers, and the spoken pieces are joined
 * without spaces. Each helper returns no value when its piece does not fit, so a caller can simply
 * try the next shape. measure_readings gathers the alternatives with their costs and adds one
 * common step cost at the end; nothing is kept between calls.
 */
#include "lang/th/measures.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/th/number_words.h"
#include "lang/th/tables.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::th {
namespace {

// Each spoken form is the complete fraction, so say_fraction only has to put the words of a whole
// number in front of it.
constexpr std::array<std::pair<char32_t, std::string_view>, 18> vulgar_fractions{{
    {0xBC, "เศษหนึ่งส่วนสี่"},   {0xBD, "เศษหนึ่งส่วนสอง"},  {0xBE, "เศษสามส่วนสี่"},   {0x2150, "เศษหนึ่งส่วนเจ็ด"},
    {0x2151, "เศษหนึ่งส่วนเก้า"}, {0x2152, "เศษหนึ่งส่วนสิบ"}, {0x2153, "เศษหนึ่งส่วนสาม"}, {0x2154, "เศษสองส่วนสาม"},
    {0x2155, "เศษหนึ่งส่วนห้า"},  {0x2156, "เศษสองส่วนห้า"},  {0x2157, "เศษสามส่วนห้า"},  {0x2158, "เศษสี่ส่วนห้า"},
    {0x2159, "เศษหนึ่งส่วนหก"},  {0x215A, "เศษห้าส่วนหก"},   {0x215B, "เศษหนึ่งส่วนแปด"}, {0x215C, "เศษสามส่วนแปด"},
    {0x215D, "เศษห้าส่วนแปด"},  {0x215E, "เศษเจ็ดส่วนแปด"},
}};
// Base costs of the number inside a measure. A decimal is 100,000 cheaper than a cardinal, and the
// sums in approximate and ranges build on both values.
constexpr std::int64_t decimal_number_cost = 1000000;
constexpr std::int64_t cardinal_number_cost = 1100000;

// number borrows from the text that was split, so a Split must not outlive that text.
struct Split {
    std::string_view number;
    std::string_view unit;
};

std::optional<Split> split_unit_suffix(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const Unit* unit = unit_ending(text, last_code_point(text));
    if (!unit)
        return std::nullopt;
    // Removes the bytes of the written form, then one space, so a number written with or without a
    // space before its unit leaves the same number.
    return Split{drop_one_trailing_space(text.substr(0, text.size() - unit->written.size())), unit->spoken};
}

struct Spoken {
    std::string words;
    std::int64_t cost;
};

// A number as a signed decimal, or else as a cardinal, with its cost.
std::optional<Spoken> say_number(std::string_view text)
{
    // A decimal needs a point, so "12" fails here and falls through to the cardinal.
    if (auto words = say_signed_decimal(text))
        return Spoken{std::move(*words), decimal_number_cost};
    if (auto words = say_cardinal(text))
        return Spoken{std::move(*words), cardinal_number_cost};
    return std::nullopt;
}

std::optional<Spoken> measure_with_cost(std::string_view text)
{
    const auto split = split_unit_suffix(text);
    if (!split)
        return std::nullopt;
    auto number = say_number(split->number);
    if (!number)
        return std::nullopt;
    return Spoken{number->words + std::string(split->unit), number->cost};
}

// Adds at most one reading: a measure, else a bare decimal, else a bare cardinal. "~1.5" costs
// 2,040,000 here and 3,100,000 once measure_readings has added its step cost.
void approximate(std::string_view text, Readings& out)
{
    std::string_view prefix;
    std::string_view rest;
    if (text.starts_with('~')) {
        prefix = "ประมาณ";
        rest = text.substr(1);
    } else if (text.starts_with("±")) {
        prefix = "บวกลบ";
        rest = text.substr(std::string_view("±").size());
    } else {
        return;
    }
    rest = drop_one_leading_space(rest);
    if (const auto measure = measure_with_cost(rest))
        out.push_back({std::string(prefix) + measure->words, 1040000 + measure->cost});
    else if (const auto decimal = say_signed_decimal(rest))
        out.push_back({std::string(prefix) + *decimal, 2040000});
    else if (const auto cardinal = say_cardinal(rest))
        out.push_back({std::string(prefix) + *cardinal, 2140000});
}

void ranges(std::string_view text, Readings& out)
{
    // Starting past the first byte leaves a leading minus to be read as a sign.
    for (std::size_t i = 1; i < text.size(); ++i) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        const bool dash = c == '-' || c == '~' || c == 0x2013 || c == 0x2014 || c == 0xFF5E || c == 0x301C;
        // The loop moves by bytes and so also lands inside multi-byte characters; those positions
        // are skipped.
        if (!dash || is_continuation_byte(text[i]))
            continue;
        const std::string_view left = drop_one_trailing_space(text.substr(0, i));
        const std::string_view right = drop_one_leading_space(text.substr(i + length));
        // The unit stands on the right side only and is spoken once, at the end. Two cardinals
        // cost 1,100,000 + 1,100,000 - 1,500,000 = 700,000, far below the form with a unit on both
        // sides.
        if (const auto split = split_unit_suffix(right)) {
            const auto l = say_number(left);
            const auto r = say_number(split->number);
            if (l && r)
                out.push_back({l->words + "ถึง" + r->words + std::string(split->unit), l->cost + r->cost - 1500000});
        }
        const auto l = measure_with_cost(left);
        const auto r = l ? measure_with_cost(right) : std::nullopt;
        if (l && r)
            out.push_back({l->words + "ถึง" + r->words, l->cost + r->cost + 1030000});
    }
}

} // namespace

std::optional<std::string> say_fraction(std::string_view text)
{
    std::string sign;
    if (const auto rest = after_minus(text)) {
        sign = "ลบ";
        text = *rest;
    }
    // A lone minus leaves no last character to look up.
    if (text.empty())
        return std::nullopt;
    const char32_t last = last_code_point(text);
    for (const auto& [character, spoken] : vulgar_fractions) {
        if (character != last)
            continue;
        std::string whole;
        // "1½" and "1 ½" both leave "1" as the whole number.
        const std::string_view integer = drop_one_trailing_space(text.substr(0, text.size() - utf8_length(last)));
        if (!integer.empty()) {
            auto words = say_nonzero(integer);
            if (!words)
                return std::nullopt;
            whole = std::move(*words);
        }
        return sign + whole + std::string(spoken);
    }
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string_view numerator = text.substr(0, slash);
    std::optional<std::string> whole;
    // In "1 1/2" the part before the slash is "1 1", and its first space separates the whole
    // number from the numerator. A second space would stay in the numerator and make say_nonzero
    // refuse it.
    if (const std::size_t space = numerator.find(' '); space != std::string_view::npos) {
        whole = say_nonzero(numerator.substr(0, space));
        if (!whole)
            return std::nullopt;
        numerator = numerator.substr(space + 1);
    }
    const auto top = say_nonzero(numerator);
    // Zero or empty parts are refused, and "1/2/3" fails because the part after the first slash is
    // "2/3".
    const auto bottom = say_nonzero(text.substr(slash + 1));
    if (!top || !bottom)
        return std::nullopt;
    return sign + whole.value_or("") + "เศษ" + *top + "ส่วน" + *bottom;
}

std::optional<std::string> say_measure(std::string_view text)
{
    auto measure = measure_with_cost(text);
    if (!measure)
        return std::nullopt;
    return std::move(measure->words);
}

bool ends_with_unit(std::string_view text)
{
    return split_unit_suffix(text).has_value();
}

// Whatever passes here can be spoken by say_measure, as both split the text the same way and
// is_cardinal_text accepts what say_cardinal reads.
bool is_plain_measure(std::string_view text)
{
    const auto split = split_unit_suffix(text);
    return split && is_cardinal_text(split->number);
}

Readings measure_readings(std::string_view text)
{
    constexpr std::int64_t step_cost = 1060000;
    Readings out;
    if (const auto split = split_unit_suffix(text)) {
        if (const auto decimal = say_signed_decimal(split->number))
            out.push_back({*decimal + std::string(split->unit), 2060000});
        else if (const auto cardinal = say_cardinal(split->number))
            out.push_back({*cardinal + std::string(split->unit), 2160000});
        // A fraction needs a slash or a fraction character, which both number readers above
        // refuse, so this never repeats their reading.
        if (const auto fraction = say_fraction(split->number))
            out.push_back({*fraction + std::string(split->unit), 1050000});
    }
    approximate(text, out);
    ranges(text, out);
    for (Reading& r : out)
        r.cost += step_cost;
    return out;
}

} // namespace tavro::normaliser::th
