/*
 * Finds the ways a span can be read as a number and writes each out as token text. NumberReading
 * joins the two halves: the functions that collect readings test the shape and store a form, a
 * score and pieces of the text, and id_number_reading_text later turns these into words without
 * reporting a failure. A form may therefore be stored only when its pieces have passed the parser
 * that the text step relies on. One span can give several readings, and the id_read_ functions
 * hand them to the emitter with number_base_cost added.
 */
#include "lang/id/numeric.h"

#include "lang/id/number.h"
#include "lang/id/tables.h"
#include "lang/id/text_parts.h"
#include "text/split.h"

#include <array>
#include <optional>
#include <utility>

namespace tavro::normaliser::id {
namespace {

constexpr double point_score = 0.05;
constexpr double ratio_score = 0.1;
constexpr double ratio_digits_score = 0.2;

// The text has to be one that id_parse_grouped_number accepts; another would come out as "nol".
std::string grouped_words(std::string_view digits)
{
    return id_cardinal_words(id_parse_grouped_number(digits).value_or(0));
}

// Ends in a space so that the next field can follow directly. The key is "negative" for "sekitar"
// and "kurang lebih" too.
std::string sign_field(std::string_view marker)
{
    return marker.empty() ? std::string() : id_field("negative", marker) + " ";
}

// Three pieces at least, as two around one comma are a decimal: "1,2,3" is a list, "1,5" is not.
// Each piece is a plain number of at most three digits, so "1,,2" and "1,05,2" fail.
bool is_comma_list(std::string_view text)
{
    std::size_t pieces = 0;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(',', at);
        const std::string_view piece = text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        if (piece.size() > 3 || !id_plain_number(piece))
            return false;
        ++pieces;
        if (next == std::string_view::npos)
            return pieces >= 3;
        at = next + 1;
    }
}

// Only for text that is_comma_list has accepted, since the optional is read unchecked.
// id_cardinal_words puts no space before its first word, so "1,2,3" becomes "satu, dua, tiga" with
// nothing doubled.
std::string comma_list_words(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(',', at);
        if (at > 0)
            out += ", ";
        id_cardinal_words(*id_plain_number(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at)), out);
        if (next == std::string_view::npos)
            return out;
        at = next + 1;
    }
}

// Both sides must be whole numbers: "10-20" passes and is spoken with "sampai", while "1-2-3"
// fails.
void add_ranges(std::string_view text, NumberReadings& out)
{
    for (std::string_view dash : {"-", "\u2013"}) {
        const std::optional<SplitSides> sides = split_first(text, dash);
        if (sides && id_parse_grouped_number(sides->before) && id_parse_grouped_number(sides->after))
            out.push_back({NumberReading::Form::range, 0, {}, sides->before, sides->after, {}});
    }
}

// The two forms are tried independently. "1.234,5" is a comma decimal only: "1" stands before its
// first point, but the "234,5" after it is not all digits.
void add_decimal_forms(std::string_view n, std::string_view marker, std::string_view quantity, NumberReadings& out)
{
    if (const std::size_t comma = n.find(','); comma != std::string_view::npos) {
        const std::string_view left = n.substr(0, comma);
        const std::string_view right = n.substr(comma + 1);
        if (id_parse_grouped_number(left) && is_ascii_digits(right))
            out.push_back({NumberReading::Form::comma_decimal, 0, marker, left, right, quantity});
    }
    if (const std::size_t point = n.find('.'); point != std::string_view::npos) {
        const std::string_view left = n.substr(0, point);
        const std::string_view right = n.substr(point + 1);
        // Three digits after a point are a group of thousands: "1.500" is left to the cardinal
        // 1500, while "3.14" is a point decimal.
        if (right.size() != 3 && id_plain_number(left) && is_ascii_digits(right))
            out.push_back({NumberReading::Form::point_decimal, point_score, marker, left, right, quantity});
    }
}

struct FractionGlyph {
    std::string_view glyph;
    std::string_view numerator;
    std::string_view denominator;
};
constexpr std::array<FractionGlyph, 18> fraction_glyphs{{{"\u00BD", "satu", "dua"},
                                                         {"\u00BC", "satu", "empat"},
                                                         {"\u00BE", "tiga", "empat"},
                                                         {"\u2153", "satu", "tiga"},
                                                         {"\u2154", "dua", "tiga"},
                                                         {"\u2155", "satu", "lima"},
                                                         {"\u2156", "dua", "lima"},
                                                         {"\u2157", "tiga", "lima"},
                                                         {"\u2158", "empat", "lima"},
                                                         {"\u2159", "satu", "enam"},
                                                         {"\u215A", "lima", "enam"},
                                                         {"\u215B", "satu", "delapan"},
                                                         {"\u215C", "tiga", "delapan"},
                                                         {"\u215D", "lima", "delapan"},
                                                         {"\u215E", "tujuh", "delapan"},
                                                         {"\u2150", "satu", "tujuh"},
                                                         {"\u2151", "satu", "sembilan"},
                                                         {"\u2152", "satu", "sepuluh"}}};
// The spaced slash needs its own entry, as a bare "/" would leave spaces on the numbers, which
// id_plain_number refuses.
constexpr std::array<std::string_view, 3> fraction_slashes{" / ", "/", "\u2044"};

const FractionGlyph* glyph_of(std::string_view text)
{
    for (const FractionGlyph& row : fraction_glyphs)
        if (row.glyph == text)
            return &row;
    return nullptr;
}

struct FractionParts {
    std::string numerator;
    std::string denominator;
};

// The numerator and denominator of a fraction character or a slash form.
std::optional<FractionParts> fraction_parts(std::string_view text)
{
    if (const FractionGlyph* row = glyph_of(text))
        return FractionParts{std::string(row->numerator), std::string(row->denominator)};
    for (std::string_view slash : fraction_slashes) {
        const std::size_t at = text.find(slash);
        if (at == std::string_view::npos)
            continue;
        auto numerator = id_spell_number(text.substr(0, at));
        auto denominator = id_spell_number(text.substr(at + slash.size()));
        if (numerator && denominator)
            return FractionParts{std::move(*numerator), std::move(*denominator)};
    }
    return std::nullopt;
}

// Has to accept just what fraction_parts can split, or id_number_reading_text would write empty
// numerator and denominator fields.
bool has_fraction_shape(std::string_view text)
{
    if (glyph_of(text) != nullptr)
        return true;
    for (std::string_view slash : fraction_slashes) {
        const std::size_t at = text.find(slash);
        if (at != std::string_view::npos && id_plain_number(text.substr(0, at)) &&
            id_plain_number(text.substr(at + slash.size())))
            return true;
    }
    return false;
}

// "1½": the whole part and the character after it.
std::optional<std::pair<std::string_view, std::string_view>> split_trailing_fraction_glyph(std::string_view text)
{
    // The glyphs for a half and the quarters take two bytes in UTF-8 and the others three, so both
    // lengths are tried.
    std::size_t glyph_length = 0;
    if (text.size() > 1 && glyph_of(text.substr(text.size() - 2)) != nullptr)
        glyph_length = 2;
    else if (text.size() >= 3 && glyph_of(text.substr(text.size() - 3)) != nullptr)
        glyph_length = 3;
    if (glyph_length == 0)
        return std::nullopt;
    const std::string_view whole = text.substr(0, text.size() - glyph_length);
    if (whole.empty() || !id_parse_grouped_number(whole))
        return std::nullopt;
    return std::make_pair(whole, text.substr(text.size() - glyph_length));
}

// The lambda borrows from readings, so the emitter has to call it before this function returns.
void push_readings(std::string_view span, void (*readings_of)(std::string_view, NumberReadings&), std::int32_t id,
                   IdEmitter& out)
{
    NumberReadings readings;
    readings_of(span, readings);
    for (const NumberReading& r : readings)
        out.push(r.score + number_base_cost, id, [&r] { return id_number_reading_text(r); });
}

} // namespace

void id_fraction_readings(std::string_view text, NumberReadings& out)
{
    const SignSplit sign = id_split_sign_prefix(text);
    const std::string_view r = sign.rest;
    if (has_fraction_shape(r))
        out.push_back({NumberReading::Form::fraction, 0, sign.marker, {}, r, {}});
    // "1 1/2" splits at its first space into the whole "1" and the fraction "1/2". "1 / 2" was
    // taken by the test above and is not read twice, as the "/ 2" after its first space has no
    // fraction shape.
    const std::size_t space = r.find(' ');
    if (space == std::string_view::npos) {
        if (const auto split = split_trailing_fraction_glyph(r))
            out.push_back({NumberReading::Form::fraction, 0, sign.marker, split->first, split->second, {}});
    } else if (id_parse_grouped_number(r.substr(0, space)) && has_fraction_shape(r.substr(space + 1))) {
        out.push_back({NumberReading::Form::fraction, 0, sign.marker, r.substr(0, space), r.substr(space + 1), {}});
    }
}

void id_number_readings(std::string_view text, NumberReadings& out)
{
    const SignSplit sign = id_split_sign_prefix(text);
    if (id_parse_grouped_number(sign.rest))
        out.push_back({NumberReading::Form::cardinal, 0, sign.marker, sign.rest, {}, {}});
    // The forms below carry no marker, so a signed text such as "~2:1" or "-5-10" gives none of
    // them.
    if (!sign.marker.empty())
        return;
    // Covers digit strings the cardinal refuses, so one text does not get both: "007" for its
    // leading zeros, and strings of more than fifteen digits. A single "0" stays a cardinal.
    if (is_ascii_digits(text) && ((text.front() == '0' && text.size() > 1) || (text.front() != '0' && text.size() > 15)))
        out.push_back({NumberReading::Form::digits, 0, {}, text, {}, {}});
    add_ranges(text, out);
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view left = text.substr(0, colon);
        const std::string_view right = text.substr(colon + 1);
        // "2:30" gives two readings, "dua banding tiga puluh" and, at a higher score, "dua banding
        // tiga nol". "2:05" gives only "dua banding nol lima", as "05" is not a plain number.
        if (id_parse_grouped_number(left)) {
            if (id_parse_grouped_number(right))
                out.push_back({NumberReading::Form::ratio, ratio_score, {}, left, right, {}});
            if (is_ascii_digits(right))
                out.push_back({NumberReading::Form::ratio_digits, ratio_digits_score, {}, left, right, {}});
        }
    }
    if (text.find(',') != std::string_view::npos && is_comma_list(text))
        out.push_back({NumberReading::Form::list, 0, {}, text, {}, {}});
}

void id_decimal_readings(std::string_view text, NumberReadings& out)
{
    const SignSplit sign = id_split_sign_prefix(text);
    const std::string_view r = sign.rest;
    add_decimal_forms(r, sign.marker, {}, out);
    // r.back() below needs a character; a text that is only a sign ends here.
    if (r.empty())
        return;
    for (const IdPair& magnitude : id_magnitude_words()[static_cast<unsigned char>(r.back())]) {
        if (!r.ends_with(magnitude.written))
            continue;
        std::string_view n = r.substr(0, r.size() - magnitude.written.size());
        if (n.ends_with(' '))
            n.remove_suffix(1);
        // A whole number before a magnitude word runs from 1 to 999. With "juta" as that word, "5
        // juta" passes and "1500 juta" does not; "2,5 juta" is caught by add_decimal_forms, which
        // takes the spoken word as its quantity.
        if (n.size() <= 3 && n != "0" && id_plain_number(n))
            out.push_back({NumberReading::Form::magnitude, 0, sign.marker, n, {}, magnitude.spoken});
        add_decimal_forms(n, sign.marker, magnitude.spoken, out);
    }
}

// The form decides which parts are read: cardinal, digits, list and magnitude keep their number in
// left, ranges, ratios and decimals use both sides, and a fraction has its whole part in left, or
// nothing, and the fraction itself in right.
std::string id_number_reading_text(const NumberReading& r)
{
    using Form = NumberReading::Form;
    const auto cardinal = [](std::string_view sign, const std::string& words) {
        return "cardinal { " + std::string(sign) + id_field("integer", words) + " }";
    };
    // The key tells a comma from a point: "3,14" gives integer_part "tiga" and fractional_part
    // "satu empat", "3.14" the same words under point_part. An empty key leaves the digits out, as
    // a magnitude has none.
    const auto decimal = [&](std::string_view fraction_key) {
        std::string out = "decimal { " + sign_field(r.marker);
        out += id_field("integer_part", grouped_words(r.left));
        if (!fraction_key.empty())
            out += " " + id_field(fraction_key, id_spell_digits(r.right).value_or(std::string()));
        if (!r.quantity.empty())
            out += " " + id_field("quantity", r.quantity);
        return out + " preserve_order: true }";
    };
    switch (r.form) {
    case Form::cardinal:
        return cardinal(sign_field(r.marker), grouped_words(r.left));
    case Form::digits:
        return cardinal({}, id_spell_digits(r.left).value_or(std::string()));
    case Form::range:
        return cardinal({}, grouped_words(r.left) + " sampai " + grouped_words(r.right));
    case Form::ratio:
        return cardinal({}, grouped_words(r.left) + " banding " + grouped_words(r.right));
    case Form::ratio_digits:
        return cardinal({}, grouped_words(r.left) + " banding " + id_spell_digits(r.right).value_or(std::string()));
    case Form::list:
        return cardinal({}, comma_list_words(r.left));
    case Form::comma_decimal:
        return decimal("fractional_part");
    case Form::point_decimal:
        return decimal("point_part");
    case Form::magnitude:
        return decimal({});
    case Form::fraction: {
        const auto parts = fraction_parts(r.right);
        std::string out = "fraction { " + sign_field(r.marker);
        if (!r.left.empty())
            out += id_field("integer_part", grouped_words(r.left)) + " ";
        out += id_field("numerator", parts ? parts->numerator : std::string()) + " ";
        out += id_field("denominator", parts ? parts->denominator : std::string());
        return out + " preserve_order: true }";
    }
    }
    return {};
}

void id_read_numbers(std::string_view span, IdEmitter& out)
{
    push_readings(span, id_number_readings, reading::number, out);
}

void id_read_decimals(std::string_view span, IdEmitter& out)
{
    push_readings(span, id_decimal_readings, reading::decimal, out);
}

void id_read_fractions(std::string_view span, IdEmitter& out)
{
    push_readings(span, id_fraction_readings, reading::fraction, out);
}

void id_read_ordinal(std::string_view span, IdEmitter& out)
{
    if (span.size() < 2 || !(span.starts_with("ke") || span.starts_with("Ke")))
        return;
    // The hyphen is optional: "ke-12" and "ke12" both leave "12". A bare "ke" or "ke-" leaves
    // nothing, which the parser refuses.
    const std::string_view number = span.substr(span.size() > 2 && span[2] == '-' ? 3 : 2);
    const auto value = id_parse_grouped_number(number);
    if (!value)
        return;
    // The lambda holds its own copy of the value. The token gets "dua belas" for "ke-12", without
    // the prefix.
    out.push(number_base_cost, reading::ordinal,
             [v = *value] { return "ordinal { " + id_field("integer", id_cardinal_words(v)) + " }"; });
}

} // namespace tavro::normaliser::id
