/*
 * Sends one span through the readers and reports each result to the SpanEmitter, with a family's
 * base added to the reading's own penalty; the lower sum is preferred. nl_read_span first sorts
 * out the simple spans (digits, minus and digits, ASCII marks, letters), which need few readers,
 * and leaves the rest to read_general. There the families are tried one after another, and a match
 * in one does not stop the next. Words are passed as callables, so a reading that is not chosen
 * need not be spelled.
 */
#include "lang/nl/dispatch.h"

#include "lang/common/span_white.h"
#include "lang/nl/cardinal.h"
#include "lang/nl/date.h"
#include "lang/nl/electronic.h"
#include "lang/nl/fraction.h"
#include "lang/nl/lexical.h"
#include "lang/nl/measure.h"
#include "lang/nl/money.h"
#include "lang/nl/numeric.h"
#include "lang/nl/ordinal.h"
#include "lang/nl/serial.h"
#include "lang/nl/telephone.h"
#include "lang/nl/time.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

namespace tavro::normaliser::nl {
namespace {

// Base penalties of the families, added to each reading's own.
constexpr double abbreviation_base = 1.01;
constexpr double lexical_base = 1.04;
constexpr double clock_base = 1.05;
// A whole penalty, not a base: it is emitted with nothing added, as is spelled_code.
constexpr double quick_clock = 2.05;
constexpr double date_base = 1.07;
constexpr double telephone_base = 1.08;
constexpr double electronic_base = 1.08;
constexpr double money_base = 1.09;
constexpr double measure_base = 1.1;
constexpr double decimal_base = 1.1;
constexpr double fraction_base = 1.1;
constexpr double ordinal_base = 1.1;
constexpr double number_base = 1.11;
// Far above the other bases, so a serial reading normally loses to another family, yet it stays
// well below the 100.0 of a span kept as written.
constexpr double serial_base = 5.0;
constexpr double spelled_code = 1.94;
// Counted in bytes of UTF-8, so a letter above ASCII uses up more than one.
constexpr std::size_t longest_abbreviation_bytes = 8;
constexpr double cardinal_number = 2.11; // a bare number: number_base + 1.0
constexpr double digits_as_number = 2.31; // digit by digit: number_base + 1.2
constexpr double zeros_as_number = 2.16;  // leading zeros: number_base + 1.05
constexpr double digits_as_serial = 5.1;

bool value_with_unit_after_hundred(std::uint64_t v)
{
    return v >= 101 && v <= 109;
}

// 1 to 12 digits without a leading zero, "0" itself allowed.
bool plain_number(std::string_view digits)
{
    return is_ascii_digits(digits) && digits.size() <= 12 && (digits[0] != '0' || digits.size() == 1);
}

// Offers a run of digits as a number, as a serial and as written. A run that is too long for
// plain_number, such as 13 digits, is still read digit by digit.
void read_digits(std::string_view t, SpanEmitter& emit)
{
    if (plain_number(t)) {
        // The penalties stand in the same order as nl_cardinal_readings, so index i means the same
        // wording in both. Weights are thus known without spelling anything; a wording with
        // penalty 0 costs 2.11 as a number and 5.0 as a serial.
        const CardinalPenalties penalties = nl_cardinal_penalties(*digits_value(t));
        for (std::size_t i = 0; i < penalties.count; ++i) {
            auto reading = [t, i] { return nl_cardinal_readings(t)[i].text; };
            emit.words(penalties.values[i] + cardinal_number, rank_number, reading);
            emit.words(penalties.values[i] + serial_base, rank_serial, reading);
        }
    } else if (t[0] == '0' && nl_leading_zero_words(t)) {
        emit.words(zeros_as_number, rank_number, [t] { return *nl_leading_zero_words(t); });
    }
    // For a single digit this would only repeat the cardinal, so "7" gets no digit-by-digit
    // number.
    if (t.size() > 1)
        emit.words(digits_as_number, rank_number, [t] { return nl_digit_words(t); });
    emit.words(digits_as_serial, rank_serial, [t] { return nl_digit_words(t); });
    emit.verbatim(t);
}

// Takes the digits without their sign for the words and the whole text t for the verbatim reading.
// "-007" is no plain number and is kept only as written.
void read_negative(std::string_view t, std::string_view digits, SpanEmitter& emit)
{
    if (plain_number(digits)) {
        const CardinalPenalties penalties = nl_cardinal_penalties(*digits_value(digits));
        for (std::size_t i = 0; i < penalties.count; ++i)
            emit.words(penalties.values[i] + cardinal_number, rank_number,
                       [digits, i] { return "min " + nl_cardinal_readings(digits)[i].text; });
    }
    emit.verbatim(t);
}

bool ascii_marks_only(std::string_view text)
{
    // The cast matters where char is signed: a byte of a UTF-8 sequence would be negative there
    // and pass as below 0x80. White space counts as a mark, so the caller has to test for it.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || is_ascii_digit(c) || is_ascii_letter(c))
            return false;
    return true;
}

// Judges whole code points, so "é" is one character here and not two bytes.
bool letters_only(const CodePoints& chars)
{
    for (char32_t c : chars)
        if (!nl_is_letter(c))
            return false;
    return true;
}

bool number_characters_only(const CodePoints& chars)
{
    // Besides the ASCII hyphen, the en dash, the em dash and the minus sign are accepted.
    for (char32_t c : chars)
        if (!((c >= '0' && c <= '9') || is_span_white(c) || c == ',' || c == '-' || c == '.' || c == 0x2013 ||
              c == 0x2014 || c == 0x2212))
            return false;
    return true;
}

bool serial_characters_only(const CodePoints& chars)
{
    // The test c < 0x80 must come before the casts: narrowed to a char, U+0141 would become 0x41
    // and pass as "A". The last two values are the superscript two and three. White space is not
    // in the set, so a span with a space is never read as a serial.
    for (char32_t c : chars)
        if (!((c < 0x80 && (is_ascii_digit(static_cast<char>(c)) || is_ascii_letter(static_cast<char>(c)))) ||
              c == '-' || c == '.' || c == '/' || c == ':' || c == '^' || c == '_' || c == 0x00B2 || c == 0x00B3))
            return false;
    return true;
}

bool has_whitespace(const CodePoints& chars)
{
    for (char32_t c : chars)
        if (is_span_white(c))
            return true;
    return false;
}

// 1 to 3 digits without a leading zero ("0" itself allowed).
bool short_number(std::string_view digits)
{
    // plain_number reads the first character, so the empty side of "12-" has to be refused before
    // it is called.
    return !digits.empty() && digits.size() <= 3 && plain_number(digits);
}

// "A/B", "A-B", "A_B" or "A:B" of two short numbers: four readings spelled
// only when chosen, each number as a number or digit by digit.
bool read_quick_serial(std::string_view t, SpanEmitter& emit)
{
    // Only the first separator cuts. In "1-2-3" the second part is "2-3", which is no short
    // number, so the answer is false and the full serial reader takes the span.
    const std::size_t cut = t.find_first_of("-/_:");
    if (cut == std::string_view::npos)
        return false;
    const std::string_view a = t.substr(0, cut);
    const std::string_view b = t.substr(cut + 1);
    if (!short_number(a) || !short_number(b))
        return false;
    // The extra 0.01 counts only where that side is read as a number. "105/7" gives 5.01 for two
    // numbers, 5.11 for number and digit, 5.1 for digits and number, and 5.2 for digits on both
    // sides.
    const double pa = value_with_unit_after_hundred(*digits_value(a)) ? 0.01 : 0.0;
    const double pb = value_with_unit_after_hundred(*digits_value(b)) ? 0.01 : 0.0;
    auto number = [](std::string_view d) { return nl_cardinal_readings(d).front().text; };
    // These lambdas hold a, b and number by reference, so the text has to be built before
    // emit.words returns.
    emit.words(serial_base + pa + pb, rank_serial, [&] { return number(a) + " " + number(b); });
    emit.words(serial_base + pa + 0.1, rank_serial, [&] { return number(a) + " " + nl_digit_words(b); });
    emit.words(serial_base + pb + 0.1, rank_serial, [&] { return nl_digit_words(a) + " " + number(b); });
    emit.words(serial_base + 0.2, rank_serial, [&] { return nl_digit_words(a) + " " + nl_digit_words(b); });
    return true;
}

void read_fractions(std::string_view t, SpanEmitter& emit)
{
    if (const auto rest = strip_minus(t)) {
        // A negative fraction that nl_spell_fraction can spell adds 2.07 to its own penalty,
        // another negative one 2.08, and a fraction without a minus 2.09.
        const double simple = nl_spell_fraction(*rest) ? 0.01 : 0.0;
        for (const Reading& r : nl_fraction_readings(*rest))
            emit.words(r.penalty + 0.98 - simple + fraction_base, rank_fraction, [&] { return "min " + r.text; });
        return;
    }
    emit.readings(nl_fraction_readings(t), 0.99 + fraction_base, rank_fraction);
}

// Needs a text that is not empty, since t[0] is read at once, and chars must be the code points of
// that same t.
void read_general(std::string_view t, const CodePoints& chars, SpanEmitter& emit)
{
    if (const auto spoken = nl_abbreviation_lookup(t))
        emit.words(abbreviation_base, rank_abbreviation, [spoken] { return std::string(*spoken); });
    if (is_ascii_letter(t[0]))
        emit.readings(nl_lexical_readings(t, false), lexical_base, rank_lexical);
    if (t.find(':') != std::string_view::npos) {
        // When the quick reading exists it replaces the whole time reader, so the span gets one
        // clock reading and not a list.
        if (const auto clock = nl_quick_clock(t))
            emit.words(quick_clock, rank_clock, [&] { return *clock; });
        else
            emit.readings(nl_time_readings(t), clock_base, rank_clock);
    }
    // token_text is already a complete field, so it goes through token; words would wrap it in a
    // name field a second time. "5 mei" costs 0.96 + 1.07 = 2.03.
    if (nl_date_trigger(t))
        for (const DateReading& date : nl_read_date(t))
            emit.token(date.penalty + date_base, rank_date, [&] { return date.token_text; });
    emit.readings(nl_telephone_readings(t), telephone_base, rank_telephone);
    if (nl_money_trigger(t))
        emit.readings(nl_money_span_readings(t), money_base, rank_money);
    if (nl_measure_trigger(t)) {
        // The quick measure brings its full penalty, so measure_base is not added to it.
        if (const auto quick = nl_quick_measure(t))
            emit.words(quick->penalty, rank_measure, [&] { return quick->words; });
        else
            emit.readings(nl_measure_readings(t), measure_base, rank_measure);
    }
    if (t.find_first_of(",.") != std::string_view::npos)
        emit.readings(nl_decimal_readings(t), decimal_base, rank_decimal);
    if (number_characters_only(chars))
        emit.readings(nl_number_token_readings(t), number_base, rank_number);
    emit.readings(nl_electronic_readings(t), electronic_base, rank_electronic);
    if (nl_fraction_trigger(t))
        read_fractions(t, emit);
    // Lets through "5.", "5e" and spans of several words that begin with a letter; other spans
    // skip the ordinal reader.
    if (t.ends_with('.') || t.ends_with('e') || (t.find(' ') != std::string_view::npos && is_ascii_letter(t[0])))
        emit.readings(nl_ordinal_step(t), ordinal_base, rank_ordinal);
    // read_quick_serial emits its readings itself when it answers true, and the general reader
    // then has to stay out or the span would be read as a serial twice.
    if (serial_characters_only(chars) && !read_quick_serial(t, emit))
        emit.readings(nl_serial_readings(t), serial_base, rank_serial);
    // A verbatim reading must hold no white space, so a span of several words gets none.
    if (!has_whitespace(chars))
        emit.verbatim(t);
}

} // namespace

void nl_read_letter_word(std::string_view word, SpanEmitter& emit)
{
    // No written abbreviation is longer ("z.g.a.n.").
    if (word.size() <= longest_abbreviation_bytes)
        if (const auto spoken = nl_abbreviation_lookup(word))
            emit.words(abbreviation_base, rank_abbreviation, [spoken] { return std::string(*spoken); });
    // The code read letter by letter costs 1.94, more than an abbreviation at 1.01 and far less
    // than the word as written at 100.0.
    if (const auto spelled = nl_spelled_letter_code(word))
        emit.words(spelled_code, rank_lexical, [spelled] { return std::string(*spelled); });
    emit.verbatim(word);
}

// The order of the tests matters: each later step relies on the earlier ones having returned. An
// empty span emits nothing.
void nl_read_span(std::string_view t, SpanEmitter& emit)
{
    if (t.empty())
        return;
    if (is_ascii_digits(t)) {
        read_digits(t, emit);
        return;
    }
    if (const auto digits = strip_minus(t); digits && is_ascii_digits(*digits)) {
        read_negative(t, *digits, emit);
        return;
    }
    if (ascii_marks_only(t)) {
        // Every other reading needs a letter, a digit or a sign above ASCII.
        if (const auto spoken = nl_abbreviation_lookup(t))
            emit.words(abbreviation_base, rank_abbreviation, [spoken] { return std::string(*spoken); });
        // Decoding waits until here because the tests above work on bytes; the white space test
        // needs code points.
        if (!has_whitespace(to_code_points(t)))
            emit.verbatim(t);
        return;
    }
    // Decoded once and handed on, so the character tests in read_general share the same code
    // points.
    const CodePoints chars = to_code_points(t);
    if (letters_only(chars)) {
        nl_read_letter_word(t, emit);
        return;
    }
    read_general(t, chars, emit);
}

} // namespace tavro::normaliser::nl
