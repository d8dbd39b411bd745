/*
 * Sends a French token to the verbaliser for its class and holds those for cardinals, decimals and
 * dates. fr_verbalize_token tries a plain word first, then the classes in token_classes. The
 * verbalisers here walk the fields once with a cursor of their own, from first to last, and give
 * no text when a required field is missing, malformed or followed by one they do not expect, so a
 * token is spoken whole or not at all.
 */
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/fr/verbalize/fields.h"
#include "lang/fr/verbalize/verbalizers.h"

namespace tavro::normaliser::fr {
namespace {

std::optional<std::string> verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto sign = fr_sign_words(cursor);
    std::optional<std::string> out;
    if (sign)
        out = std::string(*sign);
    const auto integer = next_string_or_empty_field(cursor, "integer");
    // A bad sign is caught here, together with a bad integer; nothing may follow the integer.
    if (!out || !integer || !fr_fields_done(cursor))
        return std::nullopt;
    *out += *integer;
    return out;
}

// With the sign, "trois", a fractional part "cinq" and the quantity "millions" the result is
// "moins trois virgule cinq millions".
std::optional<std::string> verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto sign = fr_sign_words(cursor);
    std::optional<std::string> out;
    if (sign)
        out = std::string(*sign);
    const auto integer = next_string_or_empty_field(cursor, "integer_part");
    if (!out || !integer)
        return std::nullopt;
    *out += *integer;
    const OptionalFieldValue fraction = fr_optional_string_field(cursor, "fractional_part");
    const OptionalFieldValue quantity = fr_optional_string_field(cursor, "quantity");
    if (fraction.outcome == OptionalField::error || quantity.outcome == OptionalField::error)
        return std::nullopt;
    // Fractional part and quantity may each be absent, but not both: an integer alone is refused.
    if (fraction.outcome == OptionalField::absent && quantity.outcome == OptionalField::absent)
        return std::nullopt;
    // Any preserve_order fields are passed over before the check that nothing is left.
    while (skip_preserve_order(cursor)) {
    }
    if (!fr_fields_done(cursor))
        return std::nullopt;
    if (fraction.outcome == OptionalField::present) {
        *out += " virgule ";
        *out += fraction.value;
    }
    if (quantity.outcome == OptionalField::present) {
        *out += ' ';
        *out += quantity.value;
    }
    return out;
}

} // namespace

std::optional<std::string> fr_verbalize_date(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    FieldCursor cursor{&fields};
    std::string out;
    // A flag rather than a test of out, because a value may be empty: an empty day and "mai" give
    // " mai", with the space kept.
    bool first_value = true;
    const auto join = [&](std::string_view value) {
        if (!first_value)
            out += ' ';
        first_value = false;
        out += value;
    };
    // The first key alone picks the shape: day and month with an optional year, month and year, or
    // a year alone.
    const std::string& first = fields[0].key;
    if (first == "day") {
        const auto day = next_string_or_empty_field(cursor, "day");
        const auto month = next_string_or_empty_field(cursor, "month");
        if (!day || !month)
            return std::nullopt;
        join(*day);
        join(*month);
        const OptionalFieldValue year = fr_optional_string_field(cursor, "year");
        if (year.outcome == OptionalField::error)
            return std::nullopt;
        if (year.outcome == OptionalField::present)
            join(year.value);
    } else if (first == "month") {
        const auto month = next_string_or_empty_field(cursor, "month");
        const auto year = next_string_or_empty_field(cursor, "year");
        if (!month || !year)
            return std::nullopt;
        join(*month);
        join(*year);
    } else if (first == "year") {
        const auto year = next_string_or_empty_field(cursor, "year");
        if (!year)
            return std::nullopt;
        join(*year);
    } else {
        return std::nullopt;
    }
    while (skip_preserve_order(cursor)) {
    }
    if (!fr_fields_done(cursor))
        return std::nullopt;
    return out;
}

namespace {

using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
// The verbalisers share one signature so that they fit this table; a new class needs a row here to
// be spoken.
constexpr TokenClass<ListVerbalizer> token_classes[] = {
    {"cardinal", verbalize_cardinal}, {"decimal", verbalize_decimal},   {"date", fr_verbalize_date},
    {"ordinal", fr_verbalize_ordinal}, {"fraction", fr_verbalize_fraction},
};

} // namespace

std::optional<std::string> fr_verbalize_token(const FieldList& fields)
{
    if (auto word = verbalize_plain_word(fields))
        return word;
    return verbalize_token_class(fields, token_classes);
}

} // namespace tavro::normaliser::fr
