/*
 * Turns the fields of a parsed token into spoken Swedish, giving none when the fields do not fit.
 * sv_verbalize_sentence passes on two speakers: direct_form for a few simple groups, and
 * sv_verbalize_token, which handles plain words and ordinals itself and sends other groups through
 * a table of class verbalisers. Apart from the one for measures, these read their fields with a
 * cursor in one fixed order and accept only if it reaches the end. A field that is missing,
 * misplaced or left over therefore refuses that order of fields instead of being passed over in
 * silence.
 */
#include "lang/sv/verbalize.h"

#include "lang/common/direct_first_sentence.h"
#include "lang/common/empty_field.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/sv/address_speech.h"
#include "lang/sv/number_words.h"
#include "permute.h"
#include "tag/fields.h"

#include <array>

namespace tavro::normaliser::sv {
namespace {

// The trailing blank is part of the prefix, so callers join sign and number without adding one.
constexpr std::string_view minus = "minus ";

// A field's value when it is clean (no double quote) and not empty.
std::optional<std::string_view> filled(const TokenField& field)
{
    const auto value = field_string_value(field);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

// The key's clean, non-empty value at the cursor, which then moves on;
// none (the cursor staying) for another key or another value.
std::optional<std::string_view> take(FieldCursor& cursor, std::string_view key)
{
    if (cursor.index >= cursor.fields->size() || (*cursor.fields)[cursor.index].key != key)
        return std::nullopt;
    // The value is a view into the field, so the field list must live until the spoken string has
    // been built.
    const auto value = filled((*cursor.fields)[cursor.index]);
    if (value)
        ++cursor.index;
    return value;
}

// An optional field: absent (nothing taken), present, or an error (the key
// with a value that is not clean or is empty).
struct Optional {
    bool error = false;
    std::optional<std::string_view> value;
};

Optional take_optional(FieldCursor& cursor, std::string_view key)
{
    if (cursor.index >= cursor.fields->size() || (*cursor.fields)[cursor.index].key != key)
        return {};
    // The key is known to match here, so a missing value can only mean a bad one. The cursor then
    // still stands on that field, and callers must test error before they trust an absent value.
    const auto value = take(cursor, key);
    return {!value, value};
}

void append_spaced(std::string& out, std::string_view text)
{
    out += ' ';
    out += text;
}

const TokenField* first_nested(const FieldList& fields, std::string_view key)
{
    for (const TokenField& field : fields)
        if (field.kind == TokenField::Kind::nested && field.key == key)
            return &field;
    return nullptr;
}

const TokenField* first_quoted(const FieldList& fields, std::string_view key)
{
    for (const TokenField& field : fields)
        if (field.kind == TokenField::Kind::text && field.key == key)
            return &field;
    return nullptr;
}

bool has_preserve_order(const FieldList& fields)
{
    for (const TokenField& field : fields)
        if (field.kind == TokenField::Kind::preserve_order)
            return true;
    return false;
}

using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
// The functions are defined further down and known here from the header. The size must follow the
// rows: one row too many does not compile, but one too few leaves an empty entry at the end.
constexpr std::array<TokenClass<ListVerbalizer>, 9> class_verbalizers{{
    {"cardinal", sv_verbalize_cardinal},
    {"decimal", sv_verbalize_decimal},
    {"fraction", sv_verbalize_fraction},
    {"date", sv_verbalize_date},
    {"time", sv_verbalize_time},
    {"money", sv_verbalize_money},
    {"measure", sv_verbalize_measure},
    {"electronic", sv_verbalize_electronic},
    {"telephone", sv_verbalize_telephone},
}};

// The one-field groups spoken without trying other field orders.
std::optional<std::string_view> direct_name(const TokenField& field)
{
    if (field.key != field_key::name)
        return std::nullopt;
    // An empty name is a success with no text, unlike none, which means that this path does not
    // apply.
    if (field.kind == TokenField::Kind::empty)
        return std::string_view();
    if (field.kind != TokenField::Kind::text || field.value.find(' ') != std::string::npos)
        return std::nullopt;
    return std::string_view(field.value);
}

bool is_exactly(const TokenField& field, std::string_view key, std::size_t children)
{
    return field.kind == TokenField::Kind::nested && field.key == key && field.children.size() == children;
}

// Speaks a group only when its children have exactly the expected count and order, and otherwise
// gives none. Its wording repeats rules of the class verbalisers, such as the dropped "noll"
// minutes and the "-" number, so a change to one of those has to be made in both places.
std::optional<std::string> direct_form(const TokenField& field)
{
    if (const auto name = direct_name(field))
        return std::string(*name);
    if (is_exactly(field, "time", 2)) {
        FieldCursor cursor{&field.children};
        const auto hours = take(cursor, "hours");
        const auto minutes = hours ? take(cursor, "minutes") : std::nullopt;
        // Full hours are spoken alone: "tio" and "noll" give "tio", while "tio" and "fem" give
        // "tio fem".
        if (minutes)
            return std::string(*hours) + (*minutes == "noll" ? "" : " " + std::string(*minutes));
        return std::nullopt;
    }
    if (is_exactly(field, "money", 2)) {
        FieldCursor cursor{&field.children};
        const auto integer = take(cursor, "integer_part");
        const auto currency = integer ? take(cursor, "currency_maj") : std::nullopt;
        if (currency)
            return std::string(*integer) + " " + std::string(*currency);
        return std::nullopt;
    }
    if (is_exactly(field, "measure", 2)) {
        const TokenField& number = field.children[0];
        const TokenField& units = field.children[1];
        // Only a cardinal followed by its units is taken here. With two children there is no room
        // for an order flag, so the number can be spoken first.
        if (!is_exactly(number, "cardinal", 1) || units.key != "units" || units.kind != TokenField::Kind::text)
            return std::nullopt;
        FieldCursor cursor{&number.children};
        const auto value = take(cursor, "integer");
        if (!value)
            return std::nullopt;
        std::string spoken;
        // The unit "math" is a marker that is not spoken, and the number "-" stands for no number.
        // So "fem" with "math" gives "fem", and "-" with "kilometer" gives "kilometer" without a
        // leading blank.
        if (*value != "-" || units.value == "math")
            spoken = *value;
        if (units.value != "math") {
            if (*value != "-")
                spoken += ' ';
            spoken += units.value;
        }
        return spoken;
    }
    if (is_exactly(field, "cardinal", 1)) {
        FieldCursor cursor{&field.children};
        if (const auto integer = take(cursor, "integer"))
            return std::string(*integer);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> sv_verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto sign = minus_prefix(cursor, minus);
    // A failed sign skips the integer, so the one test below covers both failures.
    const auto integer = sign ? take(cursor, "integer") : std::nullopt;
    if (!integer || !at_end(cursor))
        return std::nullopt;
    return std::string(*sign) + std::string(*integer);
}

std::optional<std::string> sv_verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto sign = minus_prefix(cursor, minus);
    if (!sign)
        return std::nullopt;
    // The three calls must follow the order of the fields, because each looks only at the field
    // under the cursor. A quantity placed before the fraction would leave the fraction unread.
    const Optional integer = take_optional(cursor, "integer_part");
    const Optional fraction = take_optional(cursor, "fractional_part");
    const Optional quantity = take_optional(cursor, "quantity");
    skip_preserve_order(cursor);
    // A decimal written without its integer (",5") is read as written:
    // "komma fem".
    if (integer.error || fraction.error || quantity.error || !(integer.value || fraction.value) ||
        !(fraction.value || quantity.value) || !at_end(cursor))
        return std::nullopt;
    // An integer alone was refused above, as it needs a fraction or a quantity with it: "två" with
    // "miljoner" gives "två miljoner", and "ett" with "fem" gives "ett komma fem".
    std::string spoken(*sign);
    if (integer.value)
        spoken += *integer.value;
    if (fraction.value)
        spoken += (integer.value ? " komma " : "komma ") + std::string(*fraction.value);
    if (quantity.value)
        append_spaced(spoken, *quantity.value);
    return spoken;
}

std::optional<std::string> sv_verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto sign = minus_prefix(cursor, minus);
    if (!sign)
        return std::nullopt;
    const Optional integer = take_optional(cursor, "integer_part");
    // Each step runs only if the one before it succeeded, so testing the denominator also covers a
    // bad integer or numerator.
    const auto numerator = integer.error ? std::nullopt : next_string_or_empty_field(cursor, "numerator");
    const auto denominator = numerator ? next_string_or_empty_field(cursor, "denominator") : std::nullopt;
    if (!denominator || !at_end(cursor))
        return std::nullopt;
    // "1/3" is "en tredjedel", "2/3" "två tredjedelar"; a neuter half
    // comes with its own "ett halvt".
    const bool one = *numerator == "ett" || *numerator == "en";
    // A denominator that brings its own article must not get a second one. With the integer "två"
    // and the numerator "ett", "tredjedel" gives "två och en tredjedel" and "ett halvt" gives "två
    // och ett halvt".
    const bool counted = denominator->starts_with("ett ") || denominator->starts_with("en ");
    const std::string words = one ? (counted ? "" : "en ") + std::string(*denominator)
                                  : std::string(*numerator) + " " + sv_denominator_plural(*denominator);
    if (integer.value)
        return std::string(*sign) + std::string(*integer.value) + " och " + words;
    return std::string(*sign) + words;
}

std::optional<std::string> sv_verbalize_date(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Optional day = take_optional(cursor, "day");
    const Optional month = take_optional(cursor, "month");
    const Optional year = take_optional(cursor, "year");
    const Optional era = take_optional(cursor, "era");
    skip_preserve_order(cursor);
    if (day.error || month.error || year.error || era.error || !at_end(cursor))
        return std::nullopt;
    // A month with a year, with or without an era, is spoken whatever the
    // order flag says: the date reader writes every such date with it.
    const bool accepted = day.value ? month.value && (year.value || !era.value) : year.value.has_value();
    // With a day, the month is required and an era needs a year. Without a day, the year is
    // required and month and era are free. So a day and month pass, as does a year alone, but a
    // lone day or a lone month does not.
    if (!accepted)
        return std::nullopt;
    std::string spoken;
    for (const Optional* part : {&day, &month, &year, &era}) {
        if (!part->value)
            continue;
        if (!spoken.empty())
            spoken += ' ';
        spoken += *part->value;
    }
    return spoken;
}

std::optional<std::string> sv_verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto hours = take(cursor, "hours");
    if (!hours)
        return std::nullopt;
    const Optional minutes = take_optional(cursor, "minutes");
    const Optional seconds = take_optional(cursor, "seconds");
    const Optional suffix = take_optional(cursor, "suffix");
    const Optional zone = take_optional(cursor, "zone");
    // Seconds without minutes are refused, since they would be heard as minutes right after the
    // hour.
    if (minutes.error || seconds.error || suffix.error || zone.error || (seconds.value && !minutes.value) ||
        !at_end(cursor))
        return std::nullopt;
    std::string spoken(*hours);
    if (minutes.value && *minutes.value != "noll")
        append_spaced(spoken, *minutes.value);
    for (const Optional* part : {&seconds, &suffix, &zone})
        if (part->value)
            append_spaced(spoken, *part->value);
    return spoken;
}

// Accepts three shapes: a small amount alone ("femtio öre"), whole units with an optional small
// amount ("fem kronor femtio öre"), and an integer with a fraction or quantity before the currency
// ("två komma fem miljoner kronor"). The first field, and then the one after the integer, decide
// which shape is read.
std::optional<std::string> sv_verbalize_money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto sign = minus_prefix(cursor, minus);
    // A sign with nothing after it is no amount.
    if (!sign || (!sign->empty() && at_end(cursor)))
        return std::nullopt;
    std::string words;
    bool flag_allowed = false;
    if (const auto fraction = take(cursor, "fractional_part")) {
        const auto small_unit = take(cursor, "currency_min");
        if (!small_unit)
            return std::nullopt;
        words = std::string(*fraction) + " " + std::string(*small_unit);
        // The order flag is skipped at this point only for shapes that name the small unit; for
        // the others it stays under the cursor.
        flag_allowed = true;
    } else {
        const auto integer = take(cursor, "integer_part");
        if (!integer)
            return std::nullopt;
        words = *integer;
        // If the currency does not come next, the cursor has not moved, and the other branch reads
        // the fraction or quantity from the same place.
        if (const auto main_unit = take(cursor, "currency_maj")) {
            append_spaced(words, *main_unit);
            // Looking at the key first separates a missing small amount, which is fine, from a
            // started one, which must have both a value and its small unit.
            if (cursor.index < fields.size() && fields[cursor.index].key == "fractional_part") {
                const auto fraction = take(cursor, "fractional_part");
                const auto small_unit = fraction ? take(cursor, "currency_min") : std::nullopt;
                if (!small_unit)
                    return std::nullopt;
                words += " " + std::string(*fraction) + " " + std::string(*small_unit);
                flag_allowed = true;
            }
        } else {
            const Optional fraction = take_optional(cursor, "fractional_part");
            const Optional quantity = take_optional(cursor, "quantity");
            const auto currency = take(cursor, "currency_maj");
            if (fraction.error || quantity.error || !(fraction.value || quantity.value) || !currency)
                return std::nullopt;
            if (fraction.value)
                words += " komma " + std::string(*fraction.value);
            if (quantity.value)
                append_spaced(words, *quantity.value);
            append_spaced(words, *currency);
        }
    }
    if (flag_allowed)
        skip_preserve_order(cursor);
    const Optional features = take_optional(cursor, "morphosyntactic_features");
    if (features.error)
        return std::nullopt;
    // The features follow the whole amount, and after them an order flag is accepted for every
    // shape.
    if (features.value) {
        append_spaced(words, *features.value);
        skip_preserve_order(cursor);
    }
    if (!at_end(cursor))
        return std::nullopt;
    return std::string(*sign) + words;
}

// Finds its parts by key and kind instead of with a cursor, so their order does not matter and
// other fields are passed over. If several numbers are present, a cardinal wins over a decimal and
// a decimal over a fraction.
std::optional<std::string> sv_verbalize_measure(const FieldList& fields)
{
    const TokenField* units = first_quoted(fields, "units");
    if (!units)
        return std::nullopt;
    const std::string_view unit = units->value;
    const TokenField* cardinal = first_nested(fields, "cardinal");
    const TokenField* decimal = first_nested(fields, "decimal");
    const TokenField* fraction = first_nested(fields, "fraction");
    // The unit goes first only if it is written first and the order flag is set: "kilogram" before
    // "fem" gives "kilogram fem" with the flag and "fem kilogram" without it. front() is valid
    // because a units field was found.
    const bool unit_first = fields.front().key == "units" && has_preserve_order(fields);
    std::optional<std::string> number;
    if (cardinal) {
        if (unit == "math")
            return sv_verbalize_cardinal(cardinal->children);
        // This test must come before the cardinal is spoken, or the placeholder "-" would be read
        // out as a number.
        const TokenField* integer = first_quoted(cardinal->children, "integer");
        if (integer && integer->value == "-")
            return std::string(unit);
        number = sv_verbalize_cardinal(cardinal->children);
    } else if (decimal) {
        number = sv_verbalize_decimal(decimal->children);
    } else if (fraction) {
        const auto spoken = sv_verbalize_fraction(fraction->children);
        if (!spoken)
            return std::nullopt;
        return *spoken + " " + std::string(unit);
    } else {
        // Units without a number are spoken alone.
        return std::string(unit);
    }
    if (!number)
        return std::nullopt;
    return unit_first ? std::string(unit) + " " + *number : *number + " " + std::string(unit);
}

std::optional<std::string> sv_verbalize_electronic(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Optional protocol = take_optional(cursor, "protocol");
    const Optional username = take_optional(cursor, "username");
    const auto domain = take(cursor, "domain");
    skip_preserve_order(cursor);
    // A protocol and a user name exclude each other, and the domain is required with either.
    if (protocol.error || username.error || !domain || !at_end(cursor) || (protocol.value && username.value))
        return std::nullopt;
    // Both are about to be spelled out, so a value that already holds a blank is refused.
    for (const Optional* part : {&protocol, &username})
        if (part->value && part->value->find(' ') != std::string_view::npos)
            return std::nullopt;
    if (protocol.value)
        return sv_spell_protocol(*protocol.value) + " " + sv_speak_domain(*domain);
    // "Snabel-a" is the Swedish name of the @ sign, which is not a field and has to be put back
    // between user name and domain.
    if (username.value)
        return sv_spell_characters(*username.value, true) + " snabel-a " + sv_speak_domain(*domain);
    return sv_speak_domain(*domain);
}

std::optional<std::string> sv_verbalize_telephone(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Optional country = take_optional(cursor, field_key::country_code);
    const auto number = country.error ? std::nullopt : take(cursor, field_key::number_part);
    if (!number)
        return std::nullopt;
    const Optional extension = take_optional(cursor, field_key::extension);
    if (extension.error || !at_end(cursor))
        return std::nullopt;
    std::string spoken;
    if (country.value)
        spoken = std::string(*country.value) + " ";
    std::string_view part = *number;
    // One trailing blank is dropped, since " anknytning " brings its own and the two would double.
    // A part that is just one blank is kept, so the part never becomes empty.
    if (part.size() > 1 && part.back() == ' ')
        part.remove_suffix(1);
    spoken += part;
    if (extension.value)
        spoken += " anknytning " + std::string(*extension.value);
    return spoken;
}

// Tries a plain word first, and otherwise needs exactly one nested group. Ordinals are spoken here
// because the class table has no row for them; their single field is read as it stands.
std::optional<std::string> sv_verbalize_token(const FieldList& fields)
{
    if (auto word = verbalize_plain_word(fields))
        return word;
    if (fields.size() != 1 || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    const TokenField& group = fields[0];
    if (group.key == "ordinal") {
        if (group.children.size() != 1 || group.children[0].key != field_key::integer)
            return std::nullopt;
        const auto value = filled(group.children[0]);
        if (!value)
            return std::nullopt;
        return nbsp_to_space(*value);
    }
    const auto spoken = verbalize_token_class(fields, class_verbalizers);
    if (!spoken)
        return std::nullopt;
    // No-break spaces, such as those sv_units_field puts around "per", become plain blanks only at
    // this last step, so the class verbalisers may return them.
    return nbsp_to_space(*spoken);
}

// The language argument is not used, as both speakers passed on are Swedish already.
std::optional<std::string> sv_verbalize_sentence(const Language&, const TokenItems& items)
{
    return verbalize_sentence_direct_first(items, direct_form, sv_verbalize_token);
}

} // namespace tavro::normaliser::sv
