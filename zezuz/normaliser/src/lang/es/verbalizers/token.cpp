#include "lang/es/text_edits.h"
#include "lang/es/verbalizers/verbalizers.h"

#include "lang/es/verbalizers/classes.h"

#include <string>

namespace tavro::normaliser::es {
namespace {

std::optional<std::string> verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    return signed_integer(cursor, "menos ");
}

std::optional<std::string> verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto decimal = es_read_decimal(cursor);
    if (!decimal)
        return std::nullopt;
    while (skip_preserve_order(cursor)) {
    }
    if (!at_end(cursor))
        return std::nullopt;
    return es_decimal_words(*decimal);
}

using ClassVerbalizer = std::optional<std::string> (*)(const FieldList&);

constexpr TokenClass<ClassVerbalizer> classes[] = {
    {"cardinal", verbalize_cardinal},
    {"decimal", verbalize_decimal},
    {"fraction", es_verbalize_fraction},
    {"measure", es_verbalize_measure},
    {"money", es_verbalize_money},
    {"date", es_verbalize_date},
    {"time", es_verbalize_time},
    {"ordinal", es_verbalize_ordinal},
    {"telephone", es_verbalize_telephone},
    {"electronic", es_verbalize_electronic},
};

} // namespace

std::optional<EsDecimal> es_read_decimal(FieldCursor& cursor)
{
    EsDecimal d;
    const auto negative = read_negative_flag(cursor);
    const auto integer = next_string_field(cursor, "integer_part");
    if (!negative || !integer)
        return std::nullopt;
    d.negative = *negative;
    d.integer_part = *integer;
    const OptionalFieldValue fraction = next_optional_string_field(cursor, "fractional_part");
    const OptionalFieldValue quantity = next_optional_string_field(cursor, "quantity");
    if (fraction.outcome == OptionalField::error || quantity.outcome == OptionalField::error ||
        (fraction.outcome == OptionalField::absent && quantity.outcome == OptionalField::absent))
        return std::nullopt;
    if (fraction.outcome == OptionalField::present)
        d.fractional_part = fraction.value;
    if (quantity.outcome == OptionalField::present)
        d.quantity = quantity.value;
    return d;
}

std::string es_decimal_words(const EsDecimal& d)
{
    std::string out = (d.negative ? "menos " : "") + std::string(d.integer_part);
    if (d.fractional_part)
        out += " coma " + std::string(*d.fractional_part);
    if (d.quantity)
        out += " " + std::string(*d.quantity);
    return out;
}

std::optional<std::string> es_decimal_words_fem(const EsDecimal& d)
{
    if (!d.fractional_part || d.quantity)
        return std::nullopt;
    return (d.negative ? "menos " : "") + es_feminine(d.integer_part) +
           es_feminine_words(" coma " + std::string(*d.fractional_part));
}

std::optional<std::string> es_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields.front();
    if (field.key == "name") {
        if (field.kind != TokenField::Kind::text || field.value.find(' ') != std::string::npos)
            return std::nullopt;
        return es_spaces_for_no_break(field.value);
    }
    auto spoken = verbalize_token_class(fields, classes);
    if (!spoken)
        return std::nullopt;
    return es_spaces_for_no_break(std::move(*spoken));
}

} // namespace tavro::normaliser::es
