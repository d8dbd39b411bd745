/*
 * Turns the tagged fields of one token into Bengali speech, given as a string, or as nullopt when
 * the fields do not fit. bn_verbalize_token is the way in: it picks a function by the key of the
 * token's single field, and the measure function in turn hands its nested number to the decimal or
 * cardinal one. The functions for single classes mostly walk a FieldCursor forward through the
 * list, so the order in which they ask for keys is the field order they accept. A field left over
 * at the end makes the whole token fail rather than be spoken in part.
 */
#include "lang/bn/verbalizers.h"

#include "lang/bn/electronic.h"
#include "lang/bn/roman.h"
#include "lang/bn/tables.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "tag/fields.h"

#include <algorithm>

namespace tavro::normaliser::bn {
namespace {

// Looks at the next key without moving the cursor, so a caller can choose a branch before it
// reads. The end test has to come first, since the index is past the list there.
bool next_key_is(const FieldCursor& cursor, std::string_view key)
{
    return !at_end(cursor) && (*cursor.fields)[cursor.index].key == key;
}

// The words before a signed number, each ending in a space.
std::optional<std::string> sign_prefix(FieldCursor& cursor)
{
    // No sign is not a failure: it gives an empty string that callers can append to, while nullopt
    // is kept for a negative field that cannot be read.
    if (!next_key_is(cursor, field_key::negative))
        return std::string();
    const auto value = next_string_field(cursor, field_key::negative);
    if (!value)
        return std::nullopt;
    if (*value == "pm")
        return std::string("যোগ বা বিয়োগ ");
    if (*value == "approx")
        return std::string("প্রায় ");
    if (*value == "true")
        return std::string("ঋণ ");
    // Any other value is itself spoken as the sign, with the space the callers count on.
    return std::string(*value) + " ";
}

// An optional string field: false when the key is there but the field is
// not a string.
bool optional_field(FieldCursor& cursor, std::string_view key, std::optional<std::string_view>& value)
{
    // A missing key is a success that leaves value empty and the cursor where it was, so callers
    // tell presence by testing value afterwards.
    if (!next_key_is(cursor, key))
        return true;
    value = next_string_field(cursor, key);
    return value.has_value();
}

} // namespace

// Sign and integer, with nothing after them: negative "true" and integer "পাঁচ" give "ঋণ পাঁচ".
std::optional<std::string> bn_verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto text = sign_prefix(cursor);
    const auto integer = next_string_field(cursor, field_key::integer);
    // Both reads are made before either is checked; text and integer may be dereferenced only
    // below this test.
    if (!text || !integer || !at_end(cursor))
        return std::nullopt;
    return *text + std::string(*integer);
}

// Needs an integer part and at least one of fraction and quantity. Integer "দুই" with fraction
// "পাঁচ" gives "দুই দশমিক পাঁচ", and a quantity "লাখ" would follow that after a space.
std::optional<std::string> bn_verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto text = sign_prefix(cursor);
    const auto integer = next_string_field(cursor, "integer_part");
    std::optional<std::string_view> fraction;
    std::optional<std::string_view> quantity;
    // The calls run from left to right and each moves the cursor, so their order here is part of
    // the format. With quantity ahead of fractional_part, the fraction is still unread when at_end
    // is asked, and the token fails.
    if (!text || !integer || !optional_field(cursor, "fractional_part", fraction) ||
        !optional_field(cursor, "quantity", quantity) || !at_end(cursor) || (!fraction && !quantity))
        return std::nullopt;
    *text += *integer;
    if (fraction)
        (*text += " দশমিক ") += *fraction;
    if (quantity)
        (*text += ' ') += *quantity;
    return text;
}

// Accepts three shapes after the sign: a whole number with a fraction, a fraction alone, or ready
// words in morphosyntactic_features. Integer "দুই", numerator "এক" and denominator "তিন" give "দুই
// পূর্ণ তিন ভাগের এক".
std::optional<std::string> bn_verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto text = sign_prefix(cursor);
    if (!text)
        return std::nullopt;
    if (next_key_is(cursor, "integer_part")) {
        const auto integer = next_string_field(cursor, "integer_part");
        if (!integer)
            return std::nullopt;
        (*text += *integer) += " পূর্ণ ";
    } else if (next_key_is(cursor, "morphosyntactic_features")) {
        // Ready words stand in place of numerator and denominator, so they must be the last field;
        // after an integer part they are not accepted at all.
        const auto words = next_string_field(cursor, "morphosyntactic_features");
        if (!words || !at_end(cursor))
            return std::nullopt;
        return *text + std::string(*words);
    }
    // The denominator is spoken first, whichever order the fields have.
    std::optional<std::string_view> numerator;
    std::optional<std::string_view> denominator;
    // Peeking at the key decides which of the two is read first, as the cursor cannot go back
    // after a read.
    if (next_key_is(cursor, "numerator")) {
        numerator = next_string_field(cursor, "numerator");
        denominator = next_string_field(cursor, "denominator");
    } else {
        denominator = next_string_field(cursor, "denominator");
        numerator = next_string_field(cursor, "numerator");
    }
    if (!numerator || !denominator || !at_end(cursor))
        return std::nullopt;
    return *text + std::string(*denominator) + " ভাগের " + std::string(*numerator);
}

// Takes either a fixed phrase with an optional zone, or suffix, hours, minutes, seconds and zone
// in that order, where hours alone is required. Suffix "সকাল", hours "নয়" and minutes "ত্রিশ"
// give "সকাল নয়টা ত্রিশ মিনিট".
std::optional<std::string> bn_verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    std::optional<std::string_view> zone;
    if (next_key_is(cursor, "morphosyntactic_features")) {
        const auto words = next_string_field(cursor, "morphosyntactic_features");
        if (!words || !optional_field(cursor, "zone", zone) || !at_end(cursor))
            return std::nullopt;
        std::string text(*words);
        if (zone)
            (text += ' ') += *zone;
        return text;
    }
    std::optional<std::string_view> suffix;
    if (!optional_field(cursor, "suffix", suffix))
        return std::nullopt;
    const auto hours = next_string_field(cursor, "hours");
    std::optional<std::string_view> minutes;
    std::optional<std::string_view> seconds;
    if (!hours || !optional_field(cursor, "minutes", minutes) || !optional_field(cursor, "seconds", seconds))
        return std::nullopt;
    // The outcome has separate values for an error and for a field that is present, so a zone that
    // cannot be read rejects the time instead of being dropped from it.
    const OptionalFieldValue zone_field = next_optional_string_field(cursor, "zone");
    if (zone_field.outcome == OptionalField::error || !at_end(cursor))
        return std::nullopt;
    // The part of the day comes before the hour.
    std::string text;
    if (suffix)
        (text += *suffix) += ' ';
    (text += *hours) += "টা";
    // The space between minutes and seconds is written here when seconds follow, and by the
    // seconds step when there are no minutes. The two conditions must stay matched, or the space
    // is doubled or lost.
    if (minutes)
        ((text += ' ') += *minutes) += seconds ? " মিনিট " : " মিনিট";
    if (seconds)
        ((text += minutes ? "" : " ") += *seconds) += " সেকেন্ড";
    if (zone_field.outcome == OptionalField::present)
        (text += ' ') += zone_field.value;
    return text;
}

// The major currency comes first among the fields but is spoken after its amount, so everything is
// read before any text is built. The words of per_unit go last, whatever form the amount takes.
std::optional<std::string> bn_verbalize_money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto text = sign_prefix(cursor);
    const auto major = next_string_field(cursor, "currency_maj");
    const auto integer = next_string_field(cursor, "integer_part");
    std::optional<std::string_view> fraction;
    std::optional<std::string_view> minor;
    std::optional<std::string_view> per_unit;
    if (!text || !major || !integer || !optional_field(cursor, "fractional_part", fraction) ||
        !optional_field(cursor, "currency_min", minor) || !optional_field(cursor, "morphosyntactic_features", per_unit) ||
        !at_end(cursor))
        return std::nullopt;
    std::string body;
    // Pieces are joined in body rather than in text, because text may already hold a sign ending
    // in a space; testing text for emptiness would then add a second one.
    const auto add = [&body](std::string_view piece) {
        if (!body.empty())
            body += ' ';
        body += piece;
    };
    if (!fraction) {
        // A minor unit needs a fraction to count, so without one the fields contradict each other.
        if (minor)
            return std::nullopt;
        add(*integer);
        add(*major);
    } else if (!minor) {
        // Without a minor unit the amount is read as a decimal with the currency at the end:
        // "দুই", "পাঁচ" and "ডলার" give "দুই দশমিক পাঁচ ডলার".
        add(*integer);
        add("দশমিক");
        add(*fraction);
        add(*major);
    } else {
        // Less than one: only the minor amount is said.
        if (*integer != "শূন্য") {
            // "পাঁচ" "টাকা" and "দশ" "পয়সা" give "পাঁচ টাকা দশ পয়সা", while an integer of
            // "শূন্য" leaves "দশ পয়সা". The test compares the spoken word, so it depends on zero
            // being spelled exactly this way in the field.
            add(*integer);
            add(*major);
        }
        add(*fraction);
        add(*minor);
    }
    *text += body;
    if (per_unit)
        (*text += ' ') += *per_unit;
    return text;
}

// Exactly two fields: a nested decimal or cardinal, then its units. The number goes through the
// same function as a token of its own, so it may carry a sign.
std::optional<std::string> bn_verbalize_measure(const FieldList& fields)
{
    if (fields.size() != 2 || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    // Stays empty both for another nested key and when the number itself does not verbalise; the
    // one check below catches both.
    std::optional<std::string> number;
    if (fields[0].key == "decimal")
        number = bn_verbalize_decimal(fields[0].children);
    else if (fields[0].key == "cardinal")
        number = bn_verbalize_cardinal(fields[0].children);
    // Starts at index 1 because the nested number has been handled without the cursor.
    FieldCursor cursor{&fields, 1};
    const auto units = next_string_field(cursor, "units");
    if (!number || !units)
        return std::nullopt;
    return *number + " " + std::string(*units);
}

// One field is a path, a domain or a fragment_id on its own; two fields are a protocol or a
// username, each followed by a domain. The fixed sizes and the reads of each field stand in for a
// final at_end check.
std::optional<std::string> bn_verbalize_electronic(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    if (fields.size() == 1) {
        const std::string_view key = fields[0].key;
        if (key != "path" && key != field_key::domain && key != "fragment_id")
            return std::nullopt;
        const auto value = next_string_field(cursor, key);
        if (!value)
            return std::nullopt;
        return bn_spell_electronic(*value, key == "fragment_id");
    }
    if (fields.size() != 2)
        return std::nullopt;
    if (fields[0].key == field_key::protocol) {
        const auto protocol = next_string_field(cursor, field_key::protocol);
        const auto domain = next_string_field(cursor, field_key::domain);
        if (!protocol || !domain)
            return std::nullopt;
        // A protocol is spoken from the table and is not spelled out when the table lacks it, so
        // an unknown one rejects the address even if its domain can be spelled.
        const auto spoken = bn_protocol_words().find(std::string(*protocol));
        const auto address = bn_spell_electronic(*domain, false);
        if (spoken == bn_protocol_words().end() || !address)
            return std::nullopt;
        return spoken->second + " " + *address;
    }
    const auto user = next_string_field(cursor, field_key::username);
    const auto domain = next_string_field(cursor, field_key::domain);
    if (!user || !domain)
        return std::nullopt;
    const auto user_words = bn_spell_electronic(*user, false);
    const auto domain_words = bn_spell_electronic(*domain, false);
    if (!user_words || !domain_words)
        return std::nullopt;
    return *user_words + " অ্যাট " + *domain_words;
}

// Accepts the key word before the numeral or after it, and speaks them in the order found. Fields
// that skip_preserve_order passes over are allowed at the start and at the end.
std::optional<std::string> bn_verbalize_roman(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    skip_preserve_order(cursor);
    // Moves the shared cursor, so it must come after the last field has been read; the conditions
    // below call it last for that reason.
    const auto finish = [&cursor] {
        skip_preserve_order(cursor);
        return at_end(cursor);
    };
    if (next_key_is(cursor, "key_cardinal")) {
        const auto word = next_string_field(cursor, "key_cardinal");
        const auto numeral = next_string_field(cursor, field_key::integer);
        if (!word || !numeral || !finish())
            return std::nullopt;
        const auto words = bn_roman_lookup(*numeral);
        if (!words)
            return std::nullopt;
        return std::string(*word) + " " + std::string(*words);
    }
    const auto numeral = next_string_field(cursor, field_key::integer);
    if (!numeral)
        return std::nullopt;
    // Searches the whole list instead of the next field, so once a default_ordinal stands
    // anywhere, the branch below insists on reading it.
    const bool has_ordinal = std::any_of(fields.begin(), fields.end(),
                                         [](const TokenField& field) { return field.key == "default_ordinal"; });
    std::string text;
    if (has_ordinal) {
        // The ordinal's own words replace those of the numeral, which has been read past and is
        // not looked up on this path.
        const auto ordinal = next_string_field(cursor, "default_ordinal");
        if (!ordinal)
            return std::nullopt;
        text = *ordinal;
    } else {
        const auto words = bn_roman_lookup(*numeral);
        if (!words)
            return std::nullopt;
        text = *words;
    }
    std::optional<std::string_view> word;
    if (!optional_field(cursor, "key_cardinal", word) || !finish())
        return std::nullopt;
    if (word)
        (text += ' ') += *word;
    return text;
}

// A date holding only an era is that era; otherwise day, month, year and era
// in this order, those present, joined by spaces.
std::optional<std::string> bn_verbalize_date(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    skip_preserve_order(cursor);
    if (next_key_is(cursor, "era")) {
        const auto era = next_string_field(cursor, "era");
        if (!era)
            return std::nullopt;
        // Lets an era followed by nothing but preserve_order still count as an era on its own.
        skip_preserve_order(cursor);
        if (at_end(cursor))
            return std::string(*era);
    }
    std::string text;
    // Each key gets one turn, which fixes the field order. With month before day, day is passed
    // over as absent, month is read, and the day left behind fails the at_end test below.
    for (std::string_view key : {field_key::day, field_key::month, field_key::year, std::string_view("era")}) {
        std::optional<std::string_view> value;
        if (!optional_field(cursor, key, value))
            return std::nullopt;
        if (!value)
            continue;
        if (!text.empty())
            text += ' ';
        text += *value;
    }
    skip_preserve_order(cursor);
    // Empty text means that no part of a date was found, as with an empty list, and that is a
    // failure rather than silence.
    if (!at_end(cursor) || text.empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> bn_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields.front();
    // Plain words are dealt with before the table, which has no row for them.
    if (field.key == field_key::name)
        return verbalize_plain_word(fields);
    using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
    // All rows share one function signature, so a new token class needs a function taking the
    // field list and a row here.
    static constexpr TokenClass<ListVerbalizer> token_classes[] = {
        {"cardinal", bn_verbalize_cardinal},
        {"decimal", bn_verbalize_decimal},
        {"fraction", bn_verbalize_fraction},
        {"money", bn_verbalize_money},
        {"time", bn_verbalize_time},
        {"ordinal", integer_field},
        {"measure", bn_verbalize_measure},
        {"telephone", verbalize_telephone},
        {"electronic", bn_verbalize_electronic},
        {"roman", bn_verbalize_roman},
        {field_key::date, bn_verbalize_date},
    };
    return verbalize_token_class(fields, token_classes);
}

} // namespace tavro::normaliser::bn
