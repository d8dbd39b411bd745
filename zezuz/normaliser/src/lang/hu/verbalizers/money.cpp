/*
 * Turns the fields of an amount of money into spoken Hungarian, or into none when they don't form
 * one. The fields are first sorted into slots by key, with their positions and order remembered.
 * Which slots are filled then decides between three forms: major with minor units, minor units
 * alone, or a plain amount. When preserve_order is present the order must match that form exactly;
 * without it the order of the fields doesn't matter.
 */
#include "lang/hu/verbalizers/verbalizers.h"

#include <array>

namespace tavro::normaliser::hu {
namespace {

// The values index key_names and the slot arrays, so both lists must keep the same order, with
// key_count last.
enum Key : std::size_t { negative, integer_part, fractional_part, quantity, currency_maj, currency_min, features, flag, key_count };

constexpr std::array<std::string_view, key_count> key_names = {
    "negative", "integer_part", "fractional_part", "quantity", "currency_maj", "currency_min",
    "morphosyntactic_features", "preserve_order",
};

std::optional<Key> key_of(const TokenField& field)
{
    for (std::size_t k = 0; k < key_count; ++k)
        if (field.key == key_names[k])
            return static_cast<Key>(k);
    return std::nullopt;
}

} // namespace

std::optional<std::string> hu_verbalize_money(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    // The slots are views into the fields' own text, and a filled slot also means that the key was
    // seen.
    std::array<std::optional<std::string_view>, key_count> v;
    std::array<std::size_t, key_count> place{};
    std::vector<Key> order;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto key = key_of(fields[i]);
        // An unknown key or a second field with the same key refuses the whole amount.
        if (!key || v[*key])
            return std::nullopt;
        if (*key == flag) {
            if (fields[i].kind != TokenField::Kind::preserve_order)
                return std::nullopt;
            v[flag] = "true";
        } else {
            const auto value = quoted_value(fields[i]);
            if (!value || value->empty() || (*key == negative && *value != "true"))
                return std::nullopt;
            v[*key] = value;
        }
        place[*key] = i;
        order.push_back(*key);
    }
    enum class Form { major_minor, minor_only, amount } form;
    // Without currency_min, only the kept order tells the forms apart. "öt", "euró", "húsz" with
    // the flag, the currency standing before the fraction, gives "öt euró húsz"; without the flag
    // the same fields give "öt egész húsz euró".
    if (!v[quantity] && v[currency_maj] && v[fractional_part] &&
        (v[currency_min] || (v[flag] && place[currency_maj] < place[fractional_part]))) {
        if (!v[integer_part])
            return std::nullopt;
        form = Form::major_minor;
    } else if (!v[currency_maj]) {
        if (!v[currency_min] || !v[fractional_part] || v[integer_part] || v[quantity])
            return std::nullopt;
        form = Form::minor_only;
    } else {
        if (v[currency_min] || (!v[integer_part] && !v[fractional_part]))
            return std::nullopt;
        form = Form::amount;
    }
    if (v[flag]) {
        // Lists the filled slots in the order this form is spoken, with the flag after them and
        // the features last. Comparing it with the order seen catches any field out of place.
        std::vector<Key> expected;
        const auto expect = [&](Key k) {
            if (v[k])
                expected.push_back(k);
        };
        expect(negative);
        if (form == Form::major_minor) {
            for (Key k : {integer_part, currency_maj, fractional_part, currency_min})
                expect(k);
        } else if (form == Form::minor_only) {
            for (Key k : {fractional_part, currency_min})
                expect(k);
        } else {
            for (Key k : {integer_part, fractional_part, quantity, currency_maj})
                expect(k);
        }
        expect(flag);
        expect(features);
        if (expected != order)
            return std::nullopt;
    }
    std::string out = v[negative] ? "mínusz " : "";
    const auto add = [&out](std::string_view word) { out += word; };
    if (form == Form::major_minor) {
        add(*v[integer_part]), add(" "), add(*v[currency_maj]), add(" "), add(*v[fractional_part]);
        if (v[currency_min])
            add(" "), add(*v[currency_min]);
    } else if (form == Form::minor_only) {
        add(*v[fractional_part]), add(" "), add(*v[currency_min]);
    } else {
        if (v[integer_part])
            add(*v[integer_part]);
        if (v[fractional_part]) {
            if (v[integer_part])
                add(" ");
            add("egész "), add(*v[fractional_part]);
        }
        // The comma keeps both calls under the condition.
        if (v[quantity])
            add(" "), add(*v[quantity]);
        add(" "), add(*v[currency_maj]);
    }
    if (v[features])
        add(" "), add(*v[features]);
    return out;
}

} // namespace tavro::normaliser::hu
