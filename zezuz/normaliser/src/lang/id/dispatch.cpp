#include "lang/id/dispatch.h"

#include "lang/common/last_code_point.h"
#include "lang/id/calendar.h"
#include "lang/id/electronic.h"
#include "lang/id/measure.h"
#include "lang/id/number.h"
#include "lang/id/numeric.h"
#include "lang/id/other.h"
#include "lang/id/quantity.h"
#include "lang/id/serial.h"
#include "lang/id/tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

namespace tavro::normaliser::id {
namespace {

// A reading lighter than these hides the readings after it.
constexpr std::int64_t after_abbreviation = 1'060'000;
constexpr std::int64_t after_roman = 1'090'000;
constexpr std::int64_t after_calendar_and_money = 1'100'000;
constexpr std::int64_t before_measure = 1'110'000;
constexpr std::int64_t before_address = 1'110'000;
constexpr std::int64_t before_serial = 2'000'000;
constexpr std::int64_t before_plain_word = 100'000'000;

bool has(std::uint16_t features, std::uint16_t bits)
{
    return (features & bits) == bits;
}

} // namespace

bool id_is_vulgar_fraction(char32_t c)
{
    static constexpr std::u32string_view fractions = U"½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞⅐⅑⅒";
    return fractions.find(c) != std::u32string_view::npos;
}

std::uint16_t id_span_features(char32_t c)
{
    if (c >= '0' && c <= '9')
        return feature::digit;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return 0x00F0;
    if (c < 0x80) {
        switch (c) {
        case ' ':
            return feature::separator | feature::whitespace;
        case '\t':
        case '\n':
        case '\r':
            return feature::whitespace;
        case '\'':
        case '-':
        case '/':
            return feature::separator;
        case '$':
            return feature::dollar;
        case '%':
            return feature::letter_like;
        case ',':
            return feature::comma_or_point;
        case '.':
            return 0x0160;
        case ':':
            return feature::colon;
        default:
            return 0;
        }
    }
    std::uint16_t bits = 0x0030;
    if (id_is_vulgar_fraction(c))
        bits |= feature::vulgar_fraction;
    if (c == 0xB2 || c == 0xB3)
        bits |= feature::superscript;
    if (is_alphabetic(c) || c == 0xB0 || c == 0x3A9 || c == 0x2030 || c == 0x2103 || c == 0x2109)
        bits |= feature::letter_like;
    if (c == 0xA0)
        bits |= feature::whitespace;
    return bits;
}

void id_dispatch_readings(std::string_view span, std::uint16_t features, IdEmitter& out,
                          std::optional<std::int32_t> wanted)
{
    if (span.empty())
        return;
    const auto tried = [&](std::int32_t id) { return !wanted || *wanted == id; };
    const auto stop = [&](std::int64_t threshold) { return out.proposed_lighter_than(threshold); };
    const bool numeric = (features & (feature::digit | feature::vulgar_fraction)) != 0;
    const std::string_view core = numeric ? id_split_sign_prefix(span).rest : std::string_view();
    const bool core_digit = !core.empty() && is_ascii_digit(core.front());

    if (tried(reading::abbreviation))
        id_read_abbreviation(span, out);
    if (stop(after_abbreviation))
        return;
    if (!has(features, feature::digit)) {
        if (tried(reading::roman))
            id_read_roman_numeral(span, out);
        if (stop(after_roman))
            return;
    }
    if (tried(reading::clock) && has(features, feature::digit | feature::colon))
        id_read_clock_time(span, out);
    if (tried(reading::date) && has(features, feature::digit | feature::separator | feature::multi_word_lead))
        id_read_date(span, out);
    if (has(features, feature::digit | feature::quantity_start | feature::dollar)) {
        if (tried(reading::money))
            id_read_money(span, out);
        if (tried(reading::money_range))
            id_read_money_ranges(span, out);
    }
    if (stop(after_calendar_and_money))
        return;
    if (tried(reading::number) && core_digit && is_ascii_digit(span.back()))
        id_read_numbers(span, out);
    if (tried(reading::ordinal))
        id_read_ordinal(span, out);
    if (tried(reading::decimal) && core_digit &&
        (has(features, feature::comma_or_point) || is_ascii_letter(span.back())))
        id_read_decimals(span, out);
    if (tried(reading::telephone))
        id_read_telephone(span, out);
    if (tried(reading::measure) && numeric && has(features, feature::letter_like) &&
        id_is_unit_final_char(last_code_point(span)) && !stop(before_measure))
        id_read_measure(span, out);
    const bool core_fraction = core_digit || (!core.empty() && id_is_vulgar_fraction(first_code_point(core)));
    if (tried(reading::fraction) && core_fraction &&
        (has(features, feature::vulgar_fraction) || span.find('/') != std::string_view::npos ||
         span.find("\u2044") != std::string_view::npos))
        id_read_fractions(span, out);
    if (stop(before_address))
        return;
    if (tried(reading::electronic) && !has(features, feature::whitespace) &&
        (span.find_first_of(".@") != std::string_view::npos || span.starts_with("http://") ||
         span.starts_with("https://")))
        id_read_electronic(span, out);
    if (stop(before_serial))
        return;
    if (tried(reading::serial) && !has(features, feature::whitespace) &&
        (features & (feature::digit | feature::superscript)) != 0)
        id_read_serial(span, out);
    if (stop(before_plain_word))
        return;
    if (tried(reading::plain) && !has(features, feature::whitespace))
        out.push(plain_word_cost, reading::plain, [span] { return name_field(span).value_or(std::string()); });
}

} // namespace tavro::normaliser::id
