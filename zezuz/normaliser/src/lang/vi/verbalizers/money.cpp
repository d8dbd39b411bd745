// Vietnamese amounts of money: the amount, its currency, and a per-unit
// phrase ("trên giờ", "một ki lô gam") checked against the unit lists.

#include "lang/vi/verbalizers/shape.h"
#include "lang/vi/tables/word_lists.h"
#include "lang/vi/verbalizers/verbalizers.h"

namespace tavro::normaliser::vi {
namespace {

// Goes by the kind alone; the field's key is not looked at.
bool is_flag(const TokenField& field) { return field.kind == TokenField::Kind::preserve_order; }

// "một " and a base unit, or "một ", a prefix, a space and a base unit.
bool counted_unit(std::string_view phrase)
{
    constexpr std::string_view one = "một ";
    if (!phrase.starts_with(one))
        return false;
    phrase.remove_prefix(one.size());
    if (vi_has_spoken_form(vi_verbalizer_short_units(), phrase))
        return true;
    for (const TsvRow& prefix : vi_verbalizer_short_si_prefixes()) {
        // The length test guards the index after it and also demands something beyond the prefix.
        // With a prefix spoken "ki lô" and a unit spoken "gam", "một ki lô gam" is cut to "ki lô
        // gam", the space after "ki lô" is found, and "gam" is looked up. A failed lookup moves on
        // to the next prefix.
        if (prefix.size() < 2 || !phrase.starts_with(prefix[1]) || phrase.size() <= prefix[1].size() ||
            phrase[prefix[1].size()] != ' ')
            continue;
        if (vi_has_spoken_form(vi_verbalizer_short_units(), phrase.substr(prefix[1].size() + 1)))
            return true;
    }
    return false;
}

bool per_unit_phrase(std::string_view phrase)
{
    return vi_has_spoken_form(vi_verbalizer_per_unit_words(), phrase) || counted_unit(phrase);
}

} // namespace

// Optional fields are peeled off both ends of a view until the bare amount is left, which must
// then match one shape exactly. The peeling order fixes the accepted layout: sign, amount, flag,
// per-unit phrase, flag. The children themselves are not changed.
std::optional<std::string> vi_verbalize_money(const FieldList& children)
{
    std::span<const TokenField> f(children);
    const ViSign sign = vi_leading_sign(f);
    if (sign == ViSign::invalid)
        return std::nullopt;
    if (sign == ViSign::negative)
        f = f.subspan(1);
    if (!f.empty() && is_flag(f.back()))
        f = f.first(f.size() - 1);
    const std::string* per_unit = nullptr;
    if (!f.empty() && f.back().key == "morphosyntactic_features" && vi_is_quoted(f.back())) {
        per_unit = &f.back().value;
        f = f.first(f.size() - 1);
    }
    // A flag still here stood before the per-unit phrase or before another flag, and is accepted
    // only right after currency_min. So integer_part, currency_maj, flag, morphosyntactic_features
    // is refused.
    if (!f.empty() && is_flag(f.back())) {
        f = f.first(f.size() - 1);
        if (f.empty() || f.back().key != "currency_min")
            return std::nullopt;
    }
    if (per_unit != nullptr && !per_unit_phrase(*per_unit))
        return std::nullopt;
    // The sign word brings its own trailing space. "phẩy" is spoken only when the fraction belongs
    // to the major currency: "hai", "năm", "đô la" give "hai phẩy năm đô la", while a fraction
    // with its own currency_min is read as a second amount after the first.
    std::string out = sign == ViSign::negative ? std::string(vi_negative_word) : std::string();
    if (vi_has_shape(f, {"integer_part", "currency_maj", "fractional_part", "currency_min"}))
        out += f[0].value + " " + f[1].value + " " + f[2].value + " " + f[3].value;
    else if (vi_has_shape(f, {"integer_part", "currency_maj"}))
        out += f[0].value + " " + f[1].value;
    else if (vi_has_shape(f, {"integer_part", "quantity", "currency_maj"}))
        out += f[0].value + " " + f[1].value + " " + f[2].value;
    else if (vi_has_shape(f, {"integer_part", "fractional_part", "currency_maj"}))
        out += f[0].value + " phẩy " + f[1].value + " " + f[2].value;
    else if (vi_has_shape(f, {"integer_part", "fractional_part", "quantity", "currency_maj"}))
        out += f[0].value + " phẩy " + f[1].value + " " + f[2].value + " " + f[3].value;
    else if (vi_has_shape(f, {"fractional_part", "currency_min"}))
        out += f[0].value + " " + f[1].value;
    else
        return std::nullopt;
    if (per_unit != nullptr)
        out += " " + *per_unit;
    return out;
}

} // namespace tavro::normaliser::vi
