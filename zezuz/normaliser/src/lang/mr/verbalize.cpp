/*
 * Turns the tagged fields of tokens into spoken words. mr_verbalize_sentence hands the tokens on
 * with two routes, direct_words for the simplest ones and mr_verbalize_token, which finds the
 * function for a class in a table. Those functions walk the fields with a cursor in a fixed order,
 * so the order in which the readers write fields matters as much as their keys. A required field
 * that is missing, or one left over, gives none rather than a partial phrase.
 */
#include "lang/mr/verbalize.h"

#include "lang/common/direct_first_sentence.h"
#include "lang/common/one_space.h"
#include "lang/common/repeated_word.h"
#include "lang/common/verbalizers.h"
#include "lang/mr/readers.h"
#include "tag/fields.h"

#include <array>

namespace tavro::normaliser::mr {
namespace {

using ClassVerbalizer = std::optional<std::string> (*)(const FieldList&);

std::optional<std::string_view> text_field(FieldCursor& cursor, std::string_view key)
{
    return next_string_field(cursor, key);
}

// The field if it is next; an error when it is there but unreadable.
std::optional<std::optional<std::string_view>> optional_text(FieldCursor& cursor, std::string_view key)
{
    // The outer optional tells failure, the inner one absence, so a caller tests the result first
    // and the value inside it second. Mixing them up would treat an unreadable field as a missing
    // one.
    const OptionalFieldValue field = next_optional_string_field(cursor, key);
    if (field.outcome == OptionalField::error)
        return std::nullopt;
    if (field.outcome == OptionalField::absent)
        return std::optional<std::string_view>();
    return std::optional<std::string_view>(field.value);
}

// "उणे " for a negative "true", the marker and a space for another marker,
// nothing without one; none for an empty marker.
std::optional<std::string> negative_prefix(FieldCursor& cursor)
{
    const auto marker = optional_text(cursor, "negative");
    if (!marker)
        return std::nullopt;
    if (!*marker)
        return std::string();
    if ((*marker)->empty())
        return std::nullopt;
    if (**marker == "true")
        return std::string("उणे ");
    return std::string(**marker) + ' ';
}

bool is_preserve_order(const TokenField& field)
{
    return field.kind == TokenField::Kind::preserve_order;
}

// The sign has to be the first field, as the cursor does not go back for it. With negative "true"
// and integer "पाच" the result is "उणे पाच"; a further field makes it none.
std::optional<std::string> verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = negative_prefix(cursor);
    if (!prefix)
        return std::nullopt;
    const auto integer = text_field(cursor, "integer");
    if (!integer || !at_end(cursor))
        return std::nullopt;
    return *prefix + std::string(*integer);
}

std::optional<std::string> verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = negative_prefix(cursor);
    if (!prefix)
        return std::nullopt;
    const auto integer = text_field(cursor, "integer_part");
    if (!integer || integer->empty())
        return std::nullopt;
    const auto fraction = optional_text(cursor, "fractional_part");
    if (!fraction)
        return std::nullopt;
    const auto quantity = optional_text(cursor, "quantity");
    // A whole number by itself is no decimal here: a fraction or a quantity has to be there. "तीन"
    // with fraction "पाच" gives "तीन दशांश पाच", and "दोन" with quantity "लाख" gives "दोन लाख".
    if (!quantity || !at_end(cursor) || (!*fraction && !*quantity))
        return std::nullopt;
    std::string out = *prefix + std::string(*integer);
    if (*fraction)
        out += " दशांश " + std::string(**fraction);
    if (*quantity)
        out += ' ' + std::string(**quantity);
    return out;
}

std::optional<std::string> verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = negative_prefix(cursor);
    if (!prefix)
        return std::nullopt;
    // A copy looks ahead, so the real cursor still stands just after the sign for the usual route.
    // When the features are there they are the entire phrase after the sign, and another field
    // behind them gives none.
    FieldCursor features = cursor;
    if (const auto words = text_field(features, "morphosyntactic_features"))
        return !words->empty() && at_end(features) ? std::optional<std::string>(*prefix + std::string(*words))
                                                   : std::nullopt;
    const auto integer = optional_text(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    const auto numerator = text_field(cursor, "numerator");
    const auto denominator = numerator ? text_field(cursor, "denominator") : std::nullopt;
    if (!denominator || !at_end(cursor))
        return std::nullopt;
    std::string out = *prefix;
    if (*integer)
        out += std::string(**integer) + " पूर्णांक ";
    return out + std::string(*numerator) + " बटे " + std::string(*denominator);
}

// The singular goes by the word itself, as the number is no longer known here. The zero minutes
// that the time reader writes before seconds take the plural.
std::string minutes_words(std::string_view minutes)
{
    return minutes == "एक" ? std::string("एक मिनिट") : std::string(minutes) + " मिनिटे";
}

std::optional<std::string> verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // A range is start, end and a closing preserve_order field, with nothing after it. Each side
    // goes through this same function, so it may have its own period and zone, and one side that
    // fails makes the whole range fail.
    if (!fields.empty() && fields[0].key == "start" && fields[0].kind == TokenField::Kind::nested) {
        const FieldList* start = next_nested_field(cursor, "start");
        const FieldList* end = start ? next_nested_field(cursor, "end") : nullptr;
        if (!end || cursor.index + 1 != fields.size() || !is_preserve_order(fields[cursor.index]))
            return std::nullopt;
        const auto from = verbalize_time(*start);
        const auto to = from ? verbalize_time(*end) : std::nullopt;
        if (!to)
            return std::nullopt;
        return *from + " ते " + *to;
    }
    const auto period = optional_text(cursor, "period");
    const auto hours = period ? text_field(cursor, "hours") : std::nullopt;
    if (!hours)
        return std::nullopt;
    const auto minutes = optional_text(cursor, "minutes");
    const auto seconds = minutes ? optional_text(cursor, "seconds") : std::nullopt;
    const auto zone = seconds ? optional_text(cursor, "zone") : std::nullopt;
    // Seconds without minutes are refused. The time reader keeps to that by writing "शून्य" as the
    // minutes of "10:00:05".
    if (!zone || !at_end(cursor) || (*seconds && !*minutes))
        return std::nullopt;
    std::string out;
    if (*period)
        out += std::string(**period) + ' ';
    out += *hours;
    // Without a minutes field the hour is closed by "वाजता": "10:00" gives "दहा वाजता", while
    // "10:05" gives "दहा वाजून पाच मिनिटे".
    out += *minutes ? " वाजून " + minutes_words(**minutes) : std::string(" वाजता");
    if (*seconds)
        out += ' ' + std::string(**seconds) + " सेकंद";
    if (*zone)
        out += ' ' + std::string(**zone);
    return out;
}

std::optional<std::string> verbalize_measure(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // Two shapes are told apart by whether units comes first. In front it has to be "address",
    // which is not spoken: the result is just the cardinal, and one preserve_order field may
    // follow.
    if (const auto units = text_field(cursor, "units")) {
        const FieldList* cardinal = *units == "address" ? next_nested_field(cursor, "cardinal") : nullptr;
        if (!cardinal)
            return std::nullopt;
        if (!at_end(cursor) && !(cursor.index + 1 == fields.size() && is_preserve_order(fields[cursor.index])))
            return std::nullopt;
        return verbalize_cardinal(*cardinal);
    }
    if (fields.size() != 2 || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    const bool cardinal = fields[0].key == "cardinal";
    if (!cardinal && fields[0].key != "decimal")
        return std::nullopt;
    cursor.index = 1;
    const auto units = text_field(cursor, "units");
    // "address" belongs to the first shape, so it is refused as a unit spoken after a number.
    if (!units || *units == "address")
        return std::nullopt;
    const auto number = cardinal ? verbalize_cardinal(fields[0].children) : verbalize_decimal(fields[0].children);
    if (!number)
        return std::nullopt;
    return *number + ' ' + std::string(*units);
}

std::optional<std::string> verbalize_money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = negative_prefix(cursor);
    if (!prefix)
        return std::nullopt;
    std::string main;
    // If the amount comes first, just the currency and the features may follow; a fraction there
    // is left over and fails at_end. If the currency comes first, the amount may have a fraction
    // and a minor unit. In both shapes the amount is spoken before the currency.
    if (const auto integer = text_field(cursor, "integer_part")) {
        const auto major = text_field(cursor, "currency_maj");
        if (!major)
            return std::nullopt;
        main = std::string(*integer) + ' ' + std::string(*major);
    } else {
        const auto major = text_field(cursor, "currency_maj");
        const auto whole = major ? text_field(cursor, "integer_part") : std::nullopt;
        if (!whole)
            return std::nullopt;
        const auto fraction = optional_text(cursor, "fractional_part");
        const auto minor = fraction ? optional_text(cursor, "currency_min") : std::nullopt;
        if (!minor)
            return std::nullopt;
        if (*fraction && *minor) {
            // A zero whole part is not spoken when there is a minor unit: "शून्य", "रुपये",
            // "पन्नास" and "पैसे" give "पन्नास पैसे", while "दोन" in place of the zero gives "दोन
            // रुपये पन्नास पैसे".
            main = *whole == "शून्य" ? std::string(**fraction) + ' ' + std::string(**minor)
                                      : std::string(*whole) + ' ' + std::string(*major) + ' ' +
                                            std::string(**fraction) + ' ' + std::string(**minor);
        } else if (*fraction) {
            // With no minor unit to name, the fraction is read as a decimal in front of the
            // currency, as in "दोन दशांश पाच रुपये".
            main = std::string(*whole) + " दशांश " + std::string(**fraction) + ' ' + std::string(*major);
        } else if (*minor) {
            return std::nullopt;
        } else {
            main = std::string(*whole) + ' ' + std::string(*major);
        }
    }
    const auto features = optional_text(cursor, "morphosyntactic_features");
    if (!features || !at_end(cursor))
        return std::nullopt;
    std::string out = *prefix + main;
    if (*features)
        out += ' ' + std::string(**features);
    return out;
}

// The reader ends the country code and the extension with a space, as it
// does the number: each loses it, so that no space is spoken twice or left
// at the end.
std::optional<std::string> verbalize_telephone(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto country = optional_text(cursor, "country_code");
    const auto number = country ? text_field(cursor, "number_part") : std::nullopt;
    if (!number)
        return std::nullopt;
    const auto extension = optional_text(cursor, "extension");
    if (!extension || !at_end(cursor))
        return std::nullopt;
    std::string out;
    if (*country)
        out += std::string(drop_one_trailing_space(**country)) + ' ';
    out += drop_one_trailing_space(*number);
    if (*extension)
        out += ' ' + std::string(drop_one_trailing_space(**extension));
    return out;
}

std::optional<std::string> verbalize_date(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // An era in front stays in front, and needs a year and a closing preserve_order field. In the
    // usual order below it comes after the year.
    if (!fields.empty() && fields[0].key == "era") {
        const auto era = text_field(cursor, "era");
        const auto year = era ? text_field(cursor, "year") : std::nullopt;
        if (!year || cursor.index + 1 != fields.size() || !is_preserve_order(fields[cursor.index]))
            return std::nullopt;
        return std::string(*era) + ' ' + std::string(*year);
    }
    std::array<std::optional<std::string_view>, 4> parts; // day, month, year, era
    std::size_t slot = 0;
    // The keys are in the order of the names bound below; changing one list without the other
    // would mix up the parts.
    for (const std::string_view key : {"day", "month", "year", "era"}) {
        const auto part = optional_text(cursor, key);
        if (!part)
            return std::nullopt;
        parts[slot++] = *part;
    }
    const auto& [day, month, year, era] = parts;
    // A day needs its month and an era its year, and a month alone is too little. Day and month,
    // month and year, or a year by itself pass.
    if (!at_end(cursor) || (day && !month) || (era && !year) || (!day && !year))
        return std::nullopt;
    std::string out;
    for (const auto& part : parts) {
        if (!part)
            continue;
        if (!out.empty())
            out += ' ';
        out += *part;
    }
    return out;
}

// A numeral with its words (or its ordinal words) and the words beside it.
std::optional<std::string> verbalize_roman(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    skip_preserve_order(cursor);
    const auto tail = [&](std::string out) -> std::optional<std::string> {
        skip_preserve_order(cursor);
        if (!at_end(cursor))
            return std::nullopt;
        return out;
    };
    // Context words before the numeral keep their place, and the numeral is then spoken by its
    // value. Ordinal words are looked for in the second shape alone, where the context follows.
    if (const auto context = next_string_field(cursor, "key_cardinal")) {
        const auto numeral = text_field(cursor, "integer");
        const auto words = numeral ? mr_roman_value_words(*numeral) : std::nullopt;
        if (!words)
            return std::nullopt;
        return tail(std::string(*context) + ' ' + *words);
    }
    const auto numeral = text_field(cursor, "integer");
    if (!numeral)
        return std::nullopt;
    std::string out;
    // Ordinal words win over the value, so the numeral is then read but not converted.
    if (const auto ordinal = next_string_field(cursor, "default_ordinal")) {
        out = *ordinal;
    } else if (const auto words = mr_roman_value_words(*numeral)) {
        out = *words;
    } else {
        return std::nullopt;
    }
    if (const auto context = next_string_field(cursor, "key_cardinal"))
        out += ' ' + std::string(*context);
    return tail(out);
}

std::optional<std::string> verbalize_ordinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto integer = text_field(cursor, "integer");
    if (!integer || integer->empty() || !at_end(cursor))
        return std::nullopt;
    return std::string(*integer);
}

// The size has to grow with the list: a row too many does not compile, and a row too few leaves an
// empty entry at the end.
constexpr std::array<TokenClass<ClassVerbalizer>, 11> classes{{
    {"date", verbalize_date},
    {"time", verbalize_time},
    {"money", verbalize_money},
    {"decimal", verbalize_decimal},
    {"measure", verbalize_measure},
    {"ordinal", verbalize_ordinal},
    {"cardinal", verbalize_cardinal},
    {"fraction", verbalize_fraction},
    {"telephone", verbalize_telephone},
    {"roman", verbalize_roman},
    {"electronic", mr_verbalize_electronic},
}};

bool plain_name(const TokenField& field)
{
    return field.key == field_key::name && field.kind == TokenField::Kind::text &&
           field.value.find(' ') == std::string::npos && field.value.find('"') == std::string::npos;
}

// A lone name, a cardinal of one integer and a clock time of hours and at
// most minutes, spoken straight from the field.
std::optional<std::string> direct_words(const TokenField& field)
{
    if (plain_name(field))
        return field.value;
    // Two children are enough for an hour with its minutes. A range has three fields, so it is not
    // taken here, and a cardinal with a sign fails the test for one child below.
    if (field.kind != TokenField::Kind::nested || field.children.size() > 2)
        return std::nullopt;
    if (field.key == "cardinal" && field.children.size() == 1 && field.children[0].key == field_key::integer)
        return verbalize_cardinal(field.children);
    if (field.key == "time")
        return verbalize_time(field.children);
    return std::nullopt;
}

} // namespace

std::optional<std::string> mr_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields[0];
    if (field.key == field_key::name) {
        if (field.kind != TokenField::Kind::text || !plain_name(field))
            return std::nullopt;
        return nbsp_to_space(field.value);
    }
    return verbalize_token_class(fields, classes);
}

std::optional<std::string> mr_verbalize_sentence(const Language&, const TokenItems& items)
{
    std::optional<std::string> spoken = verbalize_sentence_direct_first(items, direct_words, mr_verbalize_token);
    // verbalize_time ends a full hour with "वाजता", and the text may have that word after the time
    // already: "10:00 वाजता" would be spoken with it twice.
    if (spoken)
        *spoken = drop_repeated_word(std::move(*spoken), "वाजता");
    return spoken;
}

} // namespace tavro::normaliser::mr
