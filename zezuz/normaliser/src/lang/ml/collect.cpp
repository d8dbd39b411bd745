/*
 * Decides which readers may run on one span of text and gathers what they find in the caller's
 * list. SpanChars walks the characters once, and ml_collect_readings uses its flags, with some
 * table lookups, as cheap gates. Passing a gate proves little: the reader still has to parse the
 * text and may add nothing. Ranges of two money amounts are built here, from pairs of money
 * readings, after the single readers have run.
 */
#include "lang/ml/chars.h"
#include "lang/common/number_signs.h"
#include "lang/common/spaces.h"
#include "lang/ml/collect.h"

#include "lang/ml/amount.h"
#include "lang/ml/composite.h"
#include "lang/ml/datetime.h"
#include "lang/ml/lexical.h"
#include "lang/ml/number.h"
#include "lang/ml/numeric.h"
#include "lang/ml/tables.h"
#include "lang/ml/telephone.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ml {
namespace {

// Taken off the sum of two money weights, so that a range is not priced as two separate amounts.
constexpr std::int64_t amount_range_discount = 1'120'000;

bool is_malayalam(char32_t c) { return c >= 0x0D00 && c <= 0x0D7F; }
bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// What the steps ask of the span's characters, found in one pass.
struct SpanChars {
    char32_t first = 0;
    char32_t last = 0;
    bool digit = false;
    bool vulgar_fraction = false;
    bool currency_sign = false;
    // These three flags start true and are cleared by the first character outside their set.
    // Digits skip that test, so the sets need not list them.
    bool telephone = true;  // digits and " ()+-." only
    bool composite = true;  // digits and the signs of expressions only
    bool spoken_form = true; // digits, letters, joiners and " -.^" only

    explicit SpanChars(std::string_view text)
    {
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 0;
            const char32_t c = decode_at(text, i, length);
            if (i == 0)
                first = c;
            last = c;
            i += length;
            const bool is_digit = ml_is_digit(c);
            digit = digit || is_digit;
            if (is_digit)
                continue;
            vulgar_fraction = vulgar_fraction || is_vulgar_fraction(c);
            // A capital letter counts as well as a sign, because an amount may carry a code such
            // as USD. "5 KG" therefore sets the flag too, and it takes the currency table to keep
            // it from the money reader.
            currency_sign = currency_sign || (c >= 'A' && c <= 'Z') ||
                            (c == '$' || (c >= 0x80 && in(U"\u00A2\u00A3\u00A5\u058F\u09F3\u0E3F\u20A6\u20A9\u20AA\u20AB"
                                                           U"\u20AC\u20B1\u20B4\u20B9\u20BA\u20BD",
                                                           c)));
            telephone = telephone && in(U" ()+-.", c);
            composite = composite && in(U" *+-/:=^x\u00A7\u00A9\u00D7\u00F7\u0D02\u0D2E\u0D38\u2013\u2014\u2212", c);
            spoken_form = spoken_form && (is_ascii_letter(c) || is_malayalam(c) || ml_is_joiner(c) || in(U" -.^", c));
        }
        telephone = telephone && (ml_is_digit(first) || first == '+' || first == '(');
    }
};

// A money reading holds at most two dashes (a sign and a range), so a side
// of an amount range with more is read by nothing.
constexpr std::size_t most_money_dashes = 2;

void amount_ranges(std::string_view text, MalayalamReadings& out)
{
    std::size_t dashes = 0;
    for (std::string_view dash : {"-", "\u2013", "\u2014"})
        for (std::size_t at = text.find(dash); at != std::string_view::npos; at = text.find(dash, at + 1))
            ++dashes;
    // With six dashes, one splits the text and five are left for two sides, so one side holds at
    // least three and cannot be read. Five is thus the most worth trying.
    if (dashes == 0 || dashes > 2 * most_money_dashes + 1)
        return;
    // Each dash is tried as the split, because a dash can also be the minus sign of a side. In
    // "-$5-$10" it is the second one that parts the two amounts.
    for (std::string_view dash : {"-", "\u2013", "\u2014"}) {
        for (std::size_t at = text.find(dash); at != std::string_view::npos; at = text.find(dash, at + 1)) {
            std::string_view left = text.substr(0, at);
            std::string_view right = text.substr(at + dash.size());
            left = trim_trailing_spaces(left);
            right = trim_leading_spaces(right);
            MalayalamReadings first(out.want_text());
            MalayalamReadings second(out.want_text());
            ml_money_readings(left, first);
            if (first.list().empty())
                continue;
            ml_money_readings(right, second);
            for (const MalayalamReading& a : first.list())
                for (const MalayalamReading& b : second.list())
                    out.push(a.weight + b.weight - amount_range_discount, kind::amount_range, [&] {
                        // The first opening and the last closing brace are left to whoever wraps
                        // the text. Inside them this makes four tokens: the first amount, "മുതൽ",
                        // the second amount and "വരെ".
                        return a.text + " } tokens { name: \"മുതൽ\" } tokens { " + b.text + " } tokens { name: \"വരെ\"";
                    });
        }
    }
}

} // namespace

void ml_collect_readings(std::string_view text, bool skip_measure, MalayalamReadings& out)
{
    if (text.empty())
        return;
    const SpanChars chars(text);
    const char32_t first = chars.first;
    // A span ending in a space goes to the telephone reader or to none, since the return below
    // skips the rest.
    if (text.back() == ' ') {
        if (chars.telephone)
            ml_telephone_readings(text, out);
        return;
    }
    ml_abbreviation_readings(text, out);
    if (chars.digit) {
        const bool number_led = ml_is_digit(first) || first == '-' || first == 0x2212;
        const bool has_colon = text.find(':') != std::string_view::npos;
        if ((number_led || first == 0x00A7 || first == 0x00A9) && chars.composite)
            ml_composite_readings(text, out);
        if (number_led && !has_colon)
            ml_numeric_readings(text, out);
        // The look at the last character comes before the costlier suffix search; binary_search
        // needs ml_unit_final_chars to be sorted by code point.
        if (number_led && !skip_measure &&
            std::binary_search(ml_unit_final_chars().begin(), ml_unit_final_chars().end(), chars.last) &&
            ml_table_has_suffix_of(ml_unit_words(), text))
            ml_measure_readings(text, out);
        if (chars.currency_sign && ml_table_has_key_in(ml_currency_words(), text) &&
            (number_led || ml_table_has_prefix_of(ml_currency_words(), text)))
            ml_money_readings(text, out);
        if (number_led || ml_table_has_prefix_of(ml_month_words(), text))
            ml_date_readings(text, out);
        // A time without a colon, such as "5 pm", shows only by its marker letter. Letters of
        // other words pass as well, but ml_time_readings drops a text with neither a marker nor a
        // colon.
        if (ml_is_digit(first) && text.find_first_of(":APap") != std::string_view::npos) {
            ml_time_readings(text, out);
            ml_clock_with_ending_readings(text, out);
        }
        if (chars.telephone)
            ml_telephone_readings(text, out);
        const bool word_led = is_ascii_letter(first) || ml_is_malayalam_letter(first) || ml_is_joiner(first);
        // A span with spaces is tried as a spoken form only when it begins with an ASCII letter.
        if ((word_led || number_led) && chars.spoken_form &&
            (text.find(' ') == std::string_view::npos || is_ascii_letter(first)))
            ml_spoken_form_readings(text, out);
    } else if (chars.vulgar_fraction) {
        ml_numeric_readings(text, out);
    }
    if (text.find_first_of("@./") != std::string_view::npos)
        ml_electronic_readings(text, out);
    if (text.find_first_of("CDILMVX") != std::string_view::npos)
        ml_roman_readings(text, out);
    // Every money reading holds a digit and a currency sign or code.
    if (chars.digit && chars.currency_sign)
        amount_ranges(text, out);
}

} // namespace tavro::normaliser::ml
