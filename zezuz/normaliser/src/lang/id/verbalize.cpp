/*
 * Turns tagged tokens into spoken Indonesian. id_verbalize_sentence offers short cuts for common
 * tokens and passes id_verbalize_token along for the rest, which picks a routine by token class.
 * The class routines move one FieldCursor forward through the fields in a fixed order, and a
 * required field that is missing, a value that is unusable or a field left over makes the result
 * none instead of partial words. A measure calls back into the number classes for its nested
 * amount, which gets a cursor of its own.
 */
#include "lang/id/verbalize.h"

#include "lang/common/direct_first_sentence.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/id/electronic.h"
#include "tag/fields.h"

#include <array>

namespace tavro::normaliser::id {
namespace {

// A usable value: quoted, holding no double quote.
std::optional<std::string_view> usable(const TokenField& field)
{
    // An empty value passes here; non_empty is the stricter test. The returned view points into
    // the field, so the field must outlive it.
    const bool quoted = field.kind == TokenField::Kind::text || field.kind == TokenField::Kind::empty;
    if (!quoted || field.value.find('"') != std::string::npos)
        return std::nullopt;
    return std::string_view(field.value);
}

// The bound is tested first, so this may be asked at the end of the list. It does not move the
// cursor.
bool at(const FieldCursor& cursor, std::string_view key)
{
    return cursor.index < cursor.fields->size() && (*cursor.fields)[cursor.index].key == key;
}

// The next field when it has this key and a usable value; failure when it
// has the key and no usable value; absent otherwise.
OptionalFieldValue next_keyed(FieldCursor& cursor, std::string_view key)
{
    if (!at(cursor, key))
        return {OptionalField::absent, {}};
    const auto value = usable((*cursor.fields)[cursor.index]);
    if (!value)
        return {OptionalField::error, {}};
    // The cursor moves only on success, so after "absent" the caller can ask for another key at
    // the same place.
    ++cursor.index;
    return {OptionalField::present, *value};
}

// "true" becomes "negatif"; any other marker is itself the word to say.
std::string_view sign_word(std::string_view marker)
{
    if (marker == "true")
        return "negatif";
    return marker;
}

struct FractionWords {
    std::string_view numerator;
    std::string_view denominator;
    std::string_view words;
};
// Fractions with a numerator of one that have a single word. Both parts must match exactly; other
// pairs are put together in append_fraction.
constexpr std::array<FractionWords, 6> named_fractions{{{"satu", "dua", "setengah"},
                                                        {"satu", "tiga", "sepertiga"},
                                                        {"satu", "empat", "seperempat"},
                                                        {"satu", "seribu", "seperseribu"},
                                                        {"satu", "sepuluh", "sepersepuluh"},
                                                        {"satu", "seratus", "seperseratus"}}};

// Looks for a single word first, so "satu" over "dua" gives "setengah" and not "satu per dua".
void append_fraction(std::string& out, std::string_view n, std::string_view d)
{
    for (const FractionWords& named : named_fractions)
        if (named.numerator == n && named.denominator == d) {
            out += named.words;
            return;
        }
    out += n;
    // These two denominators are written together with "per", the others apart: "dua pertiga" and
    // "tiga perempat", but "dua per lima".
    if (d == "tiga" || d == "empat")
        out.append(" per").append(d);
    else
        out.append(" per ").append(d);
}

// "dua" gives "kedua"; only "satu" has a word of its own. A field after the integer makes the
// result none.
std::optional<std::string> ordinal_words(FieldCursor& cursor)
{
    const auto integer = next_string_field(cursor, "integer");
    if (!integer || !at_end(cursor))
        return std::nullopt;
    if (*integer == "satu")
        return std::string("pertama");
    return "ke" + std::string(*integer);
}

// out arrives empty or holding the sign word and its space, and the number is appended to it.
std::optional<std::string> decimal_words(FieldCursor& cursor, std::string out)
{
    const auto integer = next_string_field(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    out += *integer;
    // The two notations exclude each other: fractional_part is said with "koma", point_part with
    // "titik". The integer "dua", the fraction "lima" and the quantity "juta" give "dua koma lima
    // juta".
    if (at(cursor, "fractional_part")) {
        const auto fraction = next_keyed(cursor, "fractional_part");
        if (fraction.outcome != OptionalField::present)
            return std::nullopt;
        out.append(" koma ").append(fraction.value);
    } else {
        const auto point = next_optional_string_field(cursor, "point_part");
        if (point.outcome == OptionalField::error)
            return std::nullopt;
        if (point.outcome == OptionalField::present)
            out.append(" titik ").append(point.value);
    }
    const auto quantity = next_keyed(cursor, "quantity");
    if (quantity.outcome == OptionalField::error)
        return std::nullopt;
    if (quantity.outcome == OptionalField::present)
        out.append(" ").append(quantity.value);
    // The flag adds no words, but it has to be passed over before id_verbalize_number_class tests
    // for the end of the fields.
    skip_preserve_order(cursor);
    return out;
}

// The whole part is optional, while numerator and denominator are required.
std::optional<std::string> fraction_words(FieldCursor& cursor, std::string out)
{
    const auto integer = next_keyed(cursor, "integer_part");
    if (integer.outcome == OptionalField::error)
        return std::nullopt;
    if (integer.outcome == OptionalField::present)
        out += integer.value;
    // A sign prefix already ends in a space, so one is added only after a whole part: "dua" and
    // then "setengah" give "dua setengah", and "negatif " stays as it is.
    if (!out.empty() && out.back() != ' ')
        out += ' ';
    const auto numerator = next_keyed(cursor, "numerator");
    if (numerator.outcome != OptionalField::present)
        return std::nullopt;
    const auto denominator = next_string_field(cursor, "denominator");
    if (!denominator)
        return std::nullopt;
    append_fraction(out, numerator.value, *denominator);
    skip_preserve_order(cursor);
    return out;
}

std::optional<std::string> measure_words(FieldCursor& cursor)
{
    const FieldList* number = nullptr;
    std::string_view number_class;
    // Takes the first of the three keys that stands at the cursor. With none there, number stays
    // null and the measure is refused.
    for (std::string_view candidate : {"decimal", "cardinal", "fraction"})
        if (at(cursor, candidate)) {
            number = next_nested_field(cursor, candidate);
            number_class = candidate;
            break;
        }
    if (number == nullptr)
        return std::nullopt;
    // The nested amount must use up its own fields, and it gets signs, decimals and fractions
    // exactly as a bare number does.
    const auto words = id_verbalize_number_class(number_class, *number);
    const auto units = next_string_field(cursor, "units");
    if (!words || !units)
        return std::nullopt;
    skip_preserve_order(cursor);
    return *words + " " + std::string(*units);
}

std::optional<std::string> time_words(FieldCursor& cursor)
{
    // Fields are taken in the one order prefix, hours, minutes, seconds, zone, and only the hours
    // are required. One that stands out of turn stays unread and fails the end test in
    // id_verbalize_token.
    const auto prefix = next_optional_string_field(cursor, "prefix");
    const auto hours = next_string_field(cursor, "hours");
    if (prefix.outcome == OptionalField::error || !hours)
        return std::nullopt;
    const auto minutes = next_optional_string_field(cursor, "minutes");
    const auto seconds = next_optional_string_field(cursor, "seconds");
    const auto zone = next_optional_string_field(cursor, "zone");
    // Each of the three may be absent, but an unusable value refuses the whole time.
    for (const OptionalFieldValue* field : {&minutes, &seconds, &zone})
        if (field->outcome == OptionalField::error)
            return std::nullopt;
    skip_preserve_order(cursor);
    // Without a prefix the time opens with "pukul": hours "tujuh" and minutes "lima" give "pukul
    // tujuh lewat lima menit".
    std::string out(prefix.outcome == OptionalField::present ? prefix.value : std::string_view("pukul"));
    out.append(" ").append(*hours);
    if (minutes.outcome == OptionalField::present)
        out.append(" lewat ").append(minutes.value).append(" menit");
    if (seconds.outcome == OptionalField::present)
        out.append(" ").append(seconds.value).append(" detik");
    if (zone.outcome == OptionalField::present)
        out.append(" ").append(zone.value);
    return out;
}

// Accepts two shapes: day and month with an optional year, or a year with an optional month. A day
// without a month gives none.
std::optional<std::string> date_words(FieldCursor& cursor)
{
    if (at(cursor, "day")) {
        const auto day = next_string_field(cursor, "day");
        const auto month = next_string_field(cursor, "month");
        if (!day || !month)
            return std::nullopt;
        const auto year = next_optional_string_field(cursor, "year");
        if (year.outcome == OptionalField::error)
            return std::nullopt;
        std::string out = std::string(*day) + " " + std::string(*month);
        if (year.outcome == OptionalField::present)
            out.append(" ").append(year.value);
        return out;
    }
    const auto month = next_optional_string_field(cursor, "month");
    const auto year = next_string_field(cursor, "year");
    if (month.outcome == OptionalField::error || !year)
        return std::nullopt;
    if (month.outcome == OptionalField::present)
        return std::string(month.value) + " " + std::string(*year);
    return std::string(*year);
}

// After an optional sign, the fields that follow decide between three shapes: a whole amount whose
// currency comes at once, a whole amount whose decimals or quantity come before the currency, and
// an amount in the minor unit alone.
std::optional<std::string> money_words(FieldCursor& cursor)
{
    std::string out;
    const auto negative = next_optional_string_field(cursor, "negative");
    const auto integer = next_optional_string_field(cursor, "integer_part");
    if (negative.outcome == OptionalField::error || integer.outcome == OptionalField::error)
        return std::nullopt;
    // The value is spoken as it stands; sign_word is not applied to money.
    if (negative.outcome == OptionalField::present)
        out.append(negative.value).append(" ");
    if (integer.outcome == OptionalField::present) {
        out += integer.value;
        if (at(cursor, "currency_maj")) {
            out.append(" ").append(*next_string_field(cursor, "currency_maj"));
            const auto fraction = next_optional_string_field(cursor, "fractional_part");
            if (fraction.outcome == OptionalField::error)
                return std::nullopt;
            // Once the currency has been said, a fraction counts minor units and needs their name:
            // "dua", "dolar", "lima" and "sen" give "dua dolar lima sen".
            if (fraction.outcome == OptionalField::present) {
                const auto minor = next_string_field(cursor, "currency_min");
                if (!minor)
                    return std::nullopt;
                out.append(" ").append(fraction.value).append(" ").append(*minor);
            }
        } else {
            // Here the fraction belongs to the number, so it is said with "koma" and the currency
            // waits until the end: "dua", "lima", "juta" and "rupiah" give "dua koma lima juta
            // rupiah".
            const auto fraction = next_optional_string_field(cursor, "fractional_part");
            const auto quantity = next_optional_string_field(cursor, "quantity");
            if (fraction.outcome == OptionalField::error || quantity.outcome == OptionalField::error)
                return std::nullopt;
            if (fraction.outcome == OptionalField::present)
                out.append(" koma ").append(fraction.value);
            if (quantity.outcome == OptionalField::present)
                out.append(" ").append(quantity.value);
            const auto major = next_string_field(cursor, "currency_maj");
            if (!major)
                return std::nullopt;
            out.append(" ").append(*major);
        }
    } else {
        // Without a whole amount both fields are required: "lima puluh" and "sen" give "lima puluh
        // sen".
        const auto fraction = next_string_field(cursor, "fractional_part");
        const auto minor = next_string_field(cursor, "currency_min");
        if (!fraction || !minor)
            return std::nullopt;
        out.append(*fraction).append(" ").append(*minor);
    }
    // Read last and spoken last, whichever of the three shapes came before.
    const auto features = next_optional_string_field(cursor, "morphosyntactic_features");
    if (features.outcome == OptionalField::error)
        return std::nullopt;
    if (features.outcome == OptionalField::present)
        out.append(" ").append(features.value);
    return out;
}

// A telephone number through the shared verbaliser, which takes no
// preserve_order flag.
std::optional<std::string> telephone_words(const FieldList& fields)
{
    // Works on a copy, since the caller's list is const. A flag is removed only when it is the
    // last field.
    FieldList without_flag = fields;
    if (!without_flag.empty() && without_flag.back().kind == TokenField::Kind::preserve_order)
        without_flag.pop_back();
    return verbalize_telephone(without_flag);
}

std::optional<std::string> electronic_words(FieldCursor& cursor)
{
    const auto protocol = next_optional_string_field(cursor, "protocol");
    const auto user = next_optional_string_field(cursor, "username");
    const auto domain = next_string_field(cursor, "domain");
    // The domain is required. A protocol and a user name exclude each other, so a token with both
    // gives none.
    if (protocol.outcome == OptionalField::error || user.outcome == OptionalField::error || !domain ||
        (protocol.outcome == OptionalField::present && user.outcome == OptionalField::present))
        return std::nullopt;
    skip_preserve_order(cursor);
    std::string out;
    if (protocol.outcome == OptionalField::present)
        out += id_spell_electronic(protocol.value, SpellMode::protocol) + " ";
    // "et" speaks the "@" between user name and domain. Each part is spelled in its own mode, so
    // the parts cannot be joined first and spelled together.
    if (user.outcome == OptionalField::present)
        out += id_spell_electronic(user.value, SpellMode::plain) + " et ";
    return out + id_spell_electronic(*domain, SpellMode::domain);
}

// Leaves the test for leftover fields to id_verbalize_token, which holds the same cursor. Number
// classes and telephones branch off before this call; a class not listed here gives none.
std::optional<std::string> class_words(std::string_view token_class, FieldCursor& cursor)
{
    if (token_class == "electronic")
        return electronic_words(cursor);
    if (token_class == "measure")
        return measure_words(cursor);
    if (token_class == "time")
        return time_words(cursor);
    if (token_class == "date")
        return date_words(cursor);
    if (token_class == "money")
        return money_words(cursor);
    return std::nullopt;
}

// Compares the number of fields first and then the keys in order, so once it returns true the
// caller may index the children it named.
bool only_children(const FieldList& fields, std::initializer_list<std::string_view> keys)
{
    if (fields.size() != keys.size())
        return false;
    std::size_t i = 0;
    for (std::string_view key : keys)
        if (fields[i++].key != key)
            return false;
    return true;
}

// The short cuts in direct use this so that an empty or unusable value goes to the full routines
// instead of being spoken.
std::optional<std::string_view> non_empty(const TokenField& field)
{
    const auto value = usable(field);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

// The commonest tokens, spoken straight from their one field.
std::optional<std::string> direct(const TokenField& c)
{
    // These forms repeat the wording of time_words, money_words and measure_words, so a change
    // there has to be made here as well. A field beyond the listed ones, such as a zone or a sign,
    // breaks the match and gives none.
    const FieldList& f = c.children;
    if (c.key == "time" && c.kind == TokenField::Kind::nested) {
        if (only_children(f, {"hours", "minutes", "preserve_order"}) && non_empty(f[0]) && non_empty(f[1]))
            return "pukul " + f[0].value + " lewat " + f[1].value + " menit";
        if (only_children(f, {"hours", "preserve_order"}) && non_empty(f[0]))
            return "pukul " + f[0].value;
    }
    if (c.key == "money" && c.kind == TokenField::Kind::nested && f.size() == 2) {
        if (only_children(f, {"integer_part", "currency_maj"}) && non_empty(f[0]) && non_empty(f[1]))
            return f[0].value + " " + f[1].value;
        // When the currency is tagged in front, the amount is still spoken first.
        if (only_children(f, {"currency_maj", "integer_part"}) && non_empty(f[0]) && non_empty(f[1]))
            return f[1].value + " " + f[0].value;
    }
    // Takes just a cardinal whose only child is the integer; with a nested "negative" field the
    // match fails and the full routine has to add the sign word.
    if (c.key == "measure" && c.kind == TokenField::Kind::nested && only_children(f, {"cardinal", "units", "preserve_order"}) &&
        f[0].kind == TokenField::Kind::nested && only_children(f[0].children, {"integer"}) &&
        non_empty(f[0].children[0]) && non_empty(f[1]))
        return f[0].children[0].value + " " + f[1].value;
    if (c.key == "cardinal" && c.kind == TokenField::Kind::nested && only_children(f, {"integer"}) && non_empty(f[0]))
        return f[0].value;
    return std::nullopt;
}

} // namespace

// Serves bare number tokens as well as the amount inside a measure. The optional sign is read once
// here, ahead of the class routines.
std::optional<std::string> id_verbalize_number_class(std::string_view number_class, const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // Ordinals leave before the sign is read and make their own end test.
    if (number_class == "ordinal")
        return ordinal_words(cursor);
    std::string prefix;
    if (at(cursor, "negative")) {
        const auto marker = next_keyed(cursor, "negative");
        if (marker.outcome != OptionalField::present)
            return std::nullopt;
        // The space belongs to the prefix, so an unsigned number gets no leading space and a
        // signed one reads "negatif dua".
        prefix = std::string(sign_word(marker.value)) + " ";
    }
    std::optional<std::string> out;
    if (number_class == "cardinal") {
        const auto integer = next_string_field(cursor, "integer");
        if (integer)
            out = prefix + std::string(*integer);
    } else if (number_class == "decimal") {
        out = decimal_words(cursor, prefix);
    } else if (number_class == "fraction") {
        out = fraction_words(cursor, prefix);
    }
    // An unknown class has left out unset and also ends here. Refusing leftover fields ensures
    // that no part of the number is dropped unspoken.
    if (!out || !at_end(cursor))
        return std::nullopt;
    return out;
}

std::optional<std::string> id_verbalize_token(const FieldList& fields)
{
    // A single field without a value refuses the token before anything is read from it.
    for (const TokenField& field : fields)
        if (!field_has_value(field))
            return std::nullopt;
    if (auto word = verbalize_plain_word(fields))
        return word;
    // Past this point a token is exactly one nested field, whose key is the token class.
    if (fields.size() != 1 || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    const std::string_view token_class = fields[0].key;
    const FieldList& children = fields[0].children;
    // Number classes make their own cursor and end test, and telephones go to the shared
    // verbaliser, so only the remaining classes use the cursor below.
    if (token_class == "cardinal" || token_class == "ordinal" || token_class == "decimal" || token_class == "fraction")
        return id_verbalize_number_class(token_class, children);
    if (token_class == "telephone") {
        const auto words = telephone_words(children);
        return words ? std::optional<std::string>(nbsp_to_space(*words)) : std::nullopt;
    }
    FieldCursor cursor{&children};
    const auto words = class_words(token_class, cursor);
    // A routine can return words and still leave fields unread, for instance when they stand in an
    // unexpected order; such a token is refused.
    if (!words || !at_end(cursor))
        return std::nullopt;
    return nbsp_to_space(*words);
}

std::optional<std::string> id_verbalize_sentence(const Language&, const TokenItems& items)
{
    // The short cut below returns the value of a text name unchecked, so a name that is empty,
    // holds a space or is not text is caught here. One such item refuses the whole sentence, as
    // does an integer-only cardinal whose value is empty or unusable.
    for (const FieldList& item : items)
        if (item.size() == 1 && item[0].kind == TokenField::Kind::nested && item[0].children.size() == 1) {
            const TokenField& c = item[0].children[0];
            if (c.key == "name" && (c.kind != TokenField::Kind::text || c.value.empty() ||
                                    c.value.find(' ') != std::string::npos))
                return std::nullopt;
            if (c.key == "cardinal" && c.kind == TokenField::Kind::nested && only_children(c.children, {"integer"}) &&
                !non_empty(c.children[0]))
                return std::nullopt;
        }
    // The first function speaks names and the common forms, and its none marks an item it cannot
    // speak. id_verbalize_token is the full reading for such items.
    return verbalize_sentence_direct_first(
        items,
        [](const TokenField& c) -> std::optional<std::string> {
            if (c.key == "name" && c.kind == TokenField::Kind::text)
                return c.value;
            return direct(c);
        },
        id_verbalize_token);
}

} // namespace tavro::normaliser::id
