#include "lang/id/numeric.h"

#include "lang/id/number.h"
#include "lang/id/tables.h"

namespace tavro::normaliser::id {
namespace {

constexpr double point_score = 0.05;
constexpr double ratio_score = 0.1;
constexpr double ratio_digits_score = 0.2;

std::string quoted(std::string_view key, std::string_view value)
{
    std::string out;
    out.append(key).append(": \"").append(value).append("\"");
    return out;
}

std::string grouped_words(std::string_view digits)
{
    return id_cardinal_words(id_parse_grouped_number(digits).value_or(0));
}

std::string sign_field(std::string_view marker)
{
    return marker.empty() ? std::string() : quoted("negative", marker) + " ";
}

bool is_comma_list(std::string_view text)
{
    std::size_t pieces = 0;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(',', at);
        const std::string_view piece = text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        if (piece.size() > 3 || !id_plain_number(piece))
            return false;
        ++pieces;
        if (next == std::string_view::npos)
            return pieces >= 3;
        at = next + 1;
    }
}

std::string comma_list_words(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(',', at);
        if (at > 0)
            out += ", ";
        id_cardinal_words(*id_plain_number(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at)), out);
        if (next == std::string_view::npos)
            return out;
        at = next + 1;
    }
}

void add_ranges(std::string_view text, NumberReadings& out)
{
    for (std::string_view dash : {"-", "\u2013"}) {
        const std::size_t at = text.find(dash);
        if (at == std::string_view::npos)
            continue;
        const std::string_view left = text.substr(0, at);
        const std::string_view right = text.substr(at + dash.size());
        if (id_parse_grouped_number(left) && id_parse_grouped_number(right))
            out.push_back({NumberReading::Form::range, 0, {}, left, right, {}});
    }
}

void add_decimal_forms(std::string_view n, std::string_view marker, std::string_view quantity, NumberReadings& out)
{
    if (const std::size_t comma = n.find(','); comma != std::string_view::npos) {
        const std::string_view left = n.substr(0, comma);
        const std::string_view right = n.substr(comma + 1);
        if (id_parse_grouped_number(left) && id_all_digits(right))
            out.push_back({NumberReading::Form::comma_decimal, 0, marker, left, right, quantity});
    }
    if (const std::size_t point = n.find('.'); point != std::string_view::npos) {
        const std::string_view left = n.substr(0, point);
        const std::string_view right = n.substr(point + 1);
        if (right.size() != 3 && id_plain_number(left) && id_all_digits(right))
            out.push_back({NumberReading::Form::point_decimal, point_score, marker, left, right, quantity});
    }
}

} // namespace

void id_number_readings(std::string_view text, NumberReadings& out)
{
    const SignSplit sign = id_split_sign_prefix(text);
    if (id_parse_grouped_number(sign.rest))
        out.push_back({NumberReading::Form::cardinal, 0, sign.marker, sign.rest, {}, {}});
    if (!sign.marker.empty())
        return;
    if (id_all_digits(text) && ((text.front() == '0' && text.size() > 1) || (text.front() != '0' && text.size() > 15)))
        out.push_back({NumberReading::Form::digits, 0, {}, text, {}, {}});
    add_ranges(text, out);
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view left = text.substr(0, colon);
        const std::string_view right = text.substr(colon + 1);
        if (id_parse_grouped_number(left)) {
            if (id_parse_grouped_number(right))
                out.push_back({NumberReading::Form::ratio, ratio_score, {}, left, right, {}});
            if (id_all_digits(right))
                out.push_back({NumberReading::Form::ratio_digits, ratio_digits_score, {}, left, right, {}});
        }
    }
    if (text.find(',') != std::string_view::npos && is_comma_list(text))
        out.push_back({NumberReading::Form::list, 0, {}, text, {}, {}});
}

void id_decimal_readings(std::string_view text, NumberReadings& out)
{
    const SignSplit sign = id_split_sign_prefix(text);
    const std::string_view r = sign.rest;
    add_decimal_forms(r, sign.marker, {}, out);
    if (r.empty())
        return;
    for (const IdPair& magnitude : id_magnitude_words()[static_cast<unsigned char>(r.back())]) {
        if (!r.ends_with(magnitude.written))
            continue;
        std::string_view n = r.substr(0, r.size() - magnitude.written.size());
        if (n.ends_with(' '))
            n.remove_suffix(1);
        if (n.size() <= 3 && n != "0" && id_plain_number(n))
            out.push_back({NumberReading::Form::magnitude, 0, sign.marker, n, {}, magnitude.spoken});
        add_decimal_forms(n, sign.marker, magnitude.spoken, out);
    }
}

std::string id_number_reading_text(const NumberReading& r)
{
    using Form = NumberReading::Form;
    const auto cardinal = [](std::string_view sign, const std::string& words) {
        return "cardinal { " + std::string(sign) + quoted("integer", words) + " }";
    };
    const auto decimal = [&](std::string_view fraction_key) {
        std::string out = "decimal { " + sign_field(r.marker);
        out += quoted("integer_part", grouped_words(r.left));
        if (!fraction_key.empty())
            out += " " + quoted(fraction_key, id_spell_digits(r.right).value_or(std::string()));
        if (!r.quantity.empty())
            out += " " + quoted("quantity", r.quantity);
        return out + " preserve_order: true }";
    };
    switch (r.form) {
    case Form::cardinal:
        return cardinal(sign_field(r.marker), grouped_words(r.left));
    case Form::digits:
        return cardinal({}, id_spell_digits(r.left).value_or(std::string()));
    case Form::range:
        return cardinal({}, grouped_words(r.left) + " sampai " + grouped_words(r.right));
    case Form::ratio:
        return cardinal({}, grouped_words(r.left) + " banding " + grouped_words(r.right));
    case Form::ratio_digits:
        return cardinal({}, grouped_words(r.left) + " banding " + id_spell_digits(r.right).value_or(std::string()));
    case Form::list:
        return cardinal({}, comma_list_words(r.left));
    case Form::comma_decimal:
        return decimal("fractional_part");
    case Form::point_decimal:
        return decimal("point_part");
    case Form::magnitude:
        return decimal({});
    }
    return {};
}

void id_read_numbers(std::string_view span, IdEmitter& out)
{
    NumberReadings readings;
    id_number_readings(span, readings);
    for (const NumberReading& r : readings)
        out.push(r.score + number_base_cost, reading::number, [&r] { return id_number_reading_text(r); });
}

void id_read_decimals(std::string_view span, IdEmitter& out)
{
    NumberReadings readings;
    id_decimal_readings(span, readings);
    for (const NumberReading& r : readings)
        out.push(r.score + number_base_cost, reading::decimal, [&r] { return id_number_reading_text(r); });
}

void id_read_ordinal(std::string_view span, IdEmitter& out)
{
    if (span.size() < 2 || !(span.starts_with("ke") || span.starts_with("Ke")))
        return;
    const std::string_view number = span.substr(span.size() > 2 && span[2] == '-' ? 3 : 2);
    const auto value = id_parse_grouped_number(number);
    if (!value)
        return;
    out.push(number_base_cost, reading::ordinal,
             [v = *value] { return "ordinal { " + quoted("integer", id_cardinal_words(v)) + " }"; });
}

} // namespace tavro::normaliser::id
