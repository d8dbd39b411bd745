// Numbers with units of measure, stand-alone unit signs, signs before an
// amount, "okolo" and ranges.

#include "lang/sk/classes.h"
#include "lang/common/one_space.h"
#include "lang/sk/tables.h"

namespace tavro::normaliser::sk {
namespace {

// Reads amounts with a unit, such as "5 kg", along with lone unit signs, approximations and
// ranges. sk_measure_alternatives first peels off a leading sign with split_sign, then passes the
// rest to sk_measure_reading, both as one amount and as the right side of a range.
// sk_measure_reading finds the unit at the end of the text and lets the kind of number before it
// choose the case of the unit.
struct SignedRest {
    std::string_view prefix;
    std::string_view rest;
};

// Cuts one sign and the spaces after it. Each spoken prefix ends in a space, so callers can put it
// straight before the words: "~5 kg" gives "približne " and "5 kg".
SignedRest split_sign(std::string_view text)
{
    if (text.starts_with('-'))
        return {"mínus ", trim_leading_spaces(text.substr(1))};
    // The minus sign U+2212 takes three bytes in UTF-8 and the plus-minus sign below takes two,
    // hence the different cuts.
    if (text.size() >= 3 && text.starts_with("\u2212"))
        return {"mínus ", trim_leading_spaces(text.substr(3))};
    if (text.starts_with('~'))
        return {"približne ", trim_leading_spaces(text.substr(1))};
    if (text.size() >= 2 && text.starts_with("\u00B1"))
        return {"plus-mínus ", trim_leading_spaces(text.substr(2))};
    return {"", text};
}

} // namespace

std::optional<std::string> sk_measure_reading(std::string_view text, bool per_one)
{
    // A cheap test on the last byte spares most texts the walk through the units. The cast keeps
    // bytes above 127, as at the end of "°", from turning negative where char is signed.
    if (text.empty() || !sk_unit_form_ends_with(static_cast<unsigned char>(text.back())))
        return std::nullopt;
    for (const Unit& unit : sk_units()) {
        for (const std::string& form : unit.forms) {
            // A form that fits does not settle the unit: "m" also ends "5 cm" and leaves "5 c",
            // which is no number, so the loops go on to the next form.
            if (!text.ends_with(form))
                continue;
            const std::string_view amount = trim_trailing_spaces(text.substr(0, text.size() - form.size()));
            // Decimals are tried first because they take the unit in the genitive singular, while
            // whole numbers agree with it by count.
            if (const auto decimal = sk_decimal_words(amount))
                return sk_recognise_only() ? std::string() : join_words(*decimal, unit.genitive_singular);
            // This has to precede sk_count_with_noun, which would also accept "1" but give the
            // nominative.
            if (per_one && amount == "1")
                return sk_recognise_only() ? std::string()
                                           : join_words(unit.gender == "f" ? "jednej" : "jedného", unit.genitive_singular);
            if (auto counted = sk_count_with_noun(amount, unit.singular, unit.plural, unit.genitive_plural, unit.gender))
                return counted;
        }
    }
    return std::nullopt;
}

Alternatives sk_measure_alternatives(std::string_view text)
{
    Alternatives list;
    for (const auto& sign : {std::pair<std::string_view, std::string_view>{"%", "percento"},
                             {"°", "stupeň"},
                             {"‰", "promile"}})
        if (text == sign.first)
            add_alternative(list, 0.0, [&] { return std::string(sign.second); });
    if (text.size() >= 5) {
        for (std::string_view lead : {std::string_view("okolo"), std::string_view("Okolo")}) {
            if (!text.starts_with(lead))
                continue;
            // "okolo" is five bytes long and governs the genitive, hence per_one: "okolo 1 kg" is
            // read with "jedného". The reading starts in lower case for both spellings.
            if (const auto reading = sk_measure_reading(drop_one_leading_space(text.substr(5)), true))
                add_alternative(list, 0.0, [&] { return "okolo " + *reading; });
        }
    }
    const SignedRest signed_rest = split_sign(text);
    if (const auto reading = sk_measure_reading(signed_rest.rest, false))
        add_alternative(list, 0.0, [&] { return std::string(signed_rest.prefix) + *reading; });
    // The sign is already gone, so a leading minus is not taken for a range dash, and the prefix
    // is spoken once for the whole range: "~5-10 km" becomes "približne", 5, "až", 10 with the
    // unit.
    for (std::size_t dash : sk_dash_positions(signed_rest.rest, U"-\u2013\u2014")) {
        const std::string_view left_text = trim_trailing_spaces(signed_rest.rest.substr(0, dash));
        const std::string_view right_text =
            trim_leading_spaces(signed_rest.rest.substr(dash + sk_char_length(signed_rest.rest, dash)));
        // The left side is a bare number, whole or decimal, and only the right side carries the
        // unit.
        auto left = sk_number_words(left_text);
        if (!left)
            left = sk_decimal_words(left_text);
        const auto right = sk_measure_reading(right_text, false);
        if (left && right)
            add_alternative(list, 0.0,
                            [&] { return std::string(signed_rest.prefix) + *left + " až " + *right; });
    }
    return list;
}

} // namespace tavro::normaliser::sk
