#include "lang/ur/verbalize.h"

#include "lang/common/direct_first_sentence.h"
#include "lang/common/verbalizers.h"
#include "lang/ur/money.h"
#include "lang/ur/electronic_words.h"
#include "lang/ur/roman.h"
#include "text/utf8.h"
#include "tag/fields.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ur {
namespace {

constexpr std::string_view negative_word = "منفی ";
constexpr std::array<std::string_view, 5> decimal_quantity_words = {"ہزار", "لاکھ", "کروڑ", "ارب", "کھرب"};

std::optional<std::string> verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    return signed_integer(cursor, negative_word);
}

// Negative prefix, integer part, then a fractional part after "اعشاریہ", a
// scale word, or both.
std::optional<std::string> verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = minus_prefix(cursor, negative_word);
    const auto integer = prefix ? next_string_field(cursor, "integer_part") : std::nullopt;
    if (!integer)
        return std::nullopt;
    const OptionalFieldValue fraction = next_optional_string_field(cursor, "fractional_part");
    const OptionalFieldValue quantity = next_optional_string_field(cursor, "quantity");
    if (fraction.outcome == OptionalField::error || quantity.outcome == OptionalField::error ||
        cursor.index != fields.size() ||
        (fraction.outcome == OptionalField::absent && quantity.outcome == OptionalField::absent))
        return std::nullopt;
    std::string out = std::string(*prefix) + std::string(*integer);
    if (fraction.outcome == OptionalField::present)
        out += " اعشاریہ " + std::string(fraction.value);
    if (quantity.outcome == OptionalField::present) {
        if (std::find(decimal_quantity_words.begin(), decimal_quantity_words.end(), quantity.value) ==
            decimal_quantity_words.end())
            return std::nullopt;
        out += " " + std::string(quantity.value);
    }
    return out;
}

// Negative prefix, then a ready spoken form, or an optional whole number,
// numerator and denominator.
std::optional<std::string> verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = minus_prefix(cursor, negative_word);
    if (!prefix)
        return std::nullopt;
    std::string out(*prefix);
    if (cursor.index < fields.size() && fields[cursor.index].key == "morphosyntactic_features") {
        const auto words = next_string_field(cursor, "morphosyntactic_features");
        if (!words || cursor.index != fields.size())
            return std::nullopt;
        return out + std::string(*words);
    }
    const OptionalFieldValue whole = next_optional_string_field(cursor, "integer_part");
    if (whole.outcome == OptionalField::error)
        return std::nullopt;
    const auto numerator = next_string_field(cursor, "numerator");
    const auto denominator = next_string_field(cursor, "denominator");
    if (!numerator || !denominator || cursor.index != fields.size())
        return std::nullopt;
    if (whole.outcome == OptionalField::present)
        out += std::string(whole.value) + " اور ";
    return out + std::string(*numerator) + " بٹا " + std::string(*denominator);
}

// [negative] integer_part currency_maj [morphosyntactic_features]: the
// amount, then the currency.
std::optional<std::string> amount_then_currency(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = minus_prefix(cursor, negative_word);
    if (!prefix)
        return std::nullopt;
    const auto amount = next_string_field(cursor, "integer_part");
    const auto currency = next_string_field(cursor, "currency_maj");
    if (!amount || !currency)
        return std::nullopt;
    std::string out = std::string(*prefix) + std::string(*amount) + " " + std::string(*currency);
    const OptionalFieldValue feature = next_optional_string_field(cursor, "morphosyntactic_features");
    if (feature.outcome == OptionalField::error || cursor.index != fields.size())
        return std::nullopt;
    if (feature.outcome == OptionalField::present)
        out += " " + std::string(feature.value);
    return out;
}

// [negative] currency_maj integer_part fractional_part [currency_min]
// [morphosyntactic_features]: decimals, or major and minor units (zero
// major units are not spoken).
std::optional<std::string> currency_then_decimals(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = minus_prefix(cursor, negative_word);
    if (!prefix)
        return std::nullopt;
    const auto currency = next_string_field(cursor, "currency_maj");
    if (!currency || !ur_is_currency_name(*currency))
        return std::nullopt;
    const auto amount = next_string_field(cursor, "integer_part");
    const auto fraction = next_string_field(cursor, "fractional_part");
    if (!amount || !fraction)
        return std::nullopt;
    const OptionalFieldValue minor = next_optional_string_field(cursor, "currency_min");
    const OptionalFieldValue feature = next_optional_string_field(cursor, "morphosyntactic_features");
    if (minor.outcome == OptionalField::error || feature.outcome == OptionalField::error ||
        cursor.index != fields.size())
        return std::nullopt;
    std::string out(*prefix);
    if (minor.outcome == OptionalField::absent) {
        out += std::string(*amount) + " اعشاریہ " + std::string(*fraction) + " " + std::string(*currency);
    } else {
        if (*amount != "صفر")
            out += std::string(*amount) + " " + std::string(*currency) + " ";
        out += std::string(*fraction) + " " + std::string(minor.value);
    }
    if (feature.outcome == OptionalField::present)
        out += " " + std::string(feature.value);
    return out;
}

std::optional<std::string> verbalize_money(const FieldList& fields)
{
    if (auto spoken = amount_then_currency(fields))
        return spoken;
    return currency_then_decimals(fields);
}

// currency_maj then integer_part, both plain: the amount, then the currency.
std::optional<std::string> currency_then_amount(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto currency = next_string_field(cursor, "currency_maj");
    const auto amount = next_string_field(cursor, "integer_part");
    if (!currency || !amount || cursor.index != fields.size())
        return std::nullopt;
    return std::string(*amount) + " " + std::string(*currency);
}

// Day, month, year and era in this order, each optional, then only
// preserve_order flags and one-character field_order fields: a day and a
// month (a year, then an era), a month and a year (an era), or an era.
std::optional<std::string> verbalize_date(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    std::array<OptionalFieldValue, 4> parts{};
    std::size_t i = 0;
    for (const std::string_view key : {"day", "month", "year", "era"}) {
        parts[i] = next_optional_string_field(cursor, key);
        if (parts[i++].outcome == OptionalField::error)
            return std::nullopt;
    }
    for (; cursor.index < fields.size(); ++cursor.index) {
        const TokenField& field = fields[cursor.index];
        if (field.kind == TokenField::Kind::preserve_order)
            continue;
        if (field.key != "field_order" || field.kind != TokenField::Kind::text ||
            field.value.find('"') != std::string::npos || to_code_points(field.value).size() != 1)
            return std::nullopt;
    }
    const auto has = [&](std::size_t k) { return parts[k].outcome == OptionalField::present; };
    const bool accepted = (has(0) && has(1) && (has(2) || !has(3))) || (!has(0) && has(1) && has(2)) ||
                          (!has(0) && !has(1) && !has(2) && has(3));
    if (!accepted)
        return std::nullopt;
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k)
        if (has(k)) {
            if (!out.empty())
                out += " ";
            out += parts[k].value;
        }
    return out;
}

// A ready form with an optional zone, or [suffix] hours [minutes
// [seconds]] [zone] as "بجے" or "بج کر … منٹ".
std::optional<std::string> verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    if (!fields.empty() && fields.front().key == "morphosyntactic_features") {
        const auto words = next_string_field(cursor, "morphosyntactic_features");
        const OptionalFieldValue zone = next_optional_string_field(cursor, "zone");
        if (!words || zone.outcome == OptionalField::error || cursor.index != fields.size())
            return std::nullopt;
        std::string out(*words);
        if (zone.outcome == OptionalField::present)
            out += " " + std::string(zone.value);
        return out;
    }
    const OptionalFieldValue suffix = next_optional_string_field(cursor, "suffix");
    const auto hours = suffix.outcome == OptionalField::error ? std::nullopt : next_string_field(cursor, "hours");
    if (!hours)
        return std::nullopt;
    const OptionalFieldValue minutes = next_optional_string_field(cursor, "minutes");
    const OptionalFieldValue seconds = next_optional_string_field(cursor, "seconds");
    const OptionalFieldValue zone = next_optional_string_field(cursor, "zone");
    if (minutes.outcome == OptionalField::error || seconds.outcome == OptionalField::error ||
        zone.outcome == OptionalField::error || cursor.index != fields.size() ||
        (seconds.outcome == OptionalField::present && minutes.outcome != OptionalField::present))
        return std::nullopt;
    std::string out;
    if (suffix.outcome == OptionalField::present)
        out += std::string(suffix.value) + " ";
    out += *hours;
    if (minutes.outcome == OptionalField::present) {
        out += " بج کر " + std::string(minutes.value);
        out += seconds.outcome == OptionalField::present ? " منٹ " + std::string(seconds.value) + " سیکنڈ" : " منٹ";
    } else {
        out += " بجے";
    }
    if (zone.outcome == OptionalField::present)
        out += " " + std::string(zone.value);
    return out;
}

// A number as a cardinal or a decimal token speaks it.
std::optional<std::string> verbalize_number(const TokenField& field)
{
    if (field.kind != TokenField::Kind::nested)
        return std::nullopt;
    if (field.key == "cardinal")
        return verbalize_cardinal(field.children);
    if (field.key == "decimal")
        return verbalize_decimal(field.children);
    return std::nullopt;
}

// An address (units "address", then its cardinal, then preserve_order
// flags) or a number and its unit.
std::optional<std::string> verbalize_measure(const FieldList& fields)
{
    if (fields.size() >= 2 && fields[0].key == "units") {
        if (fields[0].kind != TokenField::Kind::text || fields[0].value != "address" ||
            fields[1].key != "cardinal")
            return std::nullopt;
        for (std::size_t i = 2; i < fields.size(); ++i)
            if (fields[i].kind != TokenField::Kind::preserve_order)
                return std::nullopt;
        return verbalize_number(fields[1]);
    }
    if (fields.size() != 2 || fields[1].key != "units" || !field_has_value(fields[1]) ||
        fields[1].value.find('"') != std::string::npos || fields[1].value == "address")
        return std::nullopt;
    const auto number = verbalize_number(fields[0]);
    if (!number)
        return std::nullopt;
    return *number + " " + fields[1].value;
}

// A measure of a cardinal (with an optional negative sign) and its unit.
std::optional<std::string> cardinal_measure(const FieldList& fields)
{
    if (fields.size() != 2 || fields[0].key != "cardinal" || fields[0].kind != TokenField::Kind::nested ||
        fields[1].key != "units" || !field_has_value(fields[1]) || fields[1].value == "address" ||
        fields[1].value.find('"') != std::string::npos)
        return std::nullopt;
    const auto number = verbalize_cardinal(fields[0].children);
    if (!number)
        return std::nullopt;
    return *number + " " + fields[1].value;
}

// The single-field items a sentence speaks without trying field orders.
std::optional<std::string> direct_reading(const TokenField& field)
{
    if (field.key == field_key::name && field.kind == TokenField::Kind::text)
        return field.value;
    if (field.key == "cardinal" && field.kind == TokenField::Kind::nested && field.children.size() == 1)
        return integer_field(field.children);
    if (field.key == "money" && field.kind == TokenField::Kind::nested) {
        if (auto spoken = currency_then_amount(field.children))
            return spoken;
        return amount_then_currency(field.children);
    }
    if (field.key == "time" && field.kind == TokenField::Kind::nested)
        return verbalize_time(field.children);
    if (field.key == "measure" && field.kind == TokenField::Kind::nested)
        return cardinal_measure(field.children);
    return std::nullopt;
}

using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
constexpr TokenClass<ListVerbalizer> token_classes[] = {
    {"cardinal", verbalize_cardinal},
    {"money", verbalize_money},
    {"roman", ur_verbalize_roman},
    {"decimal", verbalize_decimal},
    {"fraction", verbalize_fraction},
    {"ordinal", integer_field},
    {"date", verbalize_date},
    {"time", verbalize_time},
    {"measure", verbalize_measure},
    {"telephone", verbalize_telephone},
    {"electronic", ur_verbalize_electronic},
};

} // namespace

std::optional<std::string> ur_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields.front();
    if (field.key == field_key::name)
        return field.kind == TokenField::Kind::text ? std::optional<std::string>(field.value) : std::nullopt;
    return verbalize_token_class(fields, token_classes);
}

std::optional<std::string> ur_verbalize_sentence(const Language&, const TokenItems& items)
{
    return verbalize_sentence_direct_first(items, direct_reading, ur_verbalize_token);
}

} // namespace tavro::normaliser::ur
