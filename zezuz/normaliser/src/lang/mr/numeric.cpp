// Cardinals (plain, signed, ranges over an en dash), decimals, numbers with
// scale words and ordinals, at 1,100,000 plus the readings' scores.

#include "lang/mr/readers.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/common/trim_ascii_white.h"
#include "lang/mr/tables.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::mr {
namespace {

// Turns one span into numeric candidates appended to the caller's list. The entry function turns
// away spaced text with no numeric form, settles a text of digits alone on the spot, and hands
// anything else to the cardinal, decimal, fraction and ordinal readers in turn. No result is
// checked between them, so one text may gain candidates from several. The number words and scores
// come from mr_number_readings and its relatives; the code here splits off signs, scale words and
// endings and adds a weight.
constexpr std::int64_t numeric_weight = 1100000;
constexpr std::int64_t table_ordinal_weight = 1000000;
constexpr std::int64_t digit_by_digit_weight = 1600000;

// The trailing space lets callers put the result straight before the next field; an unsigned
// number gives an empty string and so no stray space.
std::string sign_part(const std::optional<std::string_view>& marker)
{
    return marker ? field_text("negative", *marker) + ' ' : std::string();
}

void tag_cardinal(std::string_view text, std::uint32_t end, Candidates& out)
{
    const SignSplit sign = mr_split_sign(text);
    const std::size_t dash = sign.rest.find("\u2013");
    // A text with an en dash is read as a range or not at all, hence the return below. Every
    // reading of the left number pairs with every reading of the right: two on the left and one on
    // the right give two candidates, and a side without readings gives none.
    if (dash != std::string_view::npos) {
        const std::string_view left = trim_ascii_white(sign.rest.substr(0, dash));
        // The en dash takes three bytes in UTF-8.
        const std::string_view right = trim_ascii_white(sign.rest.substr(dash + 3));
        for (const NumberReading& l : mr_number_readings(left, false))
            for (const NumberReading& r : mr_number_readings(right, false))
                mr_push(out, end, l.score + r.score + numeric_weight, kind::cardinal, [&] {
                    return "cardinal { " + field_text("integer", l.text + " ते " + r.text) + " }";
                });
        return;
    }
    // Digits alone never come this far, so the digit-by-digit reading asked for here serves texts
    // such as a signed number led by a zero.
    for (const NumberReading& reading : mr_number_readings(sign.rest, true))
        mr_push(out, end, reading.score + numeric_weight, kind::cardinal, [&] {
            return "cardinal { " + sign_part(sign.marker) + field_text("integer", reading.text) + " }";
        });
}

// The decimal reading of number.digits, with an optional scale word.
void push_decimal(std::string_view number, const std::optional<std::string_view>& marker,
                  std::optional<std::string_view> scale, std::uint32_t end, Candidates& out)
{
    const std::size_t stop = number.find('.');
    if (stop == std::string_view::npos)
        return;
    const std::string_view fraction = number.substr(stop + 1);
    // Spelled even while only proposing, because the result decides whether there is a candidate
    // at all. An empty fraction as in "5." and a second stop as in "3.14.15", whose fraction would
    // be "14.15", both end here.
    const auto fraction_words = mr_spell_digits(fraction);
    if (!fraction_words)
        return;
    for (const NumberReading& reading : mr_number_readings(number.substr(0, stop), false))
        mr_push(out, end, reading.score + numeric_weight, kind::decimal, [&] {
            std::string text = "decimal { " + sign_part(marker) + field_text("integer_part", reading.text) + ' ' +
                               field_text("fractional_part", *fraction_words);
            if (scale)
                text += ' ' + field_text("quantity", *scale);
            return text + " }";
        });
}

void tag_decimal(std::string_view text, std::uint32_t end, Candidates& out)
{
    const SignSplit sign = mr_split_sign(text);
    for (const TsvRow& row : mr_scale_words().rows()) {
        const std::string& word = row[0];
        if (!sign.rest.ends_with(word) || sign.rest.size() <= word.size())
            continue;
        std::string_view number = sign.rest.substr(0, sign.rest.size() - word.size());
        number = drop_one_trailing_space(number);
        if (number.empty())
            continue;
        if (number.find('.') != std::string_view::npos) {
            push_decimal(number, sign.marker, row[1], end, out);
            continue;
        }
        for (const NumberReading& reading : mr_number_readings(number, false))
            mr_push(out, end, reading.score + numeric_weight, kind::decimal, [&] {
                return "decimal { " + sign_part(sign.marker) + field_text("integer_part", reading.text) + ' ' +
                       field_text("quantity", row[1]) + " }";
            });
    }
    // This also runs after a scale word has matched, without doubling the candidate: the word is
    // then still part of the fraction, which mr_spell_digits refuses.
    push_decimal(sign.rest, sign.marker, std::nullopt, end, out);
}

// The written ordinal with its number in ASCII digits, as the table holds
// it; a number of two scripts is no written ordinal (empty).
std::string ascii_digits(std::string_view text)
{
    std::string out;
    bool ascii = false;
    bool devanagari = false;
    for (const char32_t c : code_point_string(text)) {
        // mr_digit knows two scripts, so a digit from 0x80 up is Devanagari. "५वा" becomes "5वा",
        // its ending copied as it is.
        if (const auto digit = mr_digit(c)) {
            (c < 0x80 ? ascii : devanagari) = true;
            out += static_cast<char>('0' + *digit);
        } else {
            append_utf8(out, c);
        }
    }
    return ascii && devanagari ? std::string() : out;
}

// Takes exactly two digits: "२५" gives 25 and "05" gives 5, while one digit or three give none.
std::optional<unsigned> two_digit_value(std::string_view number)
{
    const std::u32string chars = code_point_string(number);
    if (chars.size() != 2 || !mr_is_digit(chars[0]) || !mr_is_digit(chars[1]))
        return std::nullopt;
    return *mr_digit(chars[0]) * 10 + *mr_digit(chars[1]);
}

void tag_ordinal(std::string_view text, std::uint32_t end, Candidates& out)
{
    // A hit in the table ends the search, so such a number gets no second ordinal built from its
    // ending.
    if (const auto spoken = mr_ordinals().find(ascii_digits(text))) {
        mr_push(out, end, table_ordinal_weight, kind::ordinal,
                [&] { return "ordinal { " + field_text("integer", *spoken) + " }"; });
        return;
    }
    for (const TsvRow& row : mr_ordinal_endings().rows()) {
        const std::string& ending = row[0];
        if (!text.ends_with(ending) || text.size() <= ending.size())
            continue;
        const std::string_view number = text.substr(0, text.size() - ending.size());
        const auto value = two_digit_value(number);
        // Without a two-digit value this is false, so 125, or a single digit the table lacks,
        // takes the joining vowel sign between its words and the ending.
        const bool plain = value && mr_ordinal_plain_number(*value);
        for (const NumberReading& reading : mr_number_readings(number, false))
            mr_push(out, end, reading.score + numeric_weight, kind::ordinal, [&] {
                return "ordinal { " + field_text("integer", reading.text + (plain ? "" : "ा") + ending) + " }";
            });
    }
}

bool ends_with_scale_word(std::string_view text)
{
    const auto& rows = mr_scale_words().rows();
    return std::any_of(rows.begin(), rows.end(), [&](const TsvRow& row) { return text.ends_with(row[0]); });
}

} // namespace

void mr_tag_numeric(std::string_view text, std::uint32_t end, Candidates& out)
{
    // A space is read only after a leading sign, around an en dash, before a
    // scale word or in a fraction: any other spaced text has no numeric
    // reading.
    if (text.find(' ') != std::string_view::npos && text.find("\u2013") == std::string_view::npos &&
        !ends_with_scale_word(text) && !mr_holds_fraction_mark(text) &&
        mr_split_sign(text).rest.find(' ') != std::string_view::npos)
        return;
    if (mr_all_digits(text)) {
        if (const auto reading = mr_spell_number_text(text))
            mr_push(out, end, reading->score + numeric_weight, kind::cardinal,
                    [&] { return "cardinal { " + field_text("integer", reading->text) + " }"; });
        // "007" gains this reading beside its cardinal one. The result of mr_spell_digits can be
        // dereferenced because the text is known to be digits and not empty.
        if (mr_is_zero_digit(first_code_point(text)))
            mr_push(out, end, digit_by_digit_weight, kind::cardinal,
                    [&] { return "cardinal { " + field_text("integer", *mr_spell_digits(text)) + " }"; });
        return;
    }
    tag_cardinal(text, end, out);
    tag_decimal(text, end, out);
    mr_tag_fraction(text, end, out);
    tag_ordinal(text, end, out);
}

} // namespace tavro::normaliser::mr
