/*
 * Reads a span text as a cardinal, decimal, fraction, ordinal or telephone number and appends a
 * token text with a score for each way that fits. The readers work independently and append
 * nothing when a text does not fit, so one text can get several readings. Where a sign is allowed
 * it is split off first, written as a field ahead of the number and also passed on as the negative
 * flag. While the thread proposes, the same checks run and the same number of readings is
 * appended, but their texts stay empty. The small helpers for spaces, dashes and tokens serve
 * other readers as well.
 */
#include "lang/ms/number.h"
#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/ms/readings.h"
#include "lang/ms/tables.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::ms {
namespace {

// One way to speak a separator between two numbers. Rows that share a separator are alternatives,
// and each that fits adds its own reading: "3-5" gives both "tiga sampai lima" and "tiga hingga
// lima" with score 0.
struct Joining {
    std::string_view separator;
    std::string_view word;
    double score;
};
constexpr std::array<Joining, 8> joinings{{{"-", "sampai", 0},
                                           {"\u2013", "sampai", 0},
                                           {"-", "hingga", 0},
                                           {"\u2013", "hingga", 0},
                                           {":", "nisbah", 0.1},
                                           {":", "banding", 0.1},
                                           {"+", "tambah", 0.1},
                                           {"=", "sama dengan", 0.1}}};

std::string cardinal_text(std::string_view sign_field, std::string_view words)
{
    if (ms_proposing())
        return {};
    return "cardinal { " + std::string(sign_field) + field_text("integer", words) + " }";
}

void add_joined_pairs(std::string_view text, Readings& out)
{
    for (const Joining& joining : joinings) {
        // Only the first separator splits the text. In "1-2-3" the right side is "2-3", which the
        // speller refuses, so no reading comes of it.
        const std::size_t at = text.find(joining.separator);
        if (at == std::string_view::npos)
            continue;
        std::string_view left = text.substr(0, at);
        std::string_view right = text.substr(at + joining.separator.size());
        // Spaces are accepted around these two signs only: "2 + 3" is read here, while "2 - 3"
        // leaves "2 " on the left, which the speller refuses.
        if (joining.separator == "+" || joining.separator == "=") {
            left = drop_one_trailing_space(left);
            right = drop_one_leading_space(right);
        }
        const auto left_words = ms_spell_grouped_number(left);
        if (!left_words)
            continue;
        const auto join = [&](std::string_view right_words) {
            return ms_proposing() ? std::string()
                                  : *left_words + " " + std::string(joining.word) + " " + std::string(right_words);
        };
        if (const auto right_words = ms_spell_grouped_number(right))
            out.push_back({cardinal_text({}, join(*right_words)), joining.score});
        // After a colon the right side is also read digit by digit with a further 0.1 on the
        // score. "1:05" has only this form, since the leading zero stops the number speller: "satu
        // nisbah kosong lima" with score 0.2.
        if (joining.separator == ":")
            if (const auto right_digits = ms_spell_digits(right))
                out.push_back({cardinal_text({}, join(*right_digits)), joining.score + 0.1});
    }
}

// Reads "1,2,3" as "satu, dua, tiga". A piece is a plain number of up to three digits without
// spaces, and one bad piece drops the whole list. "1,234,567" fits as well, so it gets a list
// reading beside its grouped number.
void add_comma_list(std::string_view text, Readings& out)
{
    std::string list;
    std::size_t pieces = 0;
    std::size_t from = 0;
    // Running up to and including the size makes a trailing comma yield an empty piece, which the
    // speller refuses, so "1,2,3," is no list.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view piece = text.substr(from, comma - from);
        const auto words = piece.size() <= 3 ? ms_spell_number(piece) : std::nullopt;
        if (!words)
            return;
        if (pieces++ > 0)
            list += ", ";
        list += *words;
        from = comma + 1;
    }
    // Two pieces are not enough for a list, so "1,5" is left to the decimal reader.
    if (pieces >= 3)
        out.push_back({cardinal_text({}, list), 0});
}

// A fraction text: one fraction character, or numerator and denominator
// apart by " / ", "/" or U+2044.
struct FractionWords {
    std::string numerator, denominator;
};

std::optional<FractionWords> read_fraction_text(std::string_view text)
{
    const std::size_t vulgar = ms_vulgar_fraction_length(text);
    // The fraction character must be the whole text; a longer text goes on to the slash forms.
    if (vulgar != 0 && vulgar == text.size()) {
        const TsvRow& row = *ms_rows_ending(ms_vulgar_fractions(), text).front();
        if (ms_proposing())
            return FractionWords{};
        return FractionWords{row[1], row[2]};
    }
    // The spaced form is looked for first. A bare "/" would also be found in "1 / 2", but it would
    // leave "1 " and " 2", which ms_spell_number refuses.
    std::size_t at = text.find(" / ");
    std::size_t width = 3;
    if (at == std::string_view::npos) {
        at = text.find('/');
        width = 1;
    }
    if (at == std::string_view::npos) {
        at = text.find("\u2044");
        // U+2044 takes three bytes in UTF-8, the same width as " / ".
        width = 3;
    }
    if (at == std::string_view::npos)
        return std::nullopt;
    // Both parts must be plain numbers without group marks or leading zeros, so "1.000/3" is not
    // read.
    auto numerator = ms_spell_number(text.substr(0, at));
    auto denominator = ms_spell_number(text.substr(at + width));
    if (!numerator || !denominator)
        return std::nullopt;
    return FractionWords{std::move(*numerator), std::move(*denominator)};
}

// Adds one fraction token, or nothing when the text is no fraction. Without integer_words the
// token has no integer_part field.
void add_fraction(std::string_view sign_field, const std::optional<std::string>& integer_words,
                  std::string_view fraction_text, Readings& out, bool negative)
{
    const auto fraction = read_fraction_text(fraction_text);
    if (!fraction)
        return;
    std::string text;
    if (!ms_proposing()) {
        text = "fraction { " + std::string(sign_field);
        if (integer_words)
            text += field_text("integer_part", *integer_words) + " ";
        text += field_text("numerator", fraction->numerator) + " " + field_text("denominator", fraction->denominator) +
                " preserve_order: true }";
    }
    out.push_back({std::move(text), 0, negative});
}

} // namespace

// Gives the length in bytes of the fraction character at the start of the text. 0 stands for none,
// so callers use the result both as a test and as a width.
std::size_t ms_vulgar_fraction_length(std::string_view text)
{
    // Every fraction character starts with one of these two bytes.
    if (text.empty() || (text.front() != '\xC2' && text.front() != '\xE2'))
        return 0;
    for (const TsvRow& row : ms_vulgar_fractions().rows())
        if (text.starts_with(row.front()))
            return row.front().size();
    return 0;
}

// Gives the width in bytes of one space at the end: 1 for a plain space, 2 for U+00A0, 3 for
// U+202F, and 0 for none. Callers cut exactly that many bytes, so a second space stays in the
// text.
std::size_t ms_space_before_end(std::string_view text)
{
    for (std::string_view space : {" ", "\u00A0", "\u202F"})
        if (text.size() > space.size() - 1 && text.ends_with(space))
            return space.size();
    return 0;
}

std::size_t ms_space_at_start(std::string_view text)
{
    for (std::string_view space : {" ", "\u00A0", "\u202F"})
        if (text.starts_with(space))
            return space.size();
    return 0;
}

// The tail is put straight after the last field, so it must bring its own leading space.
std::string ms_token(std::string_view class_name,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> fields,
                     std::string_view tail)
{
    if (ms_proposing())
        return {};
    std::string out = std::string(class_name) + " {";
    for (const auto& [key, value] : fields)
        out += " " + field_text(key, value);
    return out + std::string(tail) + " }";
}

// Splits at the first dash only and trims one space on each side; further dashes stay in the right
// side for the caller's readers to judge.
std::optional<DashSides> ms_split_at_dash(std::string_view text, std::string_view dash)
{
    const std::size_t at = text.find(dash);
    if (at == std::string_view::npos)
        return std::nullopt;
    DashSides sides{text.substr(0, at), text.substr(at + dash.size())};
    sides.left = drop_one_trailing_space(sides.left);
    sides.right = drop_one_leading_space(sides.right);
    return sides;
}

void ms_read_number(std::string_view text, Readings& out)
{
    const SignSplit sign = ms_split_sign(text);
    if (const auto words = ms_spell_grouped_number(sign.rest))
        out.push_back({cardinal_text(ms_negative_field(sign.marker), *words), 0, sign.marker.has_value()});
    // A signed text gets the plain number reading at most; digit runs, joined pairs and lists are
    // read without a sign.
    if (sign.marker)
        return;
    // These are the digit runs that ms_spell_number refuses, so they are spoken digit by digit:
    // "007" gives "kosong kosong tujuh".
    if (is_ascii_digits(text) && ((text.size() >= 2 && text.front() == '0') || text.size() > 15))
        if (const auto digits = ms_spell_digits(text))
            out.push_back({cardinal_text({}, *digits), 0});
    // A bare digit run holds no separator, so neither helper below could add anything.
    if (is_ascii_digits(text))
        return;
    add_joined_pairs(text, out);
    add_comma_list(text, out);
}

void ms_read_decimal(std::string_view text, Readings& out)
{
    const SignSplit sign = ms_split_sign(text);
    const std::string sign_field = ms_negative_field(sign.marker);
    struct Split {
        std::string_view number;
        std::string_view scale;
    };
    // The first split takes the whole text as the number, and each scale word that ends the text
    // adds another split with that word cut off.
    std::vector<Split> splits{{sign.rest, {}}};
    for (const TsvRow* row : ms_rows_ending(ms_scale_words(), sign.rest)) {
        std::string_view number = sign.rest.substr(0, sign.rest.size() - row->front().size());
        number = drop_one_trailing_space(number);
        splits.push_back({number, row->back()});
    }
    for (const Split& split : splits) {
        // Happens when the text is a scale word alone or has nothing after its sign.
        if (split.number.empty())
            continue;
        const auto text_of = [&](std::string_view fields) {
            if (ms_proposing())
                return std::string();
            std::string token = "decimal { " + sign_field + std::string(fields);
            if (!split.scale.empty())
                token += " " + field_text("quantity", split.scale);
            return token + " preserve_order: true }";
        };
        // With a scale word a whole number counts as a decimal too, but only from 1 to 999 and
        // without group marks.
        if (!split.scale.empty() && split.number.size() <= 3 && split.number != "0")
            if (const auto words = ms_spell_number(split.number))
                out.push_back({text_of(field_text("integer_part", *words)), 0, sign.marker.has_value()});
        // Each mark is tried as the decimal mark. In "1.234,5" the full stop fails, since "234,5"
        // is not all digits, and the comma fits with "1.234" as the whole part and "5" as the
        // fraction.
        for (std::size_t at = 0; at < split.number.size(); ++at) {
            const char mark = split.number[at];
            if (mark != '.' && mark != ',')
                continue;
            const std::string_view fraction = split.number.substr(at + 1);
            // A comma before exactly three characters is taken as a group mark, so "1,234" is left
            // to ms_read_number. "1.234" is still read as a decimal, but with score 0.05 against
            // the 0 of the grouped number.
            if (mark == ',' && fraction.size() == 3)
                continue;
            const auto whole = ms_spell_grouped_number(split.number.substr(0, at));
            const auto digits = ms_spell_digits(fraction);
            if (!whole || !digits)
                continue;
            out.push_back({text_of(field_text("integer_part", *whole) + " " + field_text("fractional_part", *digits)),
                           fraction.size() == 3 ? 0.05 : 0, sign.marker.has_value()});
        }
    }
}

void ms_read_fraction(std::string_view text, Readings& out)
{
    const SignSplit sign = ms_split_sign(text);
    const std::string sign_field = ms_negative_field(sign.marker);
    const bool negative = sign.marker.has_value();
    const std::string_view rest = sign.rest;
    // First the whole text as a bare fraction; the loop then tries each place where an integer
    // part could end.
    add_fraction(sign_field, std::nullopt, rest, out, negative);
    // A space is skipped between integer and fraction, as in "2 1/2", while a fraction character
    // may follow directly, as in "2½". In "1 234 1/2" the first space fails because "234 1" is no
    // numerator, and the second gives the integer "1 234".
    for (std::size_t at = 0; at < rest.size(); ++at) {
        std::size_t fraction_from = 0;
        if (rest[at] == ' ')
            fraction_from = at + 1;
        else if (at > 0 && ms_vulgar_fraction_length(rest.substr(at)) != 0)
            fraction_from = at;
        else
            continue;
        const auto integer_words = ms_spell_grouped_number(rest.substr(0, at));
        if (integer_words)
            add_fraction(sign_field, integer_words, rest.substr(fraction_from), out, negative);
    }
}

void ms_read_ordinal(std::string_view text, Readings& out)
{
    std::string_view rest;
    // The hyphen forms must be tested first. Otherwise "ke-3" would match "ke" and leave "-3",
    // which the speller refuses.
    if (text.starts_with("ke-") || text.starts_with("Ke-"))
        rest = text.substr(3);
    else if (text.starts_with("ke") || text.starts_with("Ke"))
        rest = text.substr(2);
    else
        return;
    if (const auto words = ms_spell_grouped_number(rest))
        out.push_back({ms_proposing() ? std::string() : "ordinal { " + field_text("integer", *words) + " }", 0});
}

// A number must start with "+", "0" or "(0". "+60 12-345 6789" gives the country text "plus enam
// kosong" and the groups 12, 345 and 6789, nine digits in all.
void ms_read_telephone(std::string_view text, Readings& out)
{
    std::string country;
    std::string_view rest = text;
    if (rest.starts_with('+')) {
        const std::size_t end = rest.find_first_of(" -");
        // The first space or hyphen after the plus sign ends the country code, which must have one
        // to three digits.
        if (end == std::string_view::npos || end < 2 || end > 4)
            return;
        const auto code = ms_spell_digits(rest.substr(1, end - 1));
        if (!code)
            return;
        country = "plus " + *code;
        rest = rest.substr(end + 1);
    } else if (!rest.starts_with('0') && !rest.starts_with("(0")) {
        return;
    }
    std::vector<std::string_view> groups;
    if (rest.starts_with('(')) {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos)
            return;
        // The digits in brackets become the first group and count towards the length like the
        // others.
        groups.push_back(rest.substr(1, close - 1));
        rest = rest.substr(close + 1);
        rest = drop_one_leading_space(rest);
    }
    std::size_t from = 0;
    while (from <= rest.size()) {
        const std::size_t cut = std::min(rest.find_first_of(" -.", from), rest.size());
        groups.push_back(rest.substr(from, cut - from));
        from = cut + 1;
    }
    std::size_t digits = 0;
    for (std::string_view group : groups) {
        if (!is_ascii_digits(group))
            return;
        digits += group.size();
    }
    // Groups of 2, 2 and 4 digits look like a date such as "01-02-2024" and would pass the length
    // check with their 8 digits. A country code rules the date out.
    const bool date_shape = groups.size() == 3 && groups[0].size() == 2 && groups[1].size() == 2 &&
                            groups[2].size() == 4 && country.empty();
    // Digits of the country code are not counted in the seven.
    if (date_shape || digits < 7)
        return;
    if (ms_proposing()) {
        out.push_back({});
        return;
    }
    std::string number;
    for (std::string_view group : groups) {
        if (!number.empty())
            number += ' ';
        // The value is there to take: the groups have passed is_ascii_digits, the one check that
        // ms_spell_digits makes.
        number += *ms_spell_digits(group);
    }
    std::string token = "telephone { ";
    if (!country.empty())
        token += field_text("country_code", country) + " ";
    out.push_back({token + field_text("number_part", number) + " preserve_order: true }", 0});
}

} // namespace tavro::normaliser::ms
