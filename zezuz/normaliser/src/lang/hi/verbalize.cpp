/*
 * Turns one tagged Hindi token, held as an ordered list of fields, into spoken words, and tidies
 * the spacing of finished text. hi_verbalize_token passes a plain name through, or hands a nested
 * token to the function that token_classes lists for its class. Those functions walk the fields
 * with a cursor that moves forward, so the order of the fields decides which reading fits, and a
 * token that fits none yields no value rather than partial words. hi_postprocess stands apart from
 * this path: it works on text, not on fields.
 */
#include "lang/common/repeated_word.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/hi/hindi.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::hi {
namespace {

// The spoken sign before a number; none for a marker not allowed here.
std::optional<std::string_view> read_sign_marker(FieldCursor& cursor, bool section_and_copyright)
{
    // Three outcomes must stay apart: an empty view means there is no marker and reading goes on,
    // nullopt means a marker that cannot be spoken here and refuses the token, and anything else
    // is the words. The views point at literals, so they outlive the cursor.
    if (at_end(cursor) || (*cursor.fields)[cursor.index].key != "negative")
        return std::string_view();
    const auto value = next_string_field(cursor, "negative");
    if (!value)
        return std::nullopt;
    // The words carry a space at both ends because callers append the number directly: "true"
    // before "पाँच" gives " ऋणात्मक पाँच".
    if (*value == "true")
        return " ऋणात्मक ";
    if (*value == "plus")
        return " प्लस ";
    if (*value == "approx")
        return " लगभग ";
    if (*value == "plus_minus")
        return " धन या ऋण ";
    // Of the callers, verbalize_cardinal alone passes true, so "section" on a decimal, an amount
    // or a fraction falls through to nullopt.
    if (section_and_copyright && *value == "section")
        return " धारा ";
    if (section_and_copyright && *value == "copyright")
        return " कॉपीराइट ";
    return std::nullopt;
}

std::optional<std::string> verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto marker = read_sign_marker(cursor, true);
    if (!marker)
        return std::nullopt;
    const auto integer = next_string_field(cursor, "integer");
    // Leftover fields refuse the token, since they would otherwise be dropped from the speech
    // unnoticed.
    if (!integer || !at_end(cursor))
        return std::nullopt;
    return std::string(*marker) + std::string(*integer);
}

std::optional<std::string> verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto marker = read_sign_marker(cursor, false);
    if (!marker)
        return std::nullopt;
    const auto integer = next_string_field(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    const OptionalFieldValue fraction = next_optional_string_field(cursor, "fractional_part");
    const OptionalFieldValue quantity = next_optional_string_field(cursor, "quantity");
    // An absent fraction or quantity is fine, and an integer alone is a valid decimal; a malformed
    // or leftover field is not.
    if (fraction.outcome == OptionalField::error || quantity.outcome == OptionalField::error || !at_end(cursor))
        return std::nullopt;
    std::string out = std::string(*marker) + std::string(*integer);
    if (fraction.outcome == OptionalField::present)
        out += " दशमलव " + std::string(fraction.value);
    // The quantity is matched by its written form and replaced by its spoken one. One that the
    // table lacks refuses the whole token instead of being copied through.
    if (quantity.outcome == OptionalField::present) {
        const auto& powers = hi_power_of_ten_words();
        const auto found = std::find_if(powers.begin(), powers.end(),
                                        [&](const HindiPair& power) { return power.written == quantity.value; });
        if (found == powers.end())
            return std::nullopt;
        out += ' ';
        out += found->spoken;
    }
    return out;
}

std::optional<std::string> verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // A ready-made phrase must stand alone, so a field after it refuses the token. Going on to
    // "hours" relies on a miss leaving the cursor where it was.
    if (const auto words = next_string_field(cursor, "morphosyntactic_features"))
        return at_end(cursor) ? std::optional<std::string>(*words) : std::nullopt;
    const auto hours = next_string_field(cursor, "hours");
    if (!hours)
        return std::nullopt;
    const OptionalFieldValue minutes = next_optional_string_field(cursor, "minutes");
    const OptionalFieldValue seconds = next_optional_string_field(cursor, "seconds");
    if (minutes.outcome == OptionalField::error || seconds.outcome == OptionalField::error || !at_end(cursor))
        return std::nullopt;
    // Hours alone take "बजे", while minutes change the link to "बजकर": "दस" and "पाँच" give "दस
    // बजकर पाँच मिनट". Seconds need minutes, so hours with seconds alone are refused.
    if (minutes.outcome == OptionalField::absent)
        return seconds.outcome == OptionalField::absent ? std::optional(std::string(*hours) + " बजे") : std::nullopt;
    std::string out = std::string(*hours) + " बजकर " + std::string(minutes.value) + " मिनट";
    if (seconds.outcome == OptionalField::present)
        out += " " + std::string(seconds.value) + " सेकंड";
    return out;
}

std::optional<std::string> verbalize_measure(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // The place of "units" picks the shape. In front it must be "address", and the cardinal after
    // it is spoken without a unit; otherwise the number comes first and the unit last.
    if (const auto units = next_string_field(cursor, "units")) {
        if (*units != "address")
            return std::nullopt;
        const FieldList* cardinal = next_nested_field(cursor, "cardinal");
        if (cardinal == nullptr)
            return std::nullopt;
        // Each call consumes one order marker, hence the empty body; the markers must be gone
        // before the end check.
        while (skip_preserve_order(cursor)) {
        }
        return at_end(cursor) ? verbalize_cardinal(*cardinal) : std::nullopt;
    }
    // The cardinal is tried when there is no decimal field, not when a decimal fails to verbalize.
    // A failure leaves the number empty and is caught together with the unit below.
    std::optional<std::string> number;
    if (const FieldList* decimal = next_nested_field(cursor, "decimal"))
        number = verbalize_decimal(*decimal);
    else if (const FieldList* cardinal = next_nested_field(cursor, "cardinal"))
        number = verbalize_cardinal(*cardinal);
    const auto units = next_string_field(cursor, "units");
    if (!number || !units || *units == "address" || !at_end(cursor))
        return std::nullopt;
    return *number + " " + std::string(*units);
}

bool known_currency(std::string_view name)
{
    // Known means listed in the table of minor units; verbalize_money speaks a fraction of a
    // currency under that condition alone.
    return hi_currency_minor_units().contains(std::string(name));
}

std::optional<std::string> verbalize_money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto marker = read_sign_marker(cursor, false);
    if (!marker)
        return std::nullopt;
    const std::string sign(*marker);
    std::optional<std::string_view> currency = next_string_field(cursor, "currency_maj");
    // Remembered because the currency may stand before or after the integer, and the two orders
    // allow different shapes below.
    const bool currency_first = currency.has_value();
    const auto integer = next_string_field(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    const OptionalFieldValue fraction = next_optional_string_field(cursor, "fractional_part");
    if (fraction.outcome == OptionalField::error)
        return std::nullopt;
    if (!currency_first)
        currency = next_string_field(cursor, "currency_maj");
    if (!currency)
        return std::nullopt;
    const OptionalFieldValue minor = next_optional_string_field(cursor, "currency_min");
    if (minor.outcome == OptionalField::error)
        return std::nullopt;
    // Order markers are skipped for the integer-first order alone, and before "per_unit" is looked
    // for.
    if (!currency_first)
        while (skip_preserve_order(cursor)) {
        }
    const OptionalFieldValue per_unit = next_optional_string_field(cursor, "per_unit");
    if (per_unit.outcome == OptionalField::error || !at_end(cursor))
        return std::nullopt;
    const bool has_fraction = fraction.outcome == OptionalField::present;
    const bool has_minor = minor.outcome == OptionalField::present;
    const bool known = known_currency(*currency);
    std::string out;
    // A whole amount needs the currency after the integer: "पाँच" then "रुपये" gives "पाँच रुपये".
    if (!has_fraction && !has_minor) {
        if (currency_first)
            return std::nullopt;
        out = sign + std::string(*integer) + " " + std::string(*currency);
    } else if (has_fraction && !has_minor) {
        // Without a minor unit the fraction is read as a decimal, which needs a known currency
        // written first.
        if (!currency_first || !known)
            return std::nullopt;
        out = sign + std::string(*integer) + " दशमलव " + std::string(fraction.value) + " " + std::string(*currency);
    } else if (has_fraction && has_minor && known) {
        // A zero major amount is left unspoken: "शून्य", "पचास" and "पैसे" give "पचास पैसे". The
        // comparison is with the spoken word, so the integer has to arrive already in words.
        if (*integer == "शून्य")
            out = sign + std::string(fraction.value) + " " + std::string(minor.value);
        else
            out = sign + std::string(*integer) + " " + std::string(*currency) + " " + std::string(fraction.value) + " " +
                  std::string(minor.value);
    } else {
        // Reached by a minor unit with no fraction, and by a fraction and minor unit of an unknown
        // currency.
        return std::nullopt;
    }
    if (per_unit.outcome == OptionalField::present)
        out += " " + std::string(per_unit.value);
    return out;
}

std::optional<std::string> verbalize_date(const FieldList& fields)
{
    // Trailing fields that only steer the order are peeled off, and the count left selects the
    // shapes to try: month, day, year and an order marker leave 3. A "field_order" longer than one
    // character stops the peeling and counts as a field.
    std::size_t used = fields.size();
    while (used > 0) {
        const TokenField& last = fields[used - 1];
        const bool order = last.kind == TokenField::Kind::preserve_order;
        const bool field_order = last.key == "field_order" && last.kind == TokenField::Kind::text &&
                                 to_code_points(last.value).size() == 1;
        if (!order && !field_order)
            break;
        --used;
    }
    // The accepted key orders, padded with empty keys to three. No two rows hold the same keys in
    // the same order, so at most one can fit and the order of the rows does not matter.
    static constexpr std::array<std::array<std::string_view, 3>, 7> shapes{{
        {"era", "", ""},
        {"month", "year", ""},
        {"month", "day", ""},
        {"day", "month", ""},
        {"month", "day", "year"},
        {"year", "month", "day"},
        {"day", "month", "year"},
    }};
    for (const auto& shape : shapes) {
        const std::size_t size = std::count_if(shape.begin(), shape.end(), [](auto key) { return !key.empty(); });
        if (size != used)
            continue;
        // Cursor and output start afresh for each shape, so a half-matched row leaves nothing
        // behind. With no fields left to speak, no row has the right size and the date is refused.
        FieldCursor cursor{&fields};
        std::string out;
        bool fits = true;
        for (std::size_t i = 0; i < size && fits; ++i) {
            const auto value = next_string_field(cursor, shape[i]);
            fits = value.has_value();
            if (fits) {
                if (!out.empty())
                    out += ' ';
                out += *value;
            }
        }
        if (fits)
            return out;
    }
    return std::nullopt;
}

std::optional<std::string> verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto marker = read_sign_marker(cursor, false);
    if (!marker)
        return std::nullopt;
    const OptionalFieldValue words = next_optional_string_field(cursor, "morphosyntactic_features");
    if (words.outcome == OptionalField::error)
        return std::nullopt;
    // As for a time, a ready-made phrase excludes further fields, but here the sign may precede
    // it.
    if (words.outcome == OptionalField::present)
        return at_end(cursor) ? std::optional(std::string(*marker) + std::string(words.value)) : std::nullopt;
    const OptionalFieldValue integer = next_optional_string_field(cursor, "integer_part");
    const auto numerator = next_string_field(cursor, "numerator");
    const auto denominator = next_string_field(cursor, "denominator");
    if (integer.outcome == OptionalField::error || !numerator || !denominator || !at_end(cursor))
        return std::nullopt;
    // "तीन" over "चार" gives "तीन बटा चार"; a whole number, if present, goes in front.
    const std::string over = std::string(*numerator) + " बटा " + std::string(*denominator);
    if (integer.outcome == OptionalField::present)
        return std::string(*marker) + std::string(integer.value) + "  और " + over;
    return std::string(*marker) + over;
}

// The integer of an ordinal, whatever follows it.
std::optional<std::string> verbalize_ordinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    if (const auto integer = next_string_field(cursor, "integer"))
        return std::string(*integer);
    return std::nullopt;
}

using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
// The shared signature lets a new class be added as one row. The functions also call each other
// directly, as verbalize_measure does for its number.
constexpr TokenClass<ListVerbalizer> token_classes[] = {
    {"cardinal", verbalize_cardinal},   {"decimal", verbalize_decimal},
    {"time", verbalize_time},           {"measure", verbalize_measure},
    {"money", verbalize_money},         {"date", verbalize_date},
    {"telephone", verbalize_telephone}, {"roman", hi_verbalize_roman},
    {"electronic", hi_verbalize_electronic}, {"fraction", verbalize_fraction},
    {"ordinal", verbalize_ordinal},
};

bool is_punctuation(char32_t c)
{
    // Built on the first call and reused, since this is asked for each character of a text. The
    // danda is tested by itself, so it counts whatever the matcher holds.
    static const SpanMatcher marks = span_matcher_new_plain(0);
    return c == U'।' || char_set_contains(marks.members(), c);
}

bool is_opening(char32_t c)
{
    // These marks can open a phrase, so the space before them is kept; quotes, hyphen and dash are
    // here because they may stand on either side.
    return std::u32string_view(U"\"'(-<[{«\u2014").find(c) != std::u32string_view::npos;
}

} // namespace

std::optional<std::string> hi_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& token = fields[0];
    std::optional<std::string> out;
    if (token.kind == TokenField::Kind::text) {
        // A name holding a plain space is refused, but a no-break space passes this test and
        // becomes a plain space on return.
        if (token.key != "name" || token.value.find(' ') != std::string::npos)
            return std::nullopt;
        out = token.value;
    } else if (token.kind == TokenField::Kind::nested) {
        out = verbalize_token_class(fields, token_classes);
    }
    if (!out)
        return std::nullopt;
    return nbsp_to_space(*out);
}

std::string hi_postprocess(std::string text)
{
    // verbalize_time adds "बजे" after the hour, so a text that already had the word beside the
    // token would say it twice.
    text = drop_repeated_word(std::move(text), "बजे");
    std::u32string spaced;
    for (const char32_t c : to_code_points(text)) {
        // Removes the space already written before a closing mark: "पाँच ।" becomes "पाँच।". One
        // space goes per mark, so two spaces leave one.
        if (is_punctuation(c) && !is_opening(c) && !spaced.empty() && spaced.back() == U' ')
            spaced.pop_back();
        spaced += c;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < spaced.size(); ++i) {
        // Drops the space after an opening bracket, turning "( पाँच" into "(पाँच". Testing i first
        // keeps the look back inside the text.
        if (spaced[i] == U' ' && i > 0 && std::u32string_view(U"(<[{").find(spaced[i - 1]) != std::u32string_view::npos)
            continue;
        append_utf8(out, spaced[i]);
    }
    return out;
}

} // namespace tavro::normaliser::hi
