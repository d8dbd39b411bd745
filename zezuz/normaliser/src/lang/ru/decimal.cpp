// Decimals ("3,14", "2.5", "1,5 млн") and the decimal words other readers
// share.

#include "lang/ru/decimal.h"

#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/number.h"
#include "lang/ru/tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <charconv>

namespace tavro::normaliser::ru {
namespace {

constexpr std::int64_t comma_weight = 1050000;
constexpr std::int64_t point_weight = 1130000;
constexpr std::int64_t quantity_bonus = 100000;

struct DecimalReading {
    bool negative = false;
    ParsedNumber integer;
    std::uint64_t fraction = 0;
    std::size_t digits = 0;
    std::string_view quantity;
    int separator = 0; // 0 comma, 1 full stop
};

bool fraction_digits(std::string_view text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 6 || !all_ascii_digits(text))
        return false;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return true;
}

std::optional<DecimalReading> read_decimal(std::string_view text)
{
    DecimalReading r;
    if (text.starts_with('-')) {
        r.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t stop = std::min(text.find_first_not_of("0123456789,."), text.size());
    std::string_view number = text.substr(0, stop);
    if (stop < text.size()) {
        std::string_view rest = text.substr(stop);
        for (std::string_view white : {" ", "\t", "\n", "\r", "\u00A0"})
            if (rest.starts_with(white)) {
                rest.remove_prefix(white.size());
                break;
            }
        const TsvRow* row = ru_find_row(ru_quantity_words(), rest);
        if (row == nullptr || row->size() < 2)
            return std::nullopt;
        r.quantity = (*row)[1];
    }
    std::string_view integer;
    std::string_view fraction;
    if (const std::size_t comma = number.find(','); comma != std::string_view::npos) {
        integer = number.substr(0, comma);
        fraction = number.substr(comma + 1);
    } else if (const std::size_t point = number.find('.'); point != std::string_view::npos) {
        integer = number.substr(0, point);
        fraction = number.substr(point + 1);
        if (integer.size() > 3 || fraction.size() > 2)
            return std::nullopt;
        r.separator = 1;
    } else {
        return std::nullopt;
    }
    if (integer.empty() || !all_ascii_digits(integer))
        return std::nullopt;
    r.integer = ru_read_number(integer, false);
    if (!r.integer.ok() || !fraction_digits(fraction, r.fraction))
        return std::nullopt;
    r.digits = fraction.size();
    return r;
}

} // namespace

std::string ru_decimal_integer_words(std::uint64_t value)
{
    return ru_cardinal_words(value, true, false) + (ru_agreement_form(value, false) == form_one ? " целая" : " целых");
}

std::string ru_decimal_fraction_words(std::uint64_t value, std::size_t digits)
{
    const TsvRow& row = ru_decimal_denominators()[digits - 1];
    return ru_cardinal_words(value, true, false) + ' ' + (ru_agreement_form(value, false) == form_one ? row[1] : row[2]);
}

std::optional<SimpleDecimal> ru_read_simple_decimal(std::string_view text, bool point_allowed)
{
    std::size_t mark = text.find(',');
    if (mark == std::string_view::npos) {
        if (!point_allowed)
            return std::nullopt;
        mark = text.find('.');
        if (mark == std::string_view::npos)
            return std::nullopt;
    }
    const std::string_view integer = text.substr(0, mark);
    if (integer.empty() || !all_ascii_digits(integer) || (text.find('.') != std::string_view::npos && integer.size() > 3))
        return std::nullopt;
    const ParsedNumber number = ru_read_number(integer, false);
    SimpleDecimal decimal;
    if (!number.ok() || !fraction_digits(text.substr(mark + 1), decimal.fraction))
        return std::nullopt;
    decimal.integer = number.value;
    decimal.digits = text.size() - mark - 1;
    return decimal;
}

std::string ru_simple_decimal_words(const SimpleDecimal& decimal)
{
    return ru_decimal_integer_words(decimal.integer) + ' ' + ru_decimal_fraction_words(decimal.fraction, decimal.digits);
}

void ru_decimal_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    const auto r = read_decimal(span);
    if (!r)
        return;
    const std::int64_t weight = (r->separator == 0 ? comma_weight : point_weight) - (r->quantity.empty() ? 0 : quantity_bonus);
    sink.emit(end, weight, r->separator, [&] {
        std::string text = "decimal { ";
        if (r->negative)
            text += "negative: \"true\" ";
        text += "integer_part: \"" + ru_decimal_integer_words(r->integer.value) + "\" fractional_part: \"" +
                ru_decimal_fraction_words(r->fraction, r->digits) + "\"";
        if (!r->quantity.empty())
            text += " quantity: \"" + std::string(r->quantity) + "\"";
        return text + " }";
    });
}

} // namespace tavro::normaliser::ru
