#include "lang/ml/numeric.h"

#include "lang/ml/number.h"
#include "lang/ml/tables.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::ml {
namespace {

constexpr std::uint64_t number_weight = 1'100'000;
constexpr std::uint64_t table_fraction_weight = 750'000;
constexpr std::uint64_t fraction_weight = 1'050'000;

struct VulgarFraction {
    char32_t character;
    int numerator;
    int denominator;
};
constexpr std::array<VulgarFraction, 18> vulgar_fractions{{{0x00BD, 1, 2}, {0x00BC, 1, 4}, {0x00BE, 3, 4},
                                                          {0x2150, 1, 7}, {0x2151, 1, 9}, {0x2152, 1, 10},
                                                          {0x2153, 1, 3}, {0x2154, 2, 3}, {0x2155, 1, 5},
                                                          {0x2156, 2, 5}, {0x2157, 3, 5}, {0x2158, 4, 5},
                                                          {0x2159, 1, 6}, {0x215A, 5, 6}, {0x215B, 1, 8},
                                                          {0x215C, 3, 8}, {0x215D, 5, 8}, {0x215E, 7, 8}}};

std::string fraction_word(int value)
{
    return value == 10 ? std::string("പത്ത്") : std::string(ml_ones_word(value));
}

// The byte at which the last character of a non-empty text starts.
std::size_t last_char_start(std::string_view text)
{
    std::size_t i = text.size() - 1;
    while (i > 0 && is_continuation_byte(text[i]))
        --i;
    return i;
}

void cardinal_and_decimal(std::string_view prefix, std::string_view rest, MalayalamReadings& out)
{
    if (const auto r = ml_read_integer(rest))
        out.push(r->cost + number_weight, kind::cardinal,
                 [&] { return "cardinal { " + std::string(prefix) + "integer: \"" + r->words + "\" }"; });
    if (const auto f = ml_decimal_fields(rest))
        out.push(number_weight, kind::decimal, [&] { return "decimal { " + std::string(prefix) + *f + " }"; });
    for (const WordTableEntry& row : ml_scale_word_table().entries) {
        if (!rest.ends_with(row.written))
            continue;
        std::string_view number = rest.substr(0, rest.size() - row.written.size());
        if (rest.size() > row.written.size() && number.ends_with(' '))
            number.remove_suffix(1);
        std::optional<std::string> fields = ml_decimal_fields(number);
        if (!fields) {
            const auto words = ml_read_digit_string(number);
            if (!words)
                continue;
            fields = "integer_part: \"" + *words + "\"";
        }
        out.push(static_cast<std::uint64_t>(row.weight) + number_weight, kind::decimal, [&] {
            return "decimal { " + std::string(prefix) + *fields + " quantity: \"" + row.spoken + "\" }";
        });
    }
}

// One way of cutting a fraction into an integer part and a fraction part.
struct FractionSplit {
    std::optional<std::string_view> integer;
    std::string_view fraction;
};

void split_fraction(std::string_view prefix, const FractionSplit& split, MalayalamReadings& out)
{
    std::string integer_fields;
    std::uint64_t weight = fraction_weight;
    if (split.integer) {
        const auto i = ml_read_integer(*split.integer);
        if (!i)
            return;
        if (out.want_text())
            integer_fields = "integer_part: \"" + i->words + "\" ";
        weight += i->cost;
    }
    std::string numerator;
    std::string denominator;
    const std::size_t slash = split.fraction.find('/');
    if (slash != std::string_view::npos) {
        std::string_view top = split.fraction.substr(0, slash);
        std::string_view bottom = split.fraction.substr(slash + 1);
        if (!top.empty() && top.ends_with(' ')) {
            if (!bottom.starts_with(' '))
                return;
            top.remove_suffix(1);
            bottom.remove_prefix(1);
        } else if (bottom.starts_with(' ')) {
            return;
        }
        const auto n = ml_read_integer(top);
        const auto d = ml_read_integer(bottom);
        if (!n || !d)
            return;
        weight += n->cost + d->cost;
        numerator = n->words;
        denominator = d->words;
    } else {
        auto vulgar = ml_vulgar_fraction(split.fraction);
        if (!vulgar)
            return;
        numerator = std::move(vulgar->first);
        denominator = std::move(vulgar->second);
    }
    out.push(weight, kind::fraction, [&] {
        return "fraction { " + std::string(prefix) + integer_fields + "numerator: \"" + numerator +
               "\" denominator: \"" + denominator + "\" }";
    });
}

void fractions(std::string_view prefix, std::string_view rest, MalayalamReadings& out)
{
    const std::size_t last = last_char_start(rest);
    const bool vulgar_last = ml_vulgar_fraction(rest.substr(last)).has_value();
    if (rest.find('/') == std::string_view::npos && !vulgar_last)
        return;
    WordLookup lookup = word_table_get(ml_fraction_table(), rest);
    while (const WordTableEntry* row = lookup.next())
        out.push(static_cast<std::uint64_t>(row->weight) + table_fraction_weight, kind::fraction, [&] {
            return "fraction { " + std::string(prefix) + "morphosyntactic_features: \"" + row->spoken + "\" }";
        });
    split_fraction(prefix, {std::nullopt, rest}, out);
    if (const std::size_t space = rest.find(' '); space != std::string_view::npos && space > 0 &&
                                                  space + 1 < rest.size())
        split_fraction(prefix, {rest.substr(0, space), rest.substr(space + 1)}, out);
    if (vulgar_last && last > 0 && rest[last - 1] != ' ')
        split_fraction(prefix, {rest.substr(0, last), rest.substr(last)}, out);
}

void ordinals(std::string_view text, MalayalamReadings& out)
{
    const std::array<std::pair<std::string_view, const WordTable*>, 2> suffixes{
        {{"ാമത്തെ", &ml_ordinal_adjective_table()}, {"ാം", &ml_ordinal_table()}}};
    for (const auto& ending : suffixes) {
        const std::string_view suffix = ending.first;
        const WordTable* table = ending.second;
        if (!text.ends_with(suffix))
            continue;
        std::string_view stem = text.substr(0, text.size() - suffix.size());
        if (text.size() > suffix.size() && stem.ends_with('-'))
            stem.remove_suffix(1);
        if (const auto digits = ml_ascii_digits(stem)) {
            WordLookup lookup = word_table_get(*table, *digits);
            while (const WordTableEntry* row = lookup.next())
                out.push(static_cast<std::uint64_t>(row->weight) + number_weight, kind::table_ordinal,
                         [&] { return "ordinal { integer: \"" + row->spoken + "\" }"; });
        }
        if (const auto r = ml_read_integer(stem)) {
            out.push(r->cost + number_weight, kind::word_ordinal, [&] {
                std::string words = r->words;
                if (words.size() > 2 && (words.ends_with("്") || words.ends_with("ം"))) {
                    words.resize(last_char_start(words));
                    words += suffix;
                }
                return "ordinal { integer: \"" + words + "\" }";
            });
        }
    }
}

} // namespace

bool ml_take_sign(std::string_view& text)
{
    if (text.starts_with('-')) {
        text.remove_prefix(1);
        return true;
    }
    if (text.starts_with("\u2212")) {
        text.remove_prefix(3);
        return true;
    }
    return false;
}

void ml_numeric_readings(std::string_view text, MalayalamReadings& out)
{
    std::string_view rest = text;
    const std::string_view prefix = ml_take_sign(rest) ? negative_field : std::string_view();
    cardinal_and_decimal(prefix, rest, out);
    if (!rest.empty())
        fractions(prefix, rest, out);
    ordinals(text, out);
}

std::optional<std::pair<std::string, std::string>> ml_vulgar_fraction(std::string_view text)
{
    if (text.size() != 2 && text.size() != 3)
        return std::nullopt;
    std::size_t length = 0;
    const char32_t c = decode_at(text, 0, length);
    if (length != text.size())
        return std::nullopt;
    for (const VulgarFraction& fraction : vulgar_fractions)
        if (fraction.character == c)
            return std::pair{fraction_word(fraction.numerator), fraction_word(fraction.denominator)};
    return std::nullopt;
}

} // namespace tavro::normaliser::ml
