/*
 * Turns a tagged token into the words to be spoken. it_verbalize_token accepts a list of exactly
 * one field, and by_class sends it by kind and key to the reader for its class. The readers take
 * fields in order through a cursor, so the order of their calls is the field order they accept,
 * and a failure at any depth comes back as none for the whole token. it_verbalize_decimal serves
 * plain decimals, measures and money alike.
 */
#include "lang/it/verbalize/verbalizers.h"

#include "lang/it/address_words.h"

#include "tag/fields.h"

namespace tavro::normaliser::it {
namespace {

std::optional<std::string> verbalize_cardinal(FieldCursor& cursor)
{
    std::string out;
    // The key is looked at before reading, so a number without a sign leaves the cursor on its
    // integer.
    if (cursor.index < cursor.fields->size() && (*cursor.fields)[cursor.index].key == field_key::negative) {
        const auto sign = next_string_field(cursor, field_key::negative);
        // A sign that could not be read is an empty optional, which also differs from "true" and
        // is refused here.
        if (sign != "true")
            return std::nullopt;
        out = "meno ";
    }
    const auto integer = next_string_field(cursor, field_key::integer);
    // The integer must be the very last field; unlike the decimal reader below, this one makes no
    // allowance for preserve_order.
    if (!integer || cursor.index != cursor.fields->size())
        return std::nullopt;
    return out + std::string(*integer);
}

std::optional<std::string> verbalize_decimal_token(FieldCursor& cursor)
{
    auto out = it_verbalize_decimal(cursor, false);
    if (!out || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    return out;
}

// The number sits in a nested list with a cursor of its own, and that list must be used up
// completely, apart from the outer one. Trying cardinal second relies on a failed decimal lookup
// leaving the outer cursor in place.
std::optional<std::string> measure_number(FieldCursor& cursor)
{
    if (const FieldList* decimal = next_nested_field(cursor, "decimal")) {
        FieldCursor inner{decimal};
        return verbalize_decimal_token(inner);
    }
    if (const FieldList* cardinal = next_nested_field(cursor, "cardinal")) {
        FieldCursor inner{cardinal};
        return verbalize_cardinal(inner);
    }
    return std::nullopt;
}

std::optional<std::string> measure_units(FieldCursor& cursor)
{
    const auto units = next_string_field(cursor, "units");
    return units ? std::optional<std::string>(*units) : std::nullopt;
}

std::optional<std::string> verbalize_measure(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // The first field decides the order, and the words keep it: a token with its units first is
    // also spoken with its units first.
    const bool units_first = !fields.empty() && fields[0].key == "units";
    auto first = units_first ? measure_units(cursor) : measure_number(cursor);
    if (!first)
        return std::nullopt;
    auto second = units_first ? measure_number(cursor) : measure_units(cursor);
    if (!second || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    return *first + ' ' + *second;
}

// Domains split into host words and endings; user names and protocols
// spelt character by character.
std::optional<std::string> read_electronic(FieldCursor& cursor)
{
    std::optional<std::string> out;
    if (const auto domain = next_string_field(cursor, "domain")) {
        out = it_read_domain(*domain);
    } else if (const auto protocol = next_string_field(cursor, "protocol")) {
        const auto domain = next_string_field(cursor, "domain");
        const auto spelt = it_spell_chars(*protocol, false);
        if (!domain || !spelt)
            return std::nullopt;
        out = *spelt + ' ' + it_read_domain(*domain);
    } else if (const auto user = next_string_field(cursor, "username")) {
        const auto spelt = it_spell_chars(*user, true);
        if (!spelt)
            return std::nullopt;
        // Looking at the key separates a missing domain from an unreadable one. Without a domain
        // the name is read as a handle, with "chiocciola" (the at sign) before it; an unreadable
        // domain gives none.
        const bool has_domain = cursor.index < cursor.fields->size() && (*cursor.fields)[cursor.index].key == "domain";
        if (!has_domain) {
            out = "chiocciola " + *spelt;
        } else {
            const auto domain = next_string_field(cursor, "domain");
            if (!domain)
                return std::nullopt;
            out = *spelt + " chiocciola " + it_read_domain(*domain);
        }
    }
    // out is still empty when the token starts with none of the three known keys.
    if (!out || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    return out;
}

std::optional<std::string> by_class(const TokenField& field)
{
    if (field.kind == TokenField::Kind::text) {
        if (field.key != field_key::name)
            return std::nullopt;
        const auto value = field_string_value(field);
        // A plain space inside a name is refused, while a no-break space passes and is dealt with
        // in it_verbalize_token.
        if (!value || value->find(' ') != std::string_view::npos)
            return std::nullopt;
        return std::string(*value);
    }
    if (field.kind != TokenField::Kind::nested)
        return std::nullopt;
    // The money, time and measure readers take the child list and make their own cursor; the other
    // classes share this one.
    FieldCursor cursor{&field.children};
    if (field.key == "time")
        return it_verbalize_time(field.children);
    if (field.key == "money")
        return it_verbalize_money(field.children);
    if (field.key == "decimal")
        return verbalize_decimal_token(cursor);
    if (field.key == "measure")
        return verbalize_measure(field.children);
    if (field.key == "cardinal")
        return verbalize_cardinal(cursor);
    if (field.key == "electronic")
        return read_electronic(cursor);
    return std::nullopt;
}

} // namespace

// Reads an optional sign, an integer, then an optional fraction and quantity: "due", "cinque" and
// "milioni" give "due virgola cinque milioni". It does not check that the fields end there,
// because money still has its currency to read, so each caller must make that check itself.
std::optional<std::string> it_verbalize_decimal(FieldCursor& cursor, bool di_after_quantity)
{
    std::string out;
    if (cursor.index < cursor.fields->size() && (*cursor.fields)[cursor.index].key == field_key::negative) {
        if (next_string_field(cursor, field_key::negative) != "true")
            return std::nullopt;
        out = "meno ";
    }
    const auto integer = next_string_field(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    out += *integer;
    const OptionalFieldValue fraction = next_optional_string_field(cursor, "fractional_part");
    if (fraction.outcome == OptionalField::error)
        return std::nullopt;
    if (fraction.outcome == OptionalField::present) {
        out += " virgola ";
        out += fraction.value;
    }
    const OptionalFieldValue quantity = next_optional_string_field(cursor, "quantity");
    if (quantity.outcome == OptionalField::error)
        return std::nullopt;
    if (quantity.outcome == OptionalField::present) {
        out += ' ';
        out += quantity.value;
        // Money needs "di" between the quantity and the currency; a measure or a plain decimal
        // goes without it.
        if (di_after_quantity)
            out += " di";
        return out;
    }
    // An integer part alone is a cardinal's to read.
    if (fraction.outcome != OptionalField::present)
        return std::nullopt;
    return out;
}

std::optional<std::string> it_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    auto text = by_class(fields[0]);
    if (!text)
        return std::nullopt;
    // This comes after by_class because the name check there tells plain spaces from no-break
    // ones; converting earlier would make it refuse names of several words.
    return nbsp_to_space(*text);
}

} // namespace tavro::normaliser::it
