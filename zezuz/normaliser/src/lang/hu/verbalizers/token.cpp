/*
 * Turns tagged tokens into the spoken Hungarian sentence. hu_verbalize_sentence hands the items to
 * a shared helper for counted nouns together with hu_verbalize_items, which joins the tokens'
 * readings with spaces. Plain words are written directly, while the others go through
 * permute_verbalize with hu_verbalize_token as its check, and that finds the verbalizer by class
 * name. Each verbalizer walks its fields in one fixed order and returns none when they don't fit,
 * so a refusal means that this arrangement can't be read. Only measure takes its parts in either
 * order.
 */
#include "lang/hu/verbalizers/verbalizers.h"

#include "lang/common/counted_noun.h"
#include "lang/common/verbalizers.h"
#include "lang/hu/agreement.h"
#include "permute.h"
#include "tag/fields.h"

namespace tavro::normaliser::hu {
namespace {

using Kind = TokenField::Kind;

bool is_flag(const TokenField& field) { return field.kind == Kind::preserve_order; }

// True as well when i is at or past the end, so callers may pass the index after their last field
// without checking it.
bool only_flags_from(const FieldList& fields, std::size_t i)
{
    for (; i < fields.size(); ++i)
        if (!is_flag(fields[i]))
            return false;
    return true;
}

// An optional leading negative field: "mínusz " when it says "true"; none
// when it says anything else.
std::optional<std::string> negative_prefix(const FieldList& fields, std::size_t& i)
{
    // No negative field gives an empty prefix, which is a success and differs from none. The index
    // moves only when the field was used, so the caller goes on at the right place either way.
    if (i >= fields.size() || fields[i].key != "negative")
        return std::string();
    const auto value = quoted_value(fields[i]);
    if (!value || *value != "true")
        return std::nullopt;
    ++i;
    return std::string("mínusz ");
}

std::optional<std::string> ordinal_integer(const FieldList& fields)
{
    if (fields.size() != 1 || fields[0].key != "integer")
        return std::nullopt;
    const auto value = quoted_value(fields[0]);
    if (!value || value->empty())
        return std::nullopt;
    return std::string(*value);
}

using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
// The verbalizers here see the fields inside the token, not the token itself.
constexpr TokenClass<ListVerbalizer> token_classes[] = {
    {"cardinal", hu_verbalize_cardinal},
    {"ordinal", ordinal_integer},
    {"decimal", hu_verbalize_decimal},
    {"fraction", hu_verbalize_fraction},
    {"measure", hu_verbalize_measure},
    {"date", hu_verbalize_date},
    {"time", hu_verbalize_time},
    {"money", hu_verbalize_money},
    {"electronic", hu_verbalize_electronic},
    {"telephone", verbalize_telephone},
};

} // namespace

// The field's text, or none for a flag or a nested field. The view points into the field, so it
// must not outlive it. The money and time verbalizers rely on it too.
std::optional<std::string_view> quoted_value(const TokenField& field)
{
    if (field.kind != Kind::text)
        return std::nullopt;
    return std::string_view(field.value);
}

std::optional<std::string> hu_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields[0];
    // A name holds its text directly and has no fields to verbalize, so it is answered before the
    // class table is asked.
    if (field.key == "name") {
        const auto value = quoted_value(field);
        return value ? std::optional<std::string>(nbsp_to_space(*value)) : std::nullopt;
    }
    const auto spoken = verbalize_token_class(fields, token_classes);
    return spoken ? std::optional<std::string>(nbsp_to_space(*spoken)) : std::nullopt;
}

namespace {

std::optional<std::string> hu_verbalize_items(const TokenItems& items)
{
    const VerbalizeCheck token = [](const FieldList& fields) { return hu_verbalize_token(fields); };
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        // Each item must be exactly one nested "tokens" field; anything else refuses the whole
        // sentence, as does a single token without a reading.
        if (item.size() != 1 || item[0].kind != Kind::nested || item[0].key != "tokens")
            return std::nullopt;
        if (i > 0)
            out += ' ';
        const FieldList& fields = item[0].children;
        // A plain word needs no arrangement of fields.
        if (fields.size() == 1 && fields[0].key == "name" && fields[0].kind == Kind::text) {
            split_on_nbsp(out, fields[0].value);
            continue;
        }
        const auto spoken = permute_verbalize(fields, token);
        if (!spoken)
            return std::nullopt;
        out += *spoken;
    }
    return out;
}

} // namespace

std::optional<std::string> hu_verbalize_sentence(const Language&, const TokenItems& items)
{
    return verbalize_with_counted_nouns(items, hu_counted_form, hu_verbalize_items);
}

std::optional<std::string> hu_verbalize_cardinal(const FieldList& fields)
{
    std::size_t i = 0;
    auto out = negative_prefix(fields, i);
    // The integer must be the last field: unlike the decimal, a cardinal accepts no order flag
    // after it.
    if (!out || i >= fields.size() || fields[i].key != "integer" || i + 1 != fields.size())
        return std::nullopt;
    const auto value = quoted_value(fields[i]);
    if (!value)
        return std::nullopt;
    return *out + std::string(*value);
}

std::optional<std::string> hu_verbalize_decimal(const FieldList& fields)
{
    std::size_t i = 0;
    auto out = negative_prefix(fields, i);
    if (!out)
        return std::nullopt;
    std::optional<std::string_view> integer;
    if (i < fields.size() && fields[i].key == "integer_part") {
        integer = quoted_value(fields[i]);
        if (!integer || integer->empty())
            return std::nullopt;
        ++i;
    }
    // Two levels of optional keep two cases apart: the outer one is none when a quantity is there
    // but unusable, the inner one is none when there is no quantity at all.
    const auto quantity_at = [&](std::size_t at) -> std::optional<std::optional<std::string_view>> {
        if (at >= fields.size() || fields[at].key != "quantity")
            return std::optional<std::string_view>();
        const auto q = quoted_value(fields[at]);
        if (!q || q->empty())
            return std::nullopt;
        return std::optional<std::string_view>(*q);
    };
    // "három" and "öt tized" give "három egész öt tized". Without an integer part the reading
    // starts at "egész", and without a fraction the integer part is required, as in "két millió",
    // where the second word is the quantity.
    if (i < fields.size() && fields[i].key == "fractional_part") {
        const auto fraction = quoted_value(fields[i]);
        if (!fraction || fraction->empty())
            return std::nullopt;
        ++i;
        if (integer)
            *out += std::string(*integer) + " ";
        *out += "egész " + std::string(*fraction);
    } else {
        if (!integer)
            return std::nullopt;
        *out += std::string(*integer);
    }
    const auto quantity = quantity_at(i);
    if (!quantity)
        return std::nullopt;
    if (*quantity) {
        *out += " " + std::string(**quantity);
        ++i;
    }
    if (!only_flags_from(fields, i))
        return std::nullopt;
    return out;
}

std::optional<std::string> hu_verbalize_fraction(const FieldList& fields)
{
    std::size_t i = 0;
    auto out = negative_prefix(fields, i);
    if (!out)
        return std::nullopt;
    // A whole part is tied to the fraction with "és": "egy", "két", "harmad" become "egy és két
    // harmad".
    if (i < fields.size() && fields[i].key == "integer_part") {
        const auto integer = quoted_value(fields[i]);
        if (!integer)
            return std::nullopt;
        *out += std::string(*integer) + " és ";
        ++i;
    }
    // Both parts must be present and adjacent, numerator first. Testing i + 1 against the size
    // covers both reads.
    if (i + 1 >= fields.size() || fields[i].key != "numerator" || fields[i + 1].key != "denominator")
        return std::nullopt;
    const auto numerator = quoted_value(fields[i]);
    const auto denominator = quoted_value(fields[i + 1]);
    if (!numerator || !denominator || !only_flags_from(fields, i + 2))
        return std::nullopt;
    return *out + std::string(*numerator) + " " + std::string(*denominator);
}

std::optional<std::string> hu_verbalize_measure(const FieldList& fields)
{
    std::optional<std::string> number;
    std::optional<std::string_view> units;
    bool units_first = false;
    for (const TokenField& field : fields) {
        // Flags may stand anywhere among the parts here, not just at the end.
        if (is_flag(field))
            continue;
        if (field.key == "units") {
            units = quoted_value(field);
            if (!units)
                return std::nullopt;
            // Set when the units are met, so it records whether a number had been read by then.
            // The spoken order follows the fields: units that come first are said first.
            units_first = !number;
        } else if (field.kind == Kind::nested && field.key == "cardinal") {
            // A nested number that can't be read leaves number empty, and the check after the loop
            // then refuses the measure unless a later number fills it.
            number = hu_verbalize_cardinal(field.children);
        } else if (field.kind == Kind::nested && field.key == "decimal") {
            number = hu_verbalize_decimal(field.children);
        } else if (field.kind == Kind::nested && field.key == "fraction") {
            number = hu_verbalize_fraction(field.children);
        } else {
            return std::nullopt;
        }
    }
    if (!number || !units)
        return std::nullopt;
    return units_first ? std::string(*units) + " " + *number : *number + " " + std::string(*units);
}

std::optional<std::string> hu_verbalize_date(const FieldList& fields)
{
    std::size_t i = 0;
    std::string out;
    if (i < fields.size() && fields[i].key == "year") {
        const auto year = quoted_value(fields[i]);
        if (!year || year->empty())
            return std::nullopt;
        // The space added here belongs before the month, and a non-empty out is also how the code
        // below knows that a year was read.
        out += std::string(*year) + " ";
        ++i;
    }
    if (i >= fields.size() || fields[i].key != "month")
        return std::nullopt;
    const auto month = quoted_value(fields[i]);
    if (!month || month->empty())
        return std::nullopt;
    // A year and its month alone ("2024. március") are a date too.
    if (!out.empty() && only_flags_from(fields, i + 1))
        return out + std::string(*month);
    // Reached without a year, or with something other than flags after the month. A day is then
    // required, so a month standing alone is no date.
    if (i + 1 >= fields.size() || fields[i + 1].key != "day")
        return std::nullopt;
    const auto day = quoted_value(fields[i + 1]);
    if (!day || day->empty() || !only_flags_from(fields, i + 2))
        return std::nullopt;
    return out + std::string(*month) + " " + std::string(*day);
}

} // namespace tavro::normaliser::hu
