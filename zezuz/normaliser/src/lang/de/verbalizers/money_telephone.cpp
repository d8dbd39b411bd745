/*
 * Joins the values of money and telephone fields, which are spoken as they stand, with single
 * spaces. Money has three shapes, tried in turn: a nested decimal with its currency, a minor
 * amount alone, and a whole amount with an optional minor part. Once a shape's first field is
 * found there is no way back to another, so a later mismatch refuses the token.
 */
#include "lang/de/verbalizers/verbalizers.h"

namespace tavro::normaliser::de {

std::optional<DeSpoken> de_verbalize_money(const FieldList& children)
{
    FieldCursor cursor{&children};
    if (const FieldList* decimal = next_nested_field(cursor, "decimal")) {
        const auto amount = de_verbalize_decimal(*decimal);
        const auto major = next_string_field(cursor, "currency_maj");
        // The currency must be the last field here; even a trailing preserve_order flag refuses
        // the token.
        if (!amount || !major || cursor.index != children.size())
            return std::nullopt;
        return DeSpoken{amount->text + " " + std::string(*major), 0};
    }
    if (const auto fraction = next_string_field(cursor, "fractional_part")) {
        const auto minor = next_string_field(cursor, "currency_min");
        // Unlike the other shapes, this one requires a preserve_order flag after the currency, and
        // nothing may follow it.
        if (!minor || !skip_preserve_order(cursor) || cursor.index != children.size())
            return std::nullopt;
        return DeSpoken{std::string(*fraction) + " " + std::string(*minor), 0};
    }
    const auto integer = next_string_field(cursor, "integer_part");
    const auto major = integer ? next_string_field(cursor, "currency_maj") : std::nullopt;
    if (!major)
        return std::nullopt;
    std::string text = std::string(*integer) + " " + std::string(*major);
    if (cursor.index == children.size())
        return DeSpoken{text, 0};
    const auto fraction = next_string_field(cursor, "fractional_part");
    if (!fraction)
        return std::nullopt;
    // No joining word is added: "zwei", "euro" and "fünfzig" give "zwei euro fünfzig", and a minor
    // currency, if present, comes after that.
    text += " " + std::string(*fraction);
    const auto minor = next_optional_string_field(cursor, "currency_min");
    if (minor.outcome == OptionalField::error)
        return std::nullopt;
    if (minor.outcome == OptionalField::present)
        text += " " + std::string(minor.value);
    if (!de_only_flags_left(cursor))
        return std::nullopt;
    return DeSpoken{text, 0};
}

std::optional<DeSpoken> de_verbalize_telephone(const FieldList& children)
{
    FieldCursor cursor{&children};
    const auto country = next_string_field(cursor, "country_code");
    const auto number = country ? next_string_field(cursor, "number_part") : std::nullopt;
    if (!number || !de_only_flags_left(cursor))
        return std::nullopt;
    return DeSpoken{std::string(*country) + " " + std::string(*number), 0};
}

} // namespace tavro::normaliser::de
