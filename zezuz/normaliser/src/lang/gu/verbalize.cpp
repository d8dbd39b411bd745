// Gujarati token verbalisers: the readers have written spoken words into
// the fields; these choose, order and join them with the connecting words.

#include "lang/common/spaces.h"
#include "lang/common/verbalizers.h"
#include "lang/gu/gujarati.h"
#include "tag/fields.h"

namespace tavro::normaliser::gu {
namespace {

using Text = std::optional<std::string>;

// The `negative` field as a spoken prefix: empty when absent, none when it
// cannot be spoken.
Text negative_prefix(FieldCursor& cursor)
{
    // When the next field is not `negative` the cursor stays where it is, and the caller goes on
    // with the same field.
    if (at_end(cursor) || (*cursor.fields)[cursor.index].key != "negative")
        return std::string();
    const auto value = next_string_field(cursor, "negative");
    if (!value || value->empty())
        return std::nullopt;
    // "true" stands for the spoken word for negative; another value is spoken as it is, such as
    // the "આશરે" that gu_split_sign_prefix writes for "~".
    return *value == "true" ? std::string("નકારાત્મક ") : std::string(*value) + " ";
}

// Absence is not a failure: it clears `present` and still returns a string. Only a field in error
// gives nothing, so callers test the result and the flag separately.
Text optional_field(FieldCursor& cursor, std::string_view key, bool& present)
{
    const OptionalFieldValue field = next_optional_string_field(cursor, key);
    present = field.outcome == OptionalField::present;
    if (field.outcome == OptionalField::error)
        return std::nullopt;
    return std::string(field.value);
}

Text cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Text prefix = negative_prefix(cursor);
    const auto integer = next_string_field(cursor, "integer");
    // Fields are read in a fixed order, and one left over refuses the token, so nothing is
    // silently left unspoken. The other verbalisers here follow the same rule.
    if (!prefix || !integer || !at_end(cursor))
        return std::nullopt;
    return *prefix + std::string(*integer);
}

Text decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Text prefix = negative_prefix(cursor);
    const auto integer = next_string_field(cursor, "integer_part");
    if (!prefix || !integer)
        return std::nullopt;
    bool has_fraction = false, has_quantity = false;
    const Text fraction = optional_field(cursor, "fractional_part", has_fraction);
    const Text quantity = optional_field(cursor, "quantity", has_quantity);
    // A decimal needs a fraction, a quantity or both; an integer part alone is refused.
    if (!fraction || !quantity || !at_end(cursor) || (!has_fraction && !has_quantity))
        return std::nullopt;
    std::string out = *prefix + std::string(*integer);
    // With integer A, fraction B and quantity C the result is "A દશાંશ B C".
    if (has_fraction)
        out += " દશાંશ " + *fraction;
    if (has_quantity)
        out += " " + *quantity;
    return out;
}

Text fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Text prefix = negative_prefix(cursor);
    if (!prefix)
        return std::nullopt;
    // Looks ahead on a copy. If morphosyntactic_features is the one field left, its value is the
    // whole reading; otherwise the original cursor starts again at the same place.
    FieldCursor features = cursor;
    if (const auto value = next_string_field(features, "morphosyntactic_features"); value && at_end(features))
        return *prefix + std::string(*value);
    bool has_integer = false;
    const Text integer = optional_field(cursor, "integer_part", has_integer);
    const auto numerator = next_string_field(cursor, "numerator");
    const auto denominator = next_string_field(cursor, "denominator");
    if (!integer || !numerator || !denominator || !at_end(cursor))
        return std::nullopt;
    // A mixed number with integer A, numerator B and denominator C is spoken "A પૂર્ણાંક B ના
    // છેદમાં C"; without an integer the part up to "પૂર્ણાંક" is left out.
    return *prefix + (has_integer ? *integer + " પૂર્ણાંક " : std::string()) + std::string(*numerator) + " ના છેદમાં " +
           std::string(*denominator);
}

Text measure(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // The address form puts units before the number, so it is tested on a copy and the normal form
    // can still start from the first field.
    FieldCursor address = cursor;
    if (const auto units = next_string_field(address, "units"); units && *units == "address") {
        const FieldList* number = next_nested_field(address, "cardinal");
        skip_preserve_order(address);
        if (number == nullptr || !at_end(address))
            return std::nullopt;
        // The word "address" marks the form and is not spoken.
        return cardinal(*number);
    }
    Text number;
    // A cardinal that is present but cannot be spoken leaves number empty; the decimal branch is
    // not tried in its place.
    if (const FieldList* nested = next_nested_field(cursor, "cardinal"))
        number = cardinal(*nested);
    else if (const FieldList* nested_decimal = next_nested_field(cursor, "decimal"))
        number = decimal(*nested_decimal);
    const auto units = next_string_field(cursor, "units");
    // In this order "address" is not a unit to speak, so it is refused. A missing number is caught
    // here too.
    if (!number || !units || *units == "address" || !at_end(cursor))
        return std::nullopt;
    return *number + " " + std::string(*units);
}

// Accepts two field orders. With the integer first, the amount is whole and the currency follows;
// with the currency first, a fraction and a minor unit may come after the integer. Both speak the
// integer before the major currency.
Text money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Text prefix = negative_prefix(cursor);
    if (!prefix)
        return std::nullopt;
    // Reads the optional closing word and insists that nothing follows it. It returns the word
    // with a space in front, or an empty string when there is none.
    const auto suffix = [](FieldCursor& c) -> Text {
        bool present = false;
        const Text value = optional_field(c, "morphosyntactic_features", present);
        if (!value || !at_end(c))
            return std::nullopt;
        return present ? " " + *value : std::string();
    };
    FieldCursor after = cursor;
    if (const auto integer = next_string_field(after, "integer_part")) {
        const auto major = next_string_field(after, "currency_maj");
        const Text tail = major ? suffix(after) : std::nullopt;
        if (!tail)
            return std::nullopt;
        return *prefix + std::string(*integer) + " " + std::string(*major) + *tail;
    }
    const auto major = next_string_field(cursor, "currency_maj");
    const auto integer = next_string_field(cursor, "integer_part");
    if (!major || !integer)
        return std::nullopt;
    bool has_fraction = false, has_minor = false;
    const Text fraction = optional_field(cursor, "fractional_part", has_fraction);
    const Text minor = optional_field(cursor, "currency_min", has_minor);
    // The suffix must be read after the fraction and the minor unit, as it moves the same cursor
    // and expects to reach the end.
    const Text tail = fraction && minor ? suffix(cursor) : std::nullopt;
    if (!tail)
        return std::nullopt;
    std::string main;
    if (has_fraction && has_minor)
        main = *integer == "શૂન્ય" ? *fraction + " " + *minor
                                   : std::string(*integer) + " " + std::string(*major) + " " + *fraction + " " + *minor;
    else if (has_fraction)
        main = std::string(*integer) + " દશાંશ " + *fraction + " " + std::string(*major);
    else if (has_minor)
        return std::nullopt;
    else
        main = std::string(*integer) + " " + std::string(*major);
    return *prefix + main + *tail;
}

Text roman(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    skip_preserve_order(cursor);
    std::string text;
    // The numeral may come before or after its key word, and the spoken order follows the field
    // order.
    if (const auto integer = next_string_field(cursor, "integer")) {
        bool has_ordinal = false;
        const Text ordinal = optional_field(cursor, "default_ordinal", has_ordinal);
        if (!ordinal)
            return std::nullopt;
        // A ready ordinal replaces the numeral, which then is not looked up; without it the
        // numeral must have a cardinal word.
        if (has_ordinal) {
            text = *ordinal;
        } else {
            const auto word = gu_roman_cardinal_word(*integer);
            if (!word)
                return std::nullopt;
            text = *word;
        }
        bool has_key = false;
        const Text key = optional_field(cursor, "key_cardinal", has_key);
        if (!key)
            return std::nullopt;
        if (has_key)
            text += " " + *key;
    } else {
        const auto key = next_string_field(cursor, "key_cardinal");
        const auto numeral = next_string_field(cursor, "integer");
        const auto word = numeral ? gu_roman_cardinal_word(*numeral) : std::nullopt;
        if (!key || !word)
            return std::nullopt;
        text = std::string(*key) + " " + std::string(*word);
    }
    skip_preserve_order(cursor);
    if (!at_end(cursor))
        return std::nullopt;
    // Words may be held together by no-break spaces inside a field; the spoken text gets plain
    // ones.
    return nbsp_to_space(text);
}

Text time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    FieldCursor range = cursor;
    // A range holds two nested times, each spoken by this same function and joined with "થી". If
    // either fails, the whole range does.
    if (const FieldList* start = next_nested_field(range, "start")) {
        const FieldList* end = next_nested_field(range, "end");
        if (end == nullptr || !skip_preserve_order(range) || !at_end(range))
            return std::nullopt;
        const Text from = time(*start);
        const Text to = time(*end);
        if (!from || !to)
            return std::nullopt;
        return *from + " થી " + *to;
    }
    bool has_period = false, has_minutes = false, has_seconds = false, has_zone = false;
    // The order period, hours, minutes, seconds, zone is the one gu_time_readings writes; changing
    // one side means changing the other.
    const Text period = optional_field(cursor, "period", has_period);
    const auto hours = next_string_field(cursor, "hours");
    if (!period || !hours)
        return std::nullopt;
    const Text minutes = optional_field(cursor, "minutes", has_minutes);
    const Text seconds = optional_field(cursor, "seconds", has_seconds);
    const Text zone = optional_field(cursor, "zone", has_zone);
    // Seconds without minutes are refused, as the phrase below has no place for them.
    if (!minutes || !seconds || !zone || !at_end(cursor) || (has_seconds && !has_minutes))
        return std::nullopt;
    std::string out = has_period ? *period + " " : std::string();
    out += *hours;
    // With hours H and minutes M the result is "H વાગીને M મિનિટ"; a full hour is "H વાગ્યે".
    out += has_minutes ? " વાગીને " + *minutes + " મિનિટ" : std::string(" વાગ્યે");
    if (has_seconds)
        out += " " + *seconds + " સેકન્ડ";
    if (has_zone)
        out += " " + *zone;
    return out;
}

Text date(const FieldList& fields)
{
    FieldCursor era_first{&fields};
    // Era before year is a form of its own. If other fields follow, this attempt is dropped and
    // the general order below starts afresh.
    if (const auto era = next_string_field(era_first, "era")) {
        const auto year = next_string_field(era_first, "year");
        if (year && skip_preserve_order(era_first) && at_end(era_first))
            return std::string(*era) + " " + std::string(*year);
    }
    FieldCursor cursor{&fields};
    std::array<bool, 4> present{};
    std::array<Text, 4> parts;
    constexpr std::array<std::string_view, 4> keys{"day", "month", "year", "era"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        parts[i] = optional_field(cursor, keys[i], present[i]);
        if (!parts[i])
            return std::nullopt;
    }
    const bool day = present[0], month = present[1], year = present[2], era = present[3];
    // Without a day there must be a year; with a day there must be a month, and an era then needs
    // a year. So "month year" and "day month" pass, while "day year", a lone month and "day month
    // era" fail.
    if (!at_end(cursor) || !((!day && year) || (day && month && (year || !era))))
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (present[i])
            out += (out.empty() ? "" : " ") + *parts[i];
    return out;
}

Text telephone(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    bool has_country = false, has_extension = false;
    const Text country = optional_field(cursor, "country_code", has_country);
    const auto number = next_string_field(cursor, "number_part");
    // The extension is read only after the earlier fields succeeded, so one test of it below
    // covers all three.
    const Text extension = country && number ? optional_field(cursor, "extension", has_extension) : std::nullopt;
    if (!extension || !at_end(cursor))
        return std::nullopt;
    // The telephone reader writes a space after the digits even when no context follows, so the
    // end of the number is trimmed.
    const std::string_view digits = trim_trailing_spaces(*number);
    return (has_country ? *country + " " : std::string()) + std::string(digits) +
           (has_extension ? " " + *extension : std::string());
}

Text ordinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto integer = next_string_field(cursor, "integer");
    // The value is already spoken words, so an empty one is the case left to refuse.
    if (!integer || integer->empty() || !at_end(cursor))
        return std::nullopt;
    return std::string(*integer);
}

} // namespace

// Turns one token into spoken text. The token holds exactly one top-level field: a plain name is
// spoken directly, and other keys are matched against the class table, whose functions return
// nothing when the fields do not fit their form.
std::optional<std::string> gu_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields[0];
    if (field.key == "name") {
        // A plain space is refused inside a name; several words must be joined by no-break spaces,
        // as gu_no_break_spaces does.
        if (field.kind != TokenField::Kind::text || field.value.empty() || field.value.find(' ') != std::string::npos)
            return std::nullopt;
        return nbsp_to_space(field.value);
    }
    using Verbalizer = Text (*)(const FieldList&);
    // Built once and kept. The array size is written out, so a new class needs both an entry and a
    // larger count.
    static const std::array<TokenClass<Verbalizer>, 11> verbalizers{{
        {"date", date},
        {"time", time},
        {"money", money},
        {"roman", roman},
        {"decimal", decimal},
        {"measure", measure},
        {"ordinal", ordinal},
        {"cardinal", cardinal},
        {"fraction", fraction},
        {"telephone", telephone},
        {"electronic", gu_verbalize_electronic},
    }};
    return verbalize_token_class(fields, verbalizers);
}

} // namespace tavro::normaliser::gu
