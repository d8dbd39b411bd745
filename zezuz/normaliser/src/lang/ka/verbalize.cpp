/*
 * Turns the fields of one token into the Georgian words to be spoken. ka_verbalize_token first
 * tries the token as a plain word, then picks a function by class name from class_verbalizers.
 * Each of these reads the fields through a cursor in one fixed order, so the order of the read
 * calls is part of the format and must match how tokens are written. A missing required field or
 * an unexpected leftover gives nullopt instead of partial words. Values are already words here;
 * the functions join them and add linking words.
 */
#include "lang/ka/verbalize.h"

#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/ka/electronic.h"

#include <string_view>

namespace tavro::normaliser::ka {
namespace {

// The spaces are part of these words, so callers add none around them. minus_word has only a
// trailing one because it opens the text, and seconds_word only a leading one because it follows a
// value.
constexpr std::string_view minus_word = "მინუს ";
constexpr std::string_view decimal_word = " მთელი ";
constexpr std::string_view and_word = " და ";
constexpr std::string_view seconds_word = " წამი";
constexpr std::string_view of_year = " წლის ";

using Verbalizer = std::optional<std::string> (*)(FieldCursor&);

// Serves both the cardinal class and the amount nested in a measure.
std::optional<std::string> cardinal(FieldCursor& cursor) { return signed_integer(cursor, minus_word); }

std::optional<std::string> decimal(FieldCursor& cursor)
{
    auto out = minus_prefix(cursor, minus_word);
    const auto integer = next_string_field(cursor, "integer_part");
    bool failed = false;
    const auto fraction = next_optional_field(cursor, "fractional_part", failed);
    const auto quantity = next_optional_field(cursor, "quantity", failed);
    // All reads come first and are judged together here, so nothing is dereferenced before it is
    // known to be present.
    if (!out || !integer || failed || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    *out += *integer;
    // An integer_part "ორი" with a fractional_part "ხუთი მეათედი" gives "ორი მთელი ხუთი მეათედი".
    if (fraction) {
        *out += decimal_word;
        *out += *fraction;
    }
    if (quantity) {
        *out += ' ';
        *out += *quantity;
    }
    return out;
}

std::optional<std::string> fraction(FieldCursor& cursor)
{
    auto out = minus_prefix(cursor, minus_word);
    bool failed = false;
    const auto integer = next_optional_field(cursor, "integer_part", failed);
    const auto numerator = next_string_field(cursor, "numerator");
    const auto denominator = next_string_field(cursor, "denominator");
    if (!out || failed || !numerator || !denominator || !at_end(cursor))
        return std::nullopt;
    // Joins the whole number with the same word as a decimal: "ერთი", "ერთი" and "მეორედი" give
    // "ერთი მთელი ერთი მეორედი". Without a whole number the numerator directly follows the sign.
    if (integer) {
        *out += *integer;
        *out += decimal_word;
    }
    *out += *numerator;
    *out += ' ';
    *out += *denominator;
    return out;
}

std::optional<std::string> measure(FieldCursor& cursor)
{
    std::optional<std::string> amount;
    // The nested fields get a cursor of their own, so the end check inside cardinal or decimal
    // covers just the inner list, and the outer cursor goes on to units. If neither class is
    // found, amount stays empty and the token is refused below.
    if (const FieldList* fields = next_nested_field(cursor, "cardinal")) {
        FieldCursor inner{fields};
        amount = cardinal(inner);
    } else if (const FieldList* decimal_fields = next_nested_field(cursor, "decimal")) {
        FieldCursor inner{decimal_fields};
        amount = decimal(inner);
    }
    const auto units = next_string_field(cursor, "units");
    if (!amount || !units || !at_end(cursor))
        return std::nullopt;
    *amount += ' ';
    *amount += *units;
    return amount;
}

// Only hours are required. Hours "ხუთი", minutes "ათი" and seconds "ოცი" give "ხუთი და ათი და ოცი
// წამი"; the unit word is added for seconds alone.
std::optional<std::string> time(FieldCursor& cursor)
{
    bool failed = false;
    const auto period = next_optional_field(cursor, "period", failed);
    const auto hours = next_string_field(cursor, "hours");
    const auto minutes = next_optional_field(cursor, "minutes", failed);
    const auto seconds = next_optional_field(cursor, "seconds", failed);
    const auto zone = next_optional_field(cursor, "zone", failed);
    if (failed || !hours || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    std::string out;
    if (period) {
        out += *period;
        out += ' ';
    }
    out += *hours;
    if (minutes) {
        out += and_word;
        out += *minutes;
    }
    if (seconds) {
        out += and_word;
        out += *seconds;
        out += seconds_word;
    }
    if (zone) {
        out += ' ';
        out += *zone;
    }
    return out;
}

// Accepts three shapes: year, day and month; a year with or without an era; day and month. The
// year is read first, which is also its place in the spoken form.
std::optional<std::string> date(FieldCursor& cursor)
{
    bool failed = false;
    const auto year = next_optional_field(cursor, "year", failed);
    const auto day = next_optional_field(cursor, "day", failed);
    const auto month = next_optional_field(cursor, "month", failed);
    const auto era = next_optional_field(cursor, "era", failed);
    if (failed || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    // Year "ორი ათასი", day "ხუთი" and month "მაისი" give "ორი ათასი წლის ხუთი მაისი".
    if (year && day && month && !era)
        return std::string(*year) + std::string(of_year) + std::string(*day) + " " + std::string(*month);
    if (year && !day && !month)
        return era ? std::string(*year) + " " + std::string(*era) : std::string(*year);
    if (!year && day && month && !era)
        return std::string(*day) + " " + std::string(*month);
    // Reached by the other mixtures, such as a year and month without a day, or an era beside a
    // day and month.
    return std::nullopt;
}

std::optional<std::string> telephone(FieldCursor& cursor)
{
    bool failed = false;
    const auto country = next_optional_field(cursor, "country_code", failed);
    const auto number = next_string_field(cursor, "number_part");
    if (failed || !number || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    // The comma separates the country code from the number in the spoken text.
    return country ? std::string(*country) + ", " + std::string(*number) : std::string(*number);
}

// The key of the next field, or "" at the end.
std::string_view next_key(const FieldCursor& cursor) { return at_end(cursor) ? std::string_view() : std::string_view(cursor.fields->at(cursor.index).key); }

// Looks at the key before reading, so on a mismatch the cursor has not moved and money can try
// another field in the same place.
std::optional<std::string_view> currency_field(FieldCursor& cursor)
{
    const std::string_view key = next_key(cursor);
    if (key != "currency" && key != "currency_maj")
        return std::nullopt;
    return next_string_field(cursor, key);
}

// The place of fractional_part decides its meaning: before the currency it is a decimal fraction,
// after it an amount in the minor currency. An integer may instead be followed by a quantity and a
// currency, and a token without an integer must hold a minor amount alone.
std::optional<std::string> money(FieldCursor& cursor)
{
    auto out = minus_prefix(cursor, minus_word);
    if (!out)
        return std::nullopt;
    // Checked only at the end; words appended before that are dropped together with out.
    bool failed = false;
    const auto append = [&out](std::string_view separator, std::string_view value) {
        *out += separator;
        *out += value;
    };
    if (const auto integer = next_optional_field(cursor, "integer_part", failed)) {
        *out += *integer;
        if (next_key(cursor) == "fractional_part") {
            append(decimal_word, *next_string_field(cursor, "fractional_part"));
            if (const auto quantity = next_optional_field(cursor, "quantity", failed))
                append(" ", *quantity);
            const auto currency = currency_field(cursor);
            if (!currency)
                return std::nullopt;
            append(" ", *currency);
        } else if (const auto currency = currency_field(cursor)) {
            append(" ", *currency);
            // Minor units count only with their own currency name, so cents without currency_min
            // refuse the token.
            if (const auto cents = next_optional_field(cursor, "fractional_part", failed)) {
                const auto minor = next_string_field(cursor, "currency_min");
                if (!minor)
                    return std::nullopt;
                append(and_word, *cents);
                append(" ", *minor);
            }
        } else {
            const auto quantity = next_string_field(cursor, "quantity");
            // The currency is read only if a quantity was found, which keeps the reads in field
            // order.
            const auto word = quantity ? currency_field(cursor) : std::nullopt;
            if (!word)
                return std::nullopt;
            append(" ", *quantity);
            append(" ", *word);
        }
    } else {
        const auto cents = next_string_field(cursor, "fractional_part");
        const auto minor = cents ? next_string_field(cursor, "currency_min") : std::nullopt;
        if (!minor)
            return std::nullopt;
        // Needs no separator, since a sign in front already ends with a space.
        append("", *cents);
        append(" ", *minor);
    }
    // Appended last, after the currency, whichever shape the amount had.
    if (const auto rate = next_optional_field(cursor, "morphosyntactic_features", failed))
        append(" ", *rate);
    if (failed || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    return out;
}

std::optional<std::string> electronic(FieldCursor& cursor)
{
    bool failed = false;
    const auto username = next_optional_field(cursor, "username", failed);
    // Looked for only when there is no username, so the text begins with one or the other, never
    // both.
    const auto protocol = username ? std::nullopt : next_optional_field(cursor, "protocol", failed);
    const auto domain = next_string_field(cursor, "domain");
    if (failed || !domain || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    std::string out;
    if (username)
        out = ka_read_out_address(*username) + " ეთ ";
    else if (protocol)
        out = ka_read_out_address(*protocol) + " ";
    return out + ka_read_out_address(*domain);
}

// The names must equal the class names in the tokens; a new class needs a row here to be reached
// through this table.
constexpr TokenClass<Verbalizer> class_verbalizers[] = {
    {"cardinal", cardinal}, {"ordinal", ordinal_integer}, {"decimal", decimal}, {"fraction", fraction},
    {"measure", measure},   {"time", time},       {"date", date},       {"telephone", telephone},
    {"money", money},       {"electronic", electronic},
};

} // namespace

std::optional<std::string> ka_verbalize_token(const FieldList& fields)
{
    if (auto plain = verbalize_plain_word(fields))
        return plain;
    return verbalize_token_class(fields, class_verbalizers);
}

} // namespace tavro::normaliser::ka
