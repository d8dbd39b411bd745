/*
 * Collects every reading of one span into a single list, without sorting it or choosing among the
 * entries. fi_read_span first settles spans led by a symbol, then adds the plain reading, then
 * takes one of two sequences of stages depending on whether the span holds an ASCII digit. The
 * digit sequence gathers facts about the span once and uses them to skip recognisers that cannot
 * apply. A leading "~" or "±" leads back into fi_read_span for the rest, with proposing switched
 * off so that this happens only once.
 */
#include "lang/fi/span_reader.h"

#include "lang/common/span_white.h"
#include "lang/fi/abbreviations.h"
#include "lang/fi/chars.h"
#include "lang/fi/dates.h"
#include "lang/fi/electronic.h"
#include "lang/fi/fractions.h"
#include "lang/fi/money.h"
#include "lang/fi/number_words.h"
#include "lang/fi/numeric_forms.h"
#include "lang/fi/span_stages.h"
#include "lang/fi/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::fi {
namespace {

constexpr std::u32string_view symbol_starts = U"Nn~§©±#";
// Letters that may begin a numeric form; a span starting with a digit needs no such letter.
constexpr std::u32string_view code_starts = U"ABCNXYZabcnxyz";
constexpr std::u32string_view vulgar_fractions = U"½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞⅐⅑⅒";
constexpr std::string_view cent_symbol = "¢";

bool holds(std::string_view span, std::string_view part)
{
    return span.find(part) != std::string_view::npos;
}

// What several stages ask of a span with digits.
struct SpanFacts {
    bool has_letter = false;
    bool has_currency = false;
    // Hyphen, en dash and em dash; the minus sign U+2212 does not count.
    bool has_dash = false;
    bool first_digit = false;
    // True for a leading digit as well as a minus, so it marks a span that may begin with a
    // number.
    bool first_sign = false;
    bool has_vulgar_fraction = false;
    char32_t first = 0;
};

// The index narrows the rows by their first code point; the whole symbol must then match at this
// place, which matters for symbols of several characters.
bool currency_at(std::string_view span, std::size_t at)
{
    const std::string_view rest = span.substr(at);
    for (std::uint32_t row : fi_currencies_starting_with(first_code_point(rest)))
        if (rest.starts_with(fi_currency_rows()[row].symbol))
            return true;
    return false;
}

// One pass over the span, so that the stages need not each decode it again.
SpanFacts facts_of(std::string_view span)
{
    SpanFacts f;
    f.first = first_code_point(span);
    f.first_digit = f.first >= '0' && f.first <= '9';
    f.first_sign = f.first_digit || f.first == '-' || f.first == 0x2212;
    for (std::size_t at = 0, length = 0; at < span.size(); at += length) {
        const char32_t c = decode_at(span, at, length);
        f.has_letter = f.has_letter || fi_is_letter(c);
        f.has_dash = f.has_dash || c == '-' || c == 0x2013 || c == 0x2014;
        f.has_vulgar_fraction = f.has_vulgar_fraction || vulgar_fractions.find(c) != std::u32string_view::npos;
        // The character test is cheap and runs before the row look-up; once a currency is found,
        // neither is repeated.
        if (!f.has_currency && fi_is_currency_first_char(c))
            f.has_currency = currency_at(span, at);
    }
    return f;
}

// The base ranks the kind of reading and the penalty ranks it within that kind. No spelled number
// means no reading.
void push_spelled(FiReadings& out, double base, std::uint32_t order, const std::optional<SpelledNumber>& spelled)
{
    if (spelled)
        fi_push_reading(out, spelled->penalty + base, order, spelled->words);
}

// "~ 5 €": the word, then every reading of what follows the sign.
void read_approximate_prefix(std::string_view span, FiReadings& out)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 2> prefixes{
        {{"~", "noin"}, {"±", "plus-miinus"}}};
    for (const auto& [sign, word] : prefixes) {
        if (!span.starts_with(sign))
            continue;
        std::string_view rest = span.substr(sign.size());
        while (rest.starts_with(' '))
            rest.remove_prefix(1);
        if (rest.empty())
            continue;
        // Proposing is off here because the text is spliced into a longer one: the plain reading
        // must carry its words, not the empty text used while proposing. Score and order are kept,
        // so "~ 5 €" ranks as "5 €" does.
        for (FiReading& reading : fi_read_span(rest, false))
            out.push_back({reading.score, reading.order,
                           "name: \"" + std::string(word) + "\" } tokens { " + reading.text});
    }
}

void read_without_digits(std::string_view span, bool propose, FiReadings& out)
{
    if (propose)
        read_approximate_prefix(span, out);
    if (const auto fraction = fi_spell_fraction(span))
        fi_push_reading(out, fraction->penalty + score::fraction, order::fraction, fraction->words);
    if (const auto words = fi_spell_abbreviation(span))
        fi_push_reading(out, fi_first_number_penalty(span) + score::abbreviation, order::abbreviation, *words);
    if (const auto words = fi_spell_electronic(span))
        fi_push_reading(out, score::electronic, order::electronic, *words);
    fi_read_roman(span, out);
}

void read_signed_numbers(std::string_view span, FiReadings& out)
{
    push_spelled(out, score::cardinal, order::cardinal, fi_spell_cardinal(span));
    const Unsigned u = fi_strip_sign(span);
    const std::string sign = u.negative ? std::string(fi_minus_words) : std::string();
    // For "-5" the sign becomes words and "5" is spelled alone, in addition to whatever the
    // speller made of the whole span above.
    if (u.negative)
        if (const auto spelled = fi_spell_cardinal(u.rest))
            fi_push_reading(out, spelled->penalty + score::cardinal, order::cardinal, sign + spelled->words);
    // Leading zeros, as in "007", may be read digit by digit. A lone "0" is left out, and the
    // score of 1.22 keeps this behind the cardinal reading.
    if (u.rest.size() > 1 && u.rest.starts_with('0'))
        if (const auto digits = fi_spell_digits(u.rest))
            fi_push_reading(out, score::digits, order::cardinal, sign + *digits);
}

void read_with_digits(std::string_view span, bool propose, FiReadings& out)
{
    // The guards below save time by ruling out shapes a stage cannot read. A stage that learns a
    // new shape needs its guard widened too, or it will not be called for it.
    const SpanFacts f = facts_of(span);
    if (f.has_dash)
        fi_read_iso_date(span, out);
    if (propose)
        read_approximate_prefix(span, out);
    if (f.has_currency && f.has_dash)
        fi_read_money_ranges(span, out);
    read_signed_numbers(span, out);
    push_spelled(out, score::decimal, order::decimal, fi_spell_decimal(span));
    fi_read_written_ordinals(span, out);

    const bool has_colon = holds(span, ":");
    bool numeric_forms = false;
    if (f.first_digit) {
        // These are the shapes that stage looks for: a colon or hyphen before an ending, or a dot
        // and a space as in "3. kerros".
        if (has_colon || holds(span, "-") || (holds(span, ".") && holds(span, " ")))
            fi_read_context_ordinals(span, out);
        numeric_forms = true;
    } else {
        numeric_forms = code_starts.find(f.first) != std::u32string_view::npos;
    }
    // A span of bare digits is left out, as read_signed_numbers has already offered its cardinal.
    if (numeric_forms && (f.has_letter || f.has_dash || holds(span, ",") || has_colon || holds(span, "^")))
        push_spelled(out, score::cardinal, order::cardinal, fi_spell_numeric_form(span));
    if (f.has_letter)
        fi_read_letter_codes(span, out);
    if (f.first_sign || f.first == '$' || f.first == U'€')
        if (f.has_currency || f.has_letter || holds(span, "%"))
            for (const MoneyReading& reading : fi_spell_quantity(span))
                fi_push_reading(out, reading.penalty + score::quantity, order::decimal, reading.words);
    fi_read_variable_power(span, out);
    // "9 a.m." gets through by its dots, while "9-10", with neither a colon nor a dot, is not
    // tried as a clock time.
    if (f.first_digit && (has_colon || holds(span, ".")))
        fi_read_clock(span, out);
    if (f.first_digit)
        if (const auto words = fi_spell_date(span))
            fi_push_reading(out, fi_first_number_penalty(span) + score::date, order::date, *words);
    if ((f.first_sign || vulgar_fractions.find(f.first) != std::u32string_view::npos) &&
        (holds(span, "/") || f.has_vulgar_fraction))
        if (const auto fraction = fi_spell_fraction(span))
            fi_push_reading(out, fraction->penalty + score::fraction, order::fraction, fraction->words);
    if (f.first_sign)
        fi_read_measure_span(span, out);
    if (f.has_currency)
        for (const MoneyReading& reading : fi_spell_money(span))
            fi_push_reading(out, reading.penalty + score::money, order::money, reading.words);
    if (holds(span, ".") || holds(span, "@") || span.starts_with("http") || span.starts_with("www"))
        if (const auto words = fi_spell_electronic(span))
            fi_push_reading(out, score::electronic, order::electronic, *words);
    // The last three run on every span with a digit, since each checks the shape for itself.
    fi_read_telephone(span, out);
    fi_read_percent(span, out);
    fi_read_expressions(span, out);
}

} // namespace

std::optional<std::string> fi_name_field(std::string_view words)
{
    return name_field(words);
}

void fi_push_reading(FiReadings& out, double score, std::uint32_t order, std::string_view words)
{
    if (auto text = fi_name_field(words))
        out.push_back({score, order, std::move(*text)});
}

// Takes the words before the score, the reverse of fi_push_reading.
void fi_push_name_reading(FiReadings& out, std::string_view words, double score)
{
    fi_push_reading(out, score, order::cardinal, words);
}

FiReadings fi_read_span(std::string_view span, bool propose)
{
    FiReadings out;
    if (span.empty())
        return out;
    const bool symbol_led = symbol_starts.find(first_code_point(span)) != std::u32string_view::npos;
    if (symbol_led || (span.size() > 1 && span.ends_with(cent_symbol))) {
        // When the speller knows the span, this is its sole reading, without even a plain one;
        // otherwise the span goes on through the usual stages.
        if (const auto words = fi_spell_abbreviation(span)) {
            fi_push_reading(out, fi_first_number_penalty(span) + score::abbreviation, order::abbreviation, *words);
            return out;
        }
    }
    bool whitespace = false;
    bool digit = false;
    for (std::size_t at = 0, length = 0; at < span.size(); at += length) {
        const char32_t c = decode_at(span, at, length);
        whitespace = whitespace || is_span_white(c);
        digit = digit || (c >= '0' && c <= '9');
    }
    // A span with white space gets no plain reading, so its list can come back empty. At 100 the
    // plain reading loses to the other kinds.
    if (!whitespace) {
        if (propose)
            out.push_back({score::plain, order::plain, std::string()});
        else
            fi_push_reading(out, score::plain, order::plain, span);
    }
    if (digit)
        read_with_digits(span, propose, out);
    else
        read_without_digits(span, propose, out);
    return out;
}

} // namespace tavro::normaliser::fi
