// Vulgar fraction characters, digit fractions with a slash and mixed
// numbers, each with an optional minus sign.

#include "lang/hu/taggers/fraction.h"

#include "lang/hu/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::hu {
namespace {

// A whole part, a space, a numerator and " / " take at most this many
// characters (24 digits in eight groups each): a slash further away can
// begin no reading.
constexpr std::size_t longest_reach = 64;

struct Vulgar {
    char32_t c;
    unsigned numerator, denominator;
};
constexpr std::array<Vulgar, 19> vulgar_fractions = {{
    {U'⅓', 1, 3}, {U'⅔', 2, 3}, {U'⅕', 1, 5}, {U'⅖', 2, 5}, {U'⅗', 3, 5}, {U'⅘', 4, 5}, {U'⅙', 1, 6},
    {U'⅚', 5, 6}, {U'⅐', 1, 7}, {U'⅛', 1, 8}, {U'⅜', 3, 8}, {U'⅝', 5, 8}, {U'⅞', 7, 8}, {U'⅑', 1, 9},
    {U'⅒', 1, 10}, {U'¼', 1, 4}, {U'½', 1, 2}, {U'¾', 3, 4}, {U'↉', 0, 3},
}};

const Vulgar* vulgar_at(std::span<const char32_t> chars, std::size_t q)
{
    if (q >= chars.size())
        return nullptr;
    for (const Vulgar& v : vulgar_fractions)
        if (v.c == chars[q])
            return &v;
    return nullptr;
}

void fraction_part(std::span<const char32_t> chars, std::size_t q, const FractionReading& whole,
                   const std::function<void(const FractionReading&)>& visit)
{
    const std::int64_t whole_adjustment = whole.has_integer ? number_adjustment(whole.integer) : 0;
    if (const Vulgar* v = vulgar_at(chars, q)) {
        FractionReading r = whole;
        r.numerator = v->numerator;
        r.denominator = v->denominator;
        r.end = q + 1;
        r.adjustment = whole_adjustment;
        visit(r);
        return;
    }
    for (const NumberReading& n : read_number(chars, q)) {
        std::size_t r = 0;
        if (n.end < chars.size() && chars[n.end] == '/')
            r = n.end + 1;
        else if (n.end + 2 < chars.size() && chars[n.end] == ' ' && chars[n.end + 1] == '/' && chars[n.end + 2] == ' ')
            r = n.end + 3;
        if (r == 0 || r >= chars.size() || !is_ascii_digit(chars[r]))
            continue;
        for (const NumberReading& d : read_number(chars, r)) {
            FractionReading reading = whole;
            reading.numerator = n.value;
            reading.denominator = d.value;
            reading.end = d.end;
            reading.adjustment = whole_adjustment + number_adjustment(n.value) + number_adjustment(d.value);
            visit(reading);
        }
    }
}

std::string denominator_form(Value denominator)
{
    const std::string ordinal = ordinal_word(number_words(denominator));
    if (ordinal == "első")
        return "egyed";
    if (ordinal == "második")
        return "fél";
    if (ordinal.size() >= 2 && ordinal.compare(ordinal.size() - 2, 2, "ik") == 0)
        return ordinal.substr(0, ordinal.size() - 2);
    return ordinal;
}

} // namespace

bool is_vulgar_fraction(char32_t c)
{
    return (c >= 0xBC && c <= 0xBE) || (c >= 0x2150 && c <= 0x215E) || c == 0x2189;
}

void fraction_readings(std::span<const char32_t> chars, std::size_t start,
                       const std::function<void(const FractionReading&)>& visit)
{
    if (start >= chars.size())
        return;
    FractionReading whole;
    whole.negative = is_minus(chars[start]);
    const std::size_t s = whole.negative ? start + 1 : start;
    std::size_t scan = s;
    while (scan < chars.size() && scan - s <= longest_reach &&
           (is_ascii_digit(chars[scan]) || chars[scan] == '.' || chars[scan] == ' '))
        ++scan;
    if (scan >= chars.size() || (chars[scan] != '/' && !is_vulgar_fraction(chars[scan])))
        return;
    fraction_part(chars, s, whole, visit);
    for (const NumberReading& n : read_number(chars, s)) {
        if (n.end >= chars.size())
            continue;
        FractionReading mixed = whole;
        mixed.has_integer = true;
        mixed.integer = n.value;
        if (is_vulgar_fraction(chars[n.end]))
            fraction_part(chars, n.end, mixed, visit);
        else if (chars[n.end] == ' ')
            fraction_part(chars, n.end + 1, mixed, visit);
    }
}

std::string fraction_fields(const FractionReading& r)
{
    std::string out = r.negative ? "negative: \"true\" " : "";
    if (r.has_integer)
        out += "integer_part: \"" + number_words(r.integer) + "\" ";
    return out + "numerator: \"" + number_words(r.numerator) + "\" denominator: \"" + denominator_form(r.denominator) +
           "\"";
}

void fraction_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    fraction_readings(chars, pos, [&](const FractionReading& r) {
        sink.emit(r.end, fraction_weight + r.adjustment, 0,
                  [&] { return "fraction { " + fraction_fields(r) + " preserve_order: true }"; });
    });
}

} // namespace tavro::normaliser::hu
