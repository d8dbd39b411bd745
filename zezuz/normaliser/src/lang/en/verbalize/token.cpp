// The class dispatch and the number, measure and money classes.

#include "lang/en/verbalize/verbalizers.h"

#include "built_once.h"
#include "lang/common/verbalizers.h"
#include "lang/en/word_tables.h"
#include "text/replace.h"
#include "text/word_table.h"
#include "lang/common/spaces.h"

namespace tavro::normaliser::en {
namespace {

// The two UTF-8 bytes of the no-break space, which stands for a space inside field values and
// becomes a plain one in the finished text.
constexpr std::string_view nbsp = "\xC2\xA0";
constexpr std::string_view embedded_quantity = "\"quantity: \"";

// Compares with the spoken forms of the table, not with its keys.
bool is_per_unit_value(std::string_view value)
{
    for (const WordTableEntry& e : en_per_unit_table().entries)
        if (e.spoken == value)
            return true;
    return false;
}

bool cursor_at_end(const FieldCursor& c)
{
    return c.index == c.fields->size();
}

// Null at the end of the list, so callers must test it before looking at the field.
const TokenField* current(const FieldCursor& c)
{
    return cursor_at_end(c) ? nullptr : &(*c.fields)[c.index];
}

// An optional field that, when present, must be usable and non-empty.
std::optional<std::optional<std::string_view>> optional_non_empty(FieldCursor& c, std::string_view key)
{
    // The outer none means a fault that must end the reading; an inner none means only that the
    // field is absent.
    const OptionalFieldValue v = next_optional_string_field(c, key);
    if (v.outcome == OptionalField::absent)
        return std::optional<std::string_view>();
    if (v.outcome == OptionalField::error || v.value.empty())
        return std::nullopt;
    return std::optional<std::string_view>(v.value);
}

std::optional<std::string_view> required_non_empty(FieldCursor& c, std::string_view key)
{
    auto v = next_string_field(c, key);
    if (!v || v->empty())
        return std::nullopt;
    return v;
}

std::optional<std::string> cardinal_text(const FieldList& fields)
{
    FieldCursor c{&fields};
    return signed_integer(c, "minus ");
}

// Runs a reader that may stop early and rejects its text if fields are left over. Money calls
// en_decimal_words directly instead, because there a currency still has to follow.
template <class Words>
std::optional<std::string> all_taken(const FieldList& fields, Words words)
{
    FieldCursor c{&fields};
    auto text = words(c);
    if (!text || !cursor_at_end(c))
        return std::nullopt;
    return text;
}

// Words of the number inside a measure. Fractions are accepted only when the number stands before
// its unit, which is when en_verbalize_measure passes true.
std::optional<std::string> measure_number(const TokenField& number, bool fractions_allowed)
{
    if (number.kind != TokenField::Kind::nested)
        return std::nullopt;
    if (number.key == "decimal")
        return all_taken(number.children, en_decimal_words);
    if (number.key == "cardinal")
        return cardinal_text(number.children);
    if (number.key == "fraction" && fractions_allowed)
        return all_taken(number.children, en_fraction_words);
    return std::nullopt;
}

std::optional<std::string_view> measure_unit(std::string_view u)
{
    // "math" and "address" mark a kind of measure and are never spoken as units.
    if (u.empty() || u == "math" || u == "address")
        return std::nullopt;
    return u;
}

bool only_preserve_order_after(const FieldList& fields, std::size_t from, std::size_t at_most)
{
    // from must not exceed the size, or the subtraction wraps; en_verbalize_measure makes sure of
    // this by first requiring two fields.
    if (fields.size() - from > at_most)
        return false;
    for (std::size_t i = from; i < fields.size(); ++i)
        if (fields[i].kind != TokenField::Kind::preserve_order)
            return false;
    return true;
}

bool is_units(const TokenField& f)
{
    return f.key == "units" && f.kind == TokenField::Kind::text;
}

} // namespace

// Looks through nested fields at any depth for a fractional_part whose value has swallowed the
// quantity field that should follow it.
bool en_has_embedded_quantity(const TokenField& field)
{
    if (field.kind == TokenField::Kind::nested) {
        for (const TokenField& child : field.children)
            if (en_has_embedded_quantity(child))
                return true;
        return false;
    }
    return field.kind == TokenField::Kind::text && field.key == "fractional_part" &&
           field.value.find(embedded_quantity) != std::string::npos;
}

// Takes such a quantity out into a field of its own. The value five"quantity: "million has the
// marker at 4, and the marker is 12 characters long, so the parts are "five" and, from 16 on,
// "million".
std::optional<FieldList> en_split_fraction_quantity(const FieldList& fields)
{
    bool any = false;
    for (const TokenField& f : fields)
        any = any || en_has_embedded_quantity(f);
    // None tells the caller that nothing needed splitting and the original list can be used.
    if (!any)
        return std::nullopt;
    FieldList out;
    for (const TokenField& f : fields) {
        if (f.kind == TokenField::Kind::nested) {
            TokenField copy = f;
            // A nested field without the marker gives none here and keeps its copied children.
            if (auto children = en_split_fraction_quantity(f.children))
                copy.children = std::move(*children);
            out.push_back(std::move(copy));
            continue;
        }
        const std::size_t at = f.kind == TokenField::Kind::text && f.key == "fractional_part"
                                   ? f.value.find(embedded_quantity)
                                   : std::string::npos;
        if (at == std::string::npos) {
            out.push_back(f);
            continue;
        }
        TokenField fractional = f;
        fractional.value = f.value.substr(0, at);
        TokenField quantity;
        quantity.key = "quantity";
        quantity.value = f.value.substr(at + embedded_quantity.size());
        // The quantity must come right after the fractional part, the order in which
        // en_decimal_words reads them.
        out.push_back(std::move(fractional));
        out.push_back(std::move(quantity));
    }
    return out;
}

std::optional<std::string> en_verbalize_token_repaired(const FieldList& fields)
{
    if (auto repaired = en_split_fraction_quantity(fields))
        return en_verbalize_token(*repaired);
    return en_verbalize_token(fields);
}

std::optional<std::string> en_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& f = fields[0];
    if (f.key == "name" && f.kind == TokenField::Kind::text) {
        // A name is one word, so a plain space in it is refused; spaces meant to be spoken come as
        // no-break spaces and are replaced below.
        if (f.value.find(' ') != std::string::npos)
            return std::nullopt;
        std::string out = f.value;
        replace_all(out, nbsp, " ");
        return out;
    }
    using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
    static constexpr TokenClass<ListVerbalizer> token_classes[] = {
        {"cardinal", cardinal_text},
        {"decimal", en_verbalize_decimal},
        {"fraction", en_verbalize_fraction},
        {"ordinal", en_verbalize_ordinal},
        {"measure", en_verbalize_measure},
        {"money", en_verbalize_money},
        {"date", en_verbalize_date},
        {"time", en_verbalize_time},
        {"telephone", en_verbalize_telephone},
        {"electronic", en_verbalize_electronic},
    };
    auto text = verbalize_token_class(fields, token_classes);
    // A text shorter than two bytes cannot hold a no-break space.
    if (text && text->size() >= 2)
        replace_all(*text, nbsp, " ");
    return text;
}

std::optional<std::string> en_verbalize_ordinal(const FieldList& fields)
{
    FieldCursor c{&fields};
    const auto integer = required_non_empty(c, "integer");
    if (!integer || !cursor_at_end(c))
        return std::nullopt;
    return en_ordinal_word(*integer);
}

// Reads an optional sign, integer, fractional part and quantity in that order, and leaves the
// cursor on whatever follows. Callers decide whether leftover fields are allowed.
std::optional<std::string> en_decimal_words(FieldCursor& c)
{
    std::string out;
    if (const TokenField* f = current(c); f != nullptr && f->key == "negative") {
        // The sign is accepted only as the text "true"; any other value rejects the number rather
        // than being read as positive.
        if (f->kind != TokenField::Kind::text || f->value != "true")
            return std::nullopt;
        ++c.index;
        out = "minus ";
    }
    const OptionalFieldValue integer = next_optional_string_field(c, "integer_part");
    if (integer.outcome == OptionalField::error)
        return std::nullopt;
    const auto fractional = optional_non_empty(c, "fractional_part");
    if (!fractional)
        return std::nullopt;
    const auto quantity = optional_non_empty(c, "quantity");
    if (!quantity)
        return std::nullopt;
    const bool has_integer = integer.outcome == OptionalField::present;
    // A sign or a quantity alone is not a number; an integer or a fractional part is needed.
    if (!has_integer && !*fractional)
        return std::nullopt;
    if (has_integer)
        out += integer.value;
    // "three", "one four" and "million" give "three point one four million"; without an integer, a
    // negative "five" gives "minus point five".
    if (*fractional) {
        if (has_integer)
            out += ' ';
        out += "point ";
        out += **fractional;
    }
    if (*quantity) {
        out += ' ';
        out += **quantity;
    }
    return out;
}

std::optional<std::string> en_verbalize_decimal(const FieldList& fields)
{
    return all_taken(fields, en_decimal_words);
}

std::optional<std::string> en_fraction_words(FieldCursor& c)
{
    const OptionalFieldValue integer = next_optional_string_field(c, "integer_part");
    if (integer.outcome == OptionalField::error)
        return std::nullopt;
    const auto numerator = next_string_field(c, "numerator");
    if (!numerator)
        return std::nullopt;
    const auto denominator = next_string_field(c, "denominator");
    if (!denominator)
        return std::nullopt;
    // Denominators that are not said as ordinals. "over one" is kept as a phrase here, and the
    // plural it may get below is taken off again at the end.
    std::string word = *denominator == "four"  ? std::string("quarter")
                       : *denominator == "one" ? std::string("over one")
                       : *denominator == "two" ? std::string("half")
                                               : en_ordinal_word(*denominator);
    std::string text;
    if (*numerator == "one") {
        text = "one " + word;
    } else {
        // Any numerator but "one" makes the denominator plural: "three" over "two" goes from
        // "three half" to "three halves", and "three" over "four" is "three quarters".
        text = std::string(*numerator) + " " + word;
        if (text.ends_with("half"))
            text.replace(text.size() - 4, 4, "halves");
        else
            text += 's';
    }
    if (integer.outcome == OptionalField::present)
        text = std::string(integer.value) + " and " + text;
    // Runs after the integer is joined on, because only then is there an "and": "two and one half"
    // becomes "two and a half", while a bare "one half" stays. "five over ones" is turned back
    // into "five over one".
    if (text.size() > 11 && text.ends_with("and one half"))
        text.replace(text.size() - 12, 12, "and a half");
    else if (text.size() >= 9 && text.ends_with("over ones"))
        text.replace(text.size() - 9, 9, "over one");
    return text;
}

std::optional<std::string> en_verbalize_fraction(const FieldList& fields)
{
    return all_taken(fields, en_fraction_words);
}

// Accepts the number before its unit or the unit before its number, and says them in the order
// given. The two-field minimum lets both be looked at directly.
std::optional<std::string> en_verbalize_measure(const FieldList& fields)
{
    if (fields.size() < 2)
        return std::nullopt;
    const TokenField& first = fields[0];
    const TokenField& second = fields[1];
    if (first.kind == TokenField::Kind::nested && is_units(second)) {
        // A cardinal whose integer is just "-" carries no number, so only the unit is spoken. This
        // case allows one trailing preserve_order field, while an ordinary number and unit must be
        // the only two fields.
        const bool bare_dash = first.key == "cardinal" && first.children.size() == 1 &&
                               first.children[0].key == "integer" &&
                               first.children[0].kind == TokenField::Kind::text && first.children[0].value == "-";
        if (bare_dash && only_preserve_order_after(fields, 2, 1)) {
            const auto unit = measure_unit(second.value);
            return unit ? std::optional<std::string>(*unit) : std::nullopt;
        }
        if (fields.size() != 2)
            return std::nullopt;
        const auto number = measure_number(first, true);
        const auto unit = measure_unit(second.value);
        if (!number || !unit)
            return std::nullopt;
        return *number + " " + std::string(*unit);
    }
    if (is_units(first) && second.kind == TokenField::Kind::nested && only_preserve_order_after(fields, 2, 1)) {
        // After these markers only a cardinal is read, and the marker itself is not said.
        if (first.value == "math" || first.value == "address")
            return second.key == "cardinal" ? cardinal_text(second.children) : std::nullopt;
        if (first.value.empty())
            return std::nullopt;
        // Fractions are refused here, unlike in the order with the number first.
        const auto number = measure_number(second, false);
        if (!number)
            return std::nullopt;
        return first.value + " " + *number;
    }
    return std::nullopt;
}

// Tries three shapes in turn: a whole amount with an optional minor part, a minor part alone, and
// a decimal amount with its major currency. Each starts with a new cursor, because a failed try
// may have moved the old one.
std::optional<std::string> en_money_words(const FieldList& fields)
{
    auto join = [](std::initializer_list<std::string_view> parts) {
        return join_with_spaces(parts);
    };
    {
        FieldCursor c{&fields};
        const auto integer = required_non_empty(c, "integer_part");
        const auto major = integer ? required_non_empty(c, "currency_maj") : std::nullopt;
        if (major) {
            // "five" and "dollars" alone give "five dollars"; with "twenty" and "cents" the result
            // is "five dollars twenty cents".
            if (cursor_at_end(c))
                return join({*integer, *major});
            const auto fractional = required_non_empty(c, "fractional_part");
            const auto minor = fractional ? required_non_empty(c, "currency_min") : std::nullopt;
            if (minor) {
                // Trailing preserve_order fields are stepped over only in the shapes that end with
                // the minor currency.
                skip_preserve_order(c);
                if (cursor_at_end(c))
                    return join({*integer, *major, *fractional, *minor});
            }
        }
    }
    {
        FieldCursor c{&fields};
        const auto fractional = required_non_empty(c, "fractional_part");
        const auto minor = fractional ? required_non_empty(c, "currency_min") : std::nullopt;
        if (minor) {
            skip_preserve_order(c);
            if (cursor_at_end(c))
                return join({*fractional, *minor});
        }
    }
    // Here the currency follows the complete number, as in "three point five million dollars".
    FieldCursor c{&fields};
    const auto decimal = en_decimal_words(c);
    if (!decimal)
        return std::nullopt;
    const auto major = required_non_empty(c, "currency_maj");
    if (!major || !cursor_at_end(c))
        return std::nullopt;
    return join({*decimal, *major});
}

std::optional<std::string> en_verbalize_money(const FieldList& fields)
{
    if (!fields.empty() && fields.back().key == "morphosyntactic_features") {
        // The closing field must hold one of the spoken per-unit forms; any other value rejects
        // the whole amount instead of being dropped.
        const auto per = field_string_value(fields.back());
        if (!per || !is_per_unit_value(*per))
            return std::nullopt;
        // The amount is read from a copy without the last field, since en_money_words accepts no
        // such leftover; the per-unit words are then added after the currency.
        const FieldList rest(fields.begin(), fields.end() - 1);
        const auto words = en_money_words(rest);
        if (!words)
            return std::nullopt;
        return *words + " " + std::string(*per);
    }
    return en_money_words(fields);
}

} // namespace tavro::normaliser::en
