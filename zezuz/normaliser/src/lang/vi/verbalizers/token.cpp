// One Vietnamese token: the class dispatch, plain words, and the class
// verbalisers of numbers, ordinals, Roman numerals, telephone numbers and
// whitelist words.

#include "lang/vi/verbalizers/shape.h"
#include "lang/common/holds_span_white.h"
#include "lang/common/verbalizers.h"
#include "lang/vi/verbalizers/verbalizers.h"

#include "permute.h"
#include "tag/fields.h"

namespace tavro::normaliser::vi {
namespace {

using Verbalizer = std::optional<std::string> (*)(const FieldList&);

// Takes no negative field: a signed ordinal fails the shape test and is refused.
std::optional<std::string> verbalize_ordinal(const FieldList& children)
{
    if (!vi_has_shape(children, {"integer"}))
        return std::nullopt;
    return "thứ " + children[0].value;
}

// The cardinal, decimal and fraction functions are also called by number_item for the amount
// inside a measure, so a change to their wording shows up there too.
constexpr TokenClass<Verbalizer> class_verbalizers[] = {
    {"cardinal", vi_verbalize_cardinal},     {"decimal", vi_verbalize_decimal},
    {"fraction", vi_verbalize_fraction},     {"measure", vi_verbalize_measure},
    {"ordinal", verbalize_ordinal},          {"roman", vi_verbalize_roman},
    {"telephone", vi_verbalize_telephone},   {"whitelist", vi_verbalize_whitelist},
    {"electronic", vi_verbalize_electronic}, {"date", vi_verbalize_date},
    {"time", vi_verbalize_time},             {"money", vi_verbalize_money},
};

// The children after a valid leading negative; none for an invalid one.
std::optional<std::span<const TokenField>> unsigned_part(const FieldList& children, bool& negative)
{
    // A negative field with a value other than "true" refuses the whole token, so the sign is not
    // silently lost. The result is a view into the children and must not outlive them.
    const ViSign sign = vi_leading_sign(children);
    if (sign == ViSign::invalid)
        return std::nullopt;
    negative = sign == ViSign::negative;
    return std::span<const TokenField>(children).subspan(negative ? 1 : 0);
}

std::string with_sign(bool negative, std::string text)
{
    return negative ? std::string(vi_negative_word) + text : text;
}

// The amount of a measure has to be a nested decimal, cardinal or fraction; a quoted field or
// another class makes the measure unspeakable.
std::optional<std::string> number_item(const TokenField& item)
{
    if (item.kind != TokenField::Kind::nested)
        return std::nullopt;
    if (item.key == "decimal")
        return vi_verbalize_decimal(item.children);
    if (item.key == "cardinal")
        return vi_verbalize_cardinal(item.children);
    if (item.key == "fraction")
        return vi_verbalize_fraction(item.children);
    return std::nullopt;
}

} // namespace

// Takes exactly one field: a nested one goes to its class verbaliser, a quoted "name" is a plain
// word, and anything else is refused. The sentence verbaliser and the any-order parser both pass
// this function on as their callback, so its refusals affect both.
std::optional<std::string> vi_verbalize_fields(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields[0];
    if (field.kind == TokenField::Kind::nested) {
        std::optional<std::string> text = verbalize_token_class(fields, class_verbalizers);
        // Class verbalisers may copy field values that contain U+00A0, so it is replaced here once
        // for all of them.
        if (text && text->find("\xC2\xA0") != std::string::npos)
            return nbsp_to_space(*text);
        return text;
    }
    if (field.key != "name" || field.kind != TokenField::Kind::text)
        return std::nullopt;
    // A word without a double quote has its U+00A0 turned into spaces. One with a quote is refused
    // if holds_span_white reports true, and is otherwise returned unchanged.
    if (field.value.find('"') == std::string::npos)
        return nbsp_to_space(field.value);
    if (holds_span_white(field.value))
        return std::nullopt;
    return field.value;
}

namespace {

// The children of the one tokens item of a token text, or none.
std::optional<FieldList> token_children(std::string_view token_text)
{
    // The parser is given a complete item, so the bare token text is wrapped first; the 11 extra
    // bytes are the 9 of the opening and the 2 of the closing.
    std::string framed;
    framed.reserve(token_text.size() + 11);
    framed += "tokens { ";
    framed += token_text;
    framed += " }";
    std::optional<TokenItems> items = parse_token_text(framed);
    // Exactly one item with one field may result, so token text whose own braces end the wrapper
    // early and start another item is not accepted.
    if (!items || items->size() != 1 || (*items)[0].size() != 1)
        return std::nullopt;
    TokenField& tokens = (*items)[0][0];
    if (tokens.key != "tokens" || tokens.kind != TokenField::Kind::nested)
        return std::nullopt;
    return std::move(tokens.children);
}

} // namespace

// Hands the parsed children to permute_verbalize along with the field verbaliser, whereas
// vi_verbalize_token works on the fields in the order given.
std::optional<std::string> vi_parse_token_text_any_order(std::string_view token_text)
{
    const std::optional<FieldList> children = token_children(token_text);
    return children ? permute_verbalize(*children, vi_verbalize_fields) : std::nullopt;
}

std::optional<std::string> vi_verbalize_token(const FieldList& fields) { return vi_verbalize_fields(fields); }

// A leading negative of "true" and an integer "năm" give "âm năm"; any further field fails the
// shape test.
std::optional<std::string> vi_verbalize_cardinal(const FieldList& children)
{
    bool negative = false;
    const auto rest = unsigned_part(children, negative);
    if (!rest || !vi_has_shape(*rest, {"integer"}))
        return std::nullopt;
    return with_sign(negative, (*rest)[0].value);
}

// The shape test only records which parts exist, and one common tail then writes them. The
// pointers refer to strings in the children, so nothing is copied until the phrase is built.
std::optional<std::string> vi_verbalize_decimal(const FieldList& children)
{
    bool negative = false;
    const auto rest = unsigned_part(children, negative);
    if (!rest)
        return std::nullopt;
    const std::span<const TokenField> f = *rest;
    const std::string* integer = nullptr;
    const std::string* fraction = nullptr;
    const std::string* quantity = nullptr;
    if (vi_has_shape(f, {"integer_part"})) {
        integer = &f[0].value;
    } else if (vi_has_shape(f, {"integer_part", "quantity"})) {
        integer = &f[0].value;
        quantity = &f[1].value;
    } else if (vi_has_shape(f, {"integer_part", "fractional_part"})) {
        integer = &f[0].value;
        fraction = &f[1].value;
    } else if (vi_has_shape(f, {"integer_part", "fractional_part", "quantity"})) {
        integer = &f[0].value;
        fraction = &f[1].value;
        quantity = &f[2].value;
    } else if (vi_has_shape(f, {"fractional_part"})) {
        fraction = &f[0].value;
    } else if (vi_has_shape(f, {"fractional_part", "quantity"})) {
        fraction = &f[0].value;
        quantity = &f[1].value;
    } else {
        return std::nullopt;
    }
    std::string out = negative ? std::string(vi_negative_word) : std::string();
    if (integer != nullptr)
        out += *integer;
    if (fraction != nullptr) {
        // The leading space is dropped when no integer precedes: "ba" and "năm" give "ba phẩy
        // năm", but "năm" alone gives "phẩy năm", and a sign word already ends in a space.
        out += integer != nullptr ? " phẩy " : "phẩy ";
        out += *fraction;
    }
    // Each accepted shape has an integer or a fraction, so the quantity always follows some text.
    if (quantity != nullptr) {
        out += ' ';
        out += *quantity;
    }
    return out;
}

std::optional<std::string> vi_verbalize_fraction(const FieldList& children)
{
    bool negative = false;
    const auto rest = unsigned_part(children, negative);
    if (!rest)
        return std::nullopt;
    const std::span<const TokenField> f = *rest;
    std::string out = negative ? std::string(vi_negative_word) : std::string();
    // Index of the numerator: 0 for a plain fraction, 1 after a whole number. "hai", "ba", "bốn"
    // give "hai và ba phần bốn".
    std::size_t at = 0;
    if (vi_has_shape(f, {"integer_part", "numerator", "denominator"})) {
        out += f[0].value;
        out += " và ";
        at = 1;
    } else if (!vi_has_shape(f, {"numerator", "denominator"})) {
        return std::nullopt;
    }
    out += f[at].value;
    out += " phần ";
    out += f[at + 1].value;
    return out;
}

// The amount and its units may come in either order, and the spoken phrase keeps the order of the
// fields. The amount is verbalised by its own class, and if that refuses, so does the measure.
std::optional<std::string> vi_verbalize_measure(const FieldList& children)
{
    bool negative = false;
    const auto rest = unsigned_part(children, negative);
    if (!rest)
        return std::nullopt;
    const std::span<const TokenField> f = *rest;
    const auto is_units = [](const TokenField& field) { return field.key == "units" && vi_is_quoted(field); };
    bool units_first = false;
    // With the units last, exactly two fields are allowed. A third field is accepted only as a
    // preserve_order flag after units that come first.
    if (f.size() == 2 && is_units(f[1])) {
        units_first = false;
    } else if ((f.size() == 2 || (f.size() == 3 && f[2].kind == TokenField::Kind::preserve_order &&
                                  f[2].key == "preserve_order")) &&
               is_units(f[0])) {
        units_first = true;
    } else {
        return std::nullopt;
    }
    const TokenField& units = units_first ? f[0] : f[1];
    const std::optional<std::string> number = number_item(units_first ? f[1] : f[0]);
    if (!number)
        return std::nullopt;
    // The measure's own sign opens the phrase in both orders, ahead of the units when they come
    // first.
    std::string out = negative ? std::string(vi_negative_word) : std::string();
    if (units_first) {
        out += units.value;
        out += ' ';
        out += *number;
    } else {
        out += *number;
        out += ' ';
        out += units.value;
    }
    return out;
}

// With a key_cardinal field its value is spoken before the number; the shape test fixes that
// order, so swapped fields are refused.
std::optional<std::string> vi_verbalize_roman(const FieldList& children)
{
    if (vi_has_shape(children, {"key_cardinal", "integer"}))
        return children[0].value + " " + children[1].value;
    if (vi_has_shape(children, {"integer"}))
        return children[0].value;
    return std::nullopt;
}

// The country code is set off by a comma and a space; a number without one is returned as it is.
std::optional<std::string> vi_verbalize_telephone(const FieldList& children)
{
    if (vi_has_shape(children, {"country_code", "number_part"}))
        return children[0].value + ", " + children[1].value;
    if (vi_has_shape(children, {"number_part"}))
        return children[0].value;
    return std::nullopt;
}

std::optional<std::string> vi_verbalize_whitelist(const FieldList& children)
{
    // The shape test also accepts an empty value, so emptiness is checked separately. A double
    // quote anywhere in the value refuses the token, which is stricter than the plain-word path.
    if (!vi_has_shape(children, {"name"}) || children[0].value.empty() ||
        children[0].value.find('"') != std::string::npos)
        return std::nullopt;
    return nbsp_to_space(children[0].value);
}

} // namespace tavro::normaliser::vi
