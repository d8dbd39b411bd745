/*
 * Reads a token's fields through a FieldCursor in a fixed order and returns the spoken words, or
 * none when a field is missing, out of place or left over. Functions that take a cursor advance
 * the caller's, so the sign has to be read before the integer. minus_prefix builds on
 * read_negative_flag, and signed_integer on minus_prefix; those that take a FieldList open a
 * cursor of their own.
 */
#include "lang/common/verbalizers.h"

#include "lang/common/spaces.h"
#include "lang/common/span_matcher.h"
#include "tag/fields.h"

namespace tavro::normaliser {
namespace {

// A present optional field's value followed by a space, or nothing.
bool append_optional(FieldCursor& cursor, std::string_view key, std::string& out, bool space_before)
{
    const OptionalFieldValue field = next_optional_string_field(cursor, key);
    if (field.outcome == OptionalField::error)
        return false;
    if (field.outcome == OptionalField::present) {
        // The flag picks the side of the joining space, so an absent field leaves no stray one:
        // country code "+1" adds "+1 ", extension "12" adds " 12".
        if (space_before)
            out.push_back(' ');
        out += field.value;
        if (!space_before)
            out.push_back(' ');
    }
    return true;
}

} // namespace

std::optional<bool> read_negative_flag(FieldCursor& cursor)
{
    const OptionalFieldValue negative = next_optional_string_field(cursor, field_key::negative);
    // A value such as "false" fails the whole read; it does not count as a positive number.
    if (negative.outcome == OptionalField::error ||
        (negative.outcome == OptionalField::present && negative.value != "true"))
        return std::nullopt;
    return negative.outcome == OptionalField::present;
}

std::optional<std::string> minus_prefix(FieldCursor& cursor, std::string_view minus_word)
{
    const std::optional<bool> negative = read_negative_flag(cursor);
    if (!negative)
        return std::nullopt;
    return std::string(*negative ? minus_word : std::string_view());
}

std::optional<std::string> signed_integer(FieldCursor& cursor, std::string_view minus_word)
{
    auto out = minus_prefix(cursor, minus_word);
    const auto integer = next_string_field(cursor, field_key::integer);
    // Both fields are read before either is tested, so a bad sign still yields none whatever the
    // integer holds.
    if (!out || !integer || !at_end(cursor))
        return std::nullopt;
    *out += *integer;
    return out;
}

std::optional<std::string> ordinal_integer(FieldCursor& cursor)
{
    const auto integer = next_string_field(cursor, "integer");
    if (!integer || !at_end(cursor))
        return std::nullopt;
    return std::string(*integer);
}

std::optional<std::string> integer_field(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto value = next_string_field(cursor, field_key::integer);
    if (!value || !at_end(cursor))
        return std::nullopt;
    return std::string(*value);
}

std::optional<std::string> verbalize_telephone(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    std::string out;
    if (!append_optional(cursor, field_key::country_code, out, false))
        return std::nullopt;
    const auto number = next_string_field(cursor, field_key::number_part);
    if (!number)
        return std::nullopt;
    // Trimmed before the extension adds its own space, so "+1", "555 " and "12" give "+1 555 12".
    out += trim_trailing_spaces(*number);
    if (!append_optional(cursor, field_key::extension, out, true) || !at_end(cursor))
        return std::nullopt;
    return out;
}

std::optional<std::string> basic_verbalize_token(const FieldList& fields)
{
    if (auto word = verbalize_plain_word(fields))
        return word;
    if (fields.size() != 1 || fields[0].kind != TokenField::Kind::nested || fields[0].key != field_key::date)
        return std::nullopt;
    FieldCursor cursor{&fields[0].children};
    std::string out;
    // The cursor meets the children in this order, so month before day, or a field after the year,
    // gives none.
    for (const std::string_view key : {field_key::day, field_key::month, field_key::year}) {
        const auto value = next_string_field(cursor, key);
        if (!value)
            return std::nullopt;
        if (!out.empty())
            out.push_back(' ');
        out += *value;
    }
    if (!at_end(cursor))
        return std::nullopt;
    return nbsp_to_space(out);
}

} // namespace tavro::normaliser
