/*
 * Turns parsed Japanese tokens back into spoken text by appending their field values in a fixed
 * order. A sentence goes item by item: the orders of an item's fields are tried until one is
 * accepted, and each try goes through ja_verbalize_fields, which picks the class verbaliser by the
 * key of the single field. The class verbalisers read through a cursor and succeed only if nothing
 * is left over, so a wrong order or an unknown field is a failure. They may leave partial text in
 * out, which ja_verbalize_fields cuts off before the next try.
 */
#include "lang/ja/verbalizers/verbalizers.h"

#include "permute.h"
#include "tag/fields.h"

#include <array>

namespace tavro::normaliser::ja {
namespace {

constexpr std::string_view root_sign = "√";
constexpr std::string_view root_word = "ルート";
constexpr std::string_view joiner_to = "と";
// Must stay as long in UTF-8 as と (three bytes each): verbalize_whole_part cuts either joiner off
// by the size of と.
constexpr std::string_view joiner_ni = "荷";

bool append_field(FieldCursor& cursor, std::string_view key, std::string& out)
{
    // The cursor moves through the list in order, so the calls a verbaliser makes fix the order in
    // which its fields must stand.
    const auto value = next_string_field(cursor, key);
    if (!value)
        return false;
    out += *value;
    return true;
}

// An optional field: appended when present; false only for a value that
// cannot be used.
bool append_optional_field(FieldCursor& cursor, std::string_view key, std::string& out)
{
    const OptionalFieldValue value = next_optional_string_field(cursor, key);
    if (value.outcome == OptionalField::error)
        return false;
    out += value.value;
    return true;
}

bool verbalize_cardinal(const FieldList& fields, std::string& out)
{
    FieldCursor cursor{&fields};
    // The value of negative is spoken as it stands, so it has to hold the word for minus and not a
    // flag.
    return append_optional_field(cursor, "negative", out) && append_field(cursor, "integer", out) && at_end(cursor);
}

bool verbalize_ordinal(const FieldList& fields, std::string& out)
{
    FieldCursor cursor{&fields};
    return append_field(cursor, "integer", out) && at_end(cursor);
}

bool verbalize_decimal(const FieldList& fields, std::string& out)
{
    FieldCursor cursor{&fields};
    if (!append_optional_field(cursor, "negative", out) || !append_field(cursor, "integer_part", out))
        return false;
    // 点 is written before the fraction is known to exist; integer part 三 and fraction 一四 give
    // 三点一四, while a missing fraction fails with 三点 left in out for the caller to cut.
    out += "点";
    return append_field(cursor, "fractional_part", out) && at_end(cursor);
}

// A plain word or mark as written. A run of punctuation may hold a double
// quote (彼は"はい"と): the token text keeps it, since no space follows it
// inside the run, and it is spoken as written rather than failing the
// sentence.
bool verbalize_name(const TokenField& field, std::string& out)
{
    // An empty name is a success that says nothing, so it does not fail the sentence.
    if (field.kind == TokenField::Kind::empty)
        return true;
    // A plain space is refused, but a no-break space passes and becomes a plain one in
    // ja_verbalize_fields.
    if (field.kind != TokenField::Kind::text || field.value.find(' ') != std::string::npos)
        return false;
    out += field.value;
    return true;
}

// The whole part: a √ said ルート, then the number and its joiner, と or
// 荷 (荷 when none is written).
bool verbalize_whole_part(std::string_view value, std::string& out)
{
    if (value.starts_with(root_sign)) {
        out += root_word;
        value.remove_prefix(root_sign.size());
    }
    std::string_view stripped;
    std::size_t count = 0;
    // Strips every trailing joiner so that a doubled one can be counted and refused below. The
    // view in stripped still points at the caller's text after the suffix is removed from value.
    while (value.ends_with(joiner_to) || value.ends_with(joiner_ni)) {
        stripped = value.substr(value.size() - joiner_to.size());
        value.remove_suffix(joiner_to.size());
        ++count;
    }
    // With the joiner and a leading √ gone, either sign inside the number means a malformed value.
    const auto holds = [&](std::string_view part) { return value.find(part) != std::string_view::npos; };
    if (count > 1 || holds(root_sign) || holds(joiner_to) || holds(joiner_ni))
        return false;
    out += value;
    // 三と gives 三と, 三 gives 三荷, and √二 gives ルート二荷.
    out += count == 1 ? stripped : joiner_ni;
    return true;
}

bool verbalize_one(const FieldList& fields, std::string& out)
{
    if (fields.size() != 1)
        return false;
    const TokenField& field = fields.front();
    if (field.key == "name")
        return verbalize_name(field, out);
    if (field.kind != TokenField::Kind::nested)
        return false;
    // The keys are the class names as written in the token text; a class without a row here makes
    // its token fail.
    static constexpr std::array<std::pair<std::string_view, bool (*)(const FieldList&, std::string&)>, 6> classes{{
        {"cardinal", verbalize_cardinal},
        {"ordinal", verbalize_ordinal},
        {"decimal", verbalize_decimal},
        {"fraction", ja_verbalize_fraction},
        {"date", ja_verbalize_date},
        {"time", ja_verbalize_time},
    }};
    for (const auto& [key, verbalize] : classes)
        if (field.key == key)
            return verbalize(field.children, out);
    return false;
}

} // namespace

bool ja_verbalize_root_number(std::string_view value, std::string& out)
{
    if (value.starts_with(root_sign)) {
        out += root_word;
        value.remove_prefix(root_sign.size());
    }
    // Only one √, at the front, is accepted: √二 gives ルート二, but √√二 fails with ルート already in out.
    if (value.find(root_sign) != std::string_view::npos)
        return false;
    out += value;
    return true;
}

bool ja_verbalize_date(const FieldList& fields, std::string& out)
{
    FieldCursor cursor{&fields};
    // Each part may be missing, but a part out of this order is never consumed and so fails
    // at_end.
    for (std::string_view key : {"era", "year", "month", "day", "weekday"})
        if (cursor.index < fields.size() && fields[cursor.index].key == key && !append_field(cursor, key, out))
            return false;
    return at_end(cursor);
}

// Hours alone, with minutes, or with minutes and seconds; without hours,
// minutes, seconds or both, said in that order.
bool ja_verbalize_time(const FieldList& fields, std::string& out)
{
    FieldCursor cursor{&fields};
    std::array<bool, 4> present{};
    // The suffix is spoken before the hours, so it comes first; present uses the same indexes as
    // this list.
    constexpr std::array<std::string_view, 4> keys{"suffix", "hours", "minutes", "seconds"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (cursor.index < fields.size() && fields[cursor.index].key == keys[i]) {
            if (!append_field(cursor, keys[i], out))
                return false;
            present[i] = true;
        }
    }
    const bool hours = present[1], minutes = present[2], seconds = present[3];
    if (!at_end(cursor))
        return false;
    // Hours with seconds but no minutes is refused, and so is a suffix alone; minutes with seconds
    // passes without hours.
    return hours ? (!seconds || minutes) : (minutes || seconds);
}

bool ja_verbalize_fraction(const FieldList& fields, std::string& out)
{
    FieldCursor cursor{&fields};
    if (!append_optional_field(cursor, "negative", out))
        return false;
    const OptionalFieldValue whole = next_optional_string_field(cursor, "integer_part");
    // A missing whole part must skip verbalize_whole_part, which would add 荷 even to an empty
    // number.
    if (whole.outcome == OptionalField::error ||
        (whole.outcome == OptionalField::present && !verbalize_whole_part(whole.value, out)))
        return false;
    // The denominator is said first: denominator 三 and numerator 二 give 三分の二, and a whole part 一と
    // before them gives 一と三分の二.
    const auto denominator = next_string_field(cursor, "denominator");
    if (!denominator || !ja_verbalize_root_number(*denominator, out))
        return false;
    const OptionalFieldValue features = next_optional_string_field(cursor, "morphosyntactic_features");
    if (features.outcome == OptionalField::error)
        return false;
    // A morphosyntactic_features value replaces 分の rather than being added to it.
    out += features.outcome == OptionalField::present ? features.value : std::string_view("分の");
    const auto numerator = next_string_field(cursor, "numerator");
    return numerator && ja_verbalize_root_number(*numerator, out) && at_end(cursor);
}

bool ja_verbalize_fields(const FieldList& fields, std::string& out)
{
    const std::size_t at = out.size();
    if (!verbalize_one(fields, out)) {
        out.resize(at);
        return false;
    }
    // Only the text of this token is converted; what earlier tokens left in out stays untouched.
    out.replace(at, std::string::npos, nbsp_to_space(std::string_view(out).substr(at)));
    return true;
}

std::optional<std::string> ja_verbalize_token(const FieldList& fields)
{
    std::string out;
    if (!ja_verbalize_fields(fields, out))
        return std::nullopt;
    return out;
}

std::optional<std::string> ja_verbalize_sentence(const TokenItems& items)
{
    std::string out;
    out.reserve(16 * items.size());
    for (const FieldList& item : items) {
        if (item.size() != 1 || item.front().key != "tokens" || item.front().kind != TokenField::Kind::nested)
            return std::nullopt;
        // Each order appends straight to out. This works because a failed ja_verbalize_fields
        // restores the length, so the next order starts from the same text.
        if (!permute_until_match(item.front().children,
                                 [&](const FieldList& arranged) { return ja_verbalize_fields(arranged, out); }))
            return std::nullopt;
    }
    return out;
}

} // namespace tavro::normaliser::ja
