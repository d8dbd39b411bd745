// Fractions: "1/2", "3 1/4", "½", "2¾".

#include "lang/ru/chars.h"
#include "lang/common/one_space.h"
#include "lang/ru/classes.h"
#include "lang/ru/decimal.h"
#include "lang/ru/number.h"
#include "lang/ru/tables.h"
#include "text/ascii_chars.h"

#include <charconv>

namespace tavro::normaliser::ru {
namespace {

// Turns a span that holds one fraction into a token for the sink. read_fraction tries the
// characters of ru_vulgar_fractions first and the slash form after them, and either fills a
// FractionReading or refuses the span. ru_fraction_readings then emits the result at this one
// fixed weight, whatever the numbers are.
constexpr std::int64_t fraction_weight = 1100000;

// mixed, not integer, tells whether a whole part was written; integer stays 0 without one.
struct FractionReading {
    bool negative = false;
    bool mixed = false;
    std::uint64_t integer = 0;
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 0;
};

std::optional<std::uint64_t> digits_value(std::string_view text, std::size_t most, bool zero_lead)
{
    // The length limit, at most 7 among the callers here, keeps the value far inside
    // std::uint64_t, so the result of from_chars needs no check.
    if (text.empty() || text.size() > most || !all_ascii_digits(text) || (!zero_lead && text[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// One to three digits, "0" leading only a single digit.
std::optional<std::uint64_t> numerator_value(std::string_view text)
{
    return digits_value(text, 3, text.size() == 1);
}

bool allowed_denominator(std::uint64_t d)
{
    return (d >= 2 && d <= 1000) || d == 10000 || d == 100000 || d == 1000000;
}

std::optional<FractionReading> read_fraction(std::string_view text)
{
    FractionReading r;
    if (text.starts_with('-')) {
        r.negative = true;
        text.remove_prefix(1);
    }
    for (const TsvRow& row : ru_vulgar_fractions()) {
        // The character is matched at the end of the text, so "2¾" leaves "2" as the whole part.
        // The first matching row decides: a bad whole part refuses the span and the slash form is
        // not tried.
        if (row.size() < 3 || !text.ends_with(row[0]))
            continue;
        std::string_view integer = text.substr(0, text.size() - row[0].size());
        integer = drop_one_trailing_space(integer);
        r.numerator = std::stoull(row[1]);
        r.denominator = std::stoull(row[2]);
        // A lone character has no whole part; without this return digits_value would refuse the
        // empty integer.
        if (text == row[0])
            return r;
        const auto value = digits_value(integer, 6, false);
        if (!value)
            return std::nullopt;
        r.mixed = true;
        r.integer = *value;
        return r;
    }
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto denominator = digits_value(text.substr(slash + 1), 7, false);
    if (!denominator || !allowed_denominator(*denominator))
        return std::nullopt;
    r.denominator = *denominator;
    std::string_view before = text.substr(0, slash);
    // "3 1/4" has "3 1" before the slash: the first space gives integer 3 and leaves "1" as the
    // numerator. A second space would stay in the numerator and fail its digit test.
    if (const std::size_t space = before.find(' '); space != std::string_view::npos) {
        const auto integer = digits_value(before.substr(0, space), 6, false);
        if (!integer)
            return std::nullopt;
        r.mixed = true;
        r.integer = *integer;
        before = before.substr(space + 1);
    }
    const auto numerator = numerator_value(before);
    if (!numerator)
        return std::nullopt;
    r.numerator = *numerator;
    return r;
}

} // namespace

void ru_fraction_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    const auto r = read_fraction(span);
    if (!r)
        return;
    sink.emit(end, fraction_weight, 0, [&] {
        std::string text = "fraction { ";
        if (r->negative)
            text += "negative: \"true\" ";
        if (r->mixed)
            text += "integer_part: \"" + ru_decimal_integer_words(r->integer) + "\" ";
        // The denominator's ordinal follows the numerator: form 1 when it agrees as form_one, form
        // 9 otherwise.
        const int form = ru_agreement_form(r->numerator, false) == form_one ? 1 : 9;
        return text + "numerator: \"" + ru_cardinal_words(r->numerator, true, false) + "\" denominator: \"" +
               ru_ordinal_words(r->denominator, form) + "\" }";
    });
}

} // namespace tavro::normaliser::ru
