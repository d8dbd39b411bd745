/*
 * Turns an amount with a currency symbol before or after it into a money token. The tagger starts
 * at a digit or at the first character of a symbol, picks spans that hold both a symbol and a
 * digit, and passes each to read_span. There a first pass over the currencies looks for a whole
 * part and cents around a comma; only if no currency gives such a reading does a second pass try
 * whole, decimal and worded amounts. The currency list is shared by both steps, and its table
 * order decides between symbols that fit the same span.
 */
#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/decimal.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

constexpr std::size_t most_plain_words = 12;
// Added to the path weight of readings from the first pass of read_span, which puts them 1000
// below what the same amount would get without it.
constexpr std::int64_t cents_adjustment = -1000;

struct PtCurrency {
    CodePoints symbol;
    std::string singular;
    std::string plural;
    std::string minor_singular;
    std::string minor_plural;
};

std::vector<PtCurrency> build_currencies()
{
    std::vector<PtCurrency> out;
    for (const WordTableEntry& e : pt_currency_names().entries) {
        PtCurrency c;
        c.symbol = to_code_points(e.written);
        // An empty symbol would begin and end every span, and the tagger reads symbol[0] without a
        // check, so such rows must stay out.
        if (c.symbol.empty())
            continue;
        c.singular = e.spoken;
        // The lookups are chained: the plural is keyed by the singular name, the minor singular by
        // the written symbol, and the minor plural by the minor singular. Each key has to be
        // filled in before it is used.
        c.plural = pt_table_word(pt_currency_plurals(), c.singular);
        c.minor_singular = pt_table_word(pt_currency_minor_names(), e.written);
        c.minor_plural = pt_table_word(pt_currency_minor_plurals(), c.minor_singular);
        out.push_back(std::move(c));
    }
    return out;
}

const std::vector<PtCurrency>& pt_currencies()
{
    return built_once<std::vector<PtCurrency>, build_currencies>();
}

// ASCII a-z or any letter beyond ASCII; capitals do not count.
bool is_small_letter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0x80 && is_alphabetic(c));
}

Chars trim_front(Chars s)
{
    return s.subspan(pt_skip_space(s, 0));
}

Chars trim_back(Chars s)
{
    std::size_t n = s.size();
    while (n > 0 && is_span_white(s[n - 1]))
        --n;
    return s.subspan(0, n);
}

bool begins_with(Chars s, const CodePoints& symbol)
{
    return s.size() >= symbol.size() && std::equal(symbol.begin(), symbol.end(), s.begin());
}

bool ends_with(Chars s, const CodePoints& symbol)
{
    return s.size() >= symbol.size() && std::equal(symbol.rbegin(), symbol.rend(), s.rbegin());
}

// A whole part of plain digits, or of digit groups apart by full stops as
// the number speller reads them ("1.000").
std::optional<PtReading> spell_whole_part(Chars whole)
{
    if (std::all_of(whole.begin(), whole.end(), is_ascii_digit))
        return pt_spell_plain_digits(whole);
    // A plain space between digit groups is refused here, before the number speller sees it.
    if (std::find(whole.begin(), whole.end(), U' ') != whole.end())
        return std::nullopt;
    return pt_spell_number(whole);
}

// Appends the cents fields; "5", "50" and "500" are fifty cents, "05" five.
bool pt_money_cents(Chars digits, const std::string& minor_singular, const std::string& minor_plural, std::string& text)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_ascii_digit))
        return false;
    // Trailing zeros carry no value, so "50" and "500" shrink to "5". What is left must be one or
    // two digits: "120" passes as "12", "125" fails, and "00" fails because nothing remains. All
    // failures return before text is touched.
    std::size_t n = digits.size();
    while (n > 0 && digits[n - 1] == '0')
        --n;
    if (n == 0 || n > 2)
        return false;
    // The first digit is the tens and the second the units, so a lone "5" gives t = 5, u = 0. When
    // t is 0 the units cannot be 0 as well, because the zeros at the end are gone; "01" is the one
    // case that takes the singular minor name.
    const int t = static_cast<int>(digits[0] - '0');
    const int u = n == 2 ? static_cast<int>(digits[1] - '0') : 0;
    text += "fractional_part: \"";
    if (t != 0) {
        pt_tens_words(t, u, text);
        text += "\" currency_min: \"" + minor_plural + "\"";
    } else if (u == 1) {
        text += pt_cardinal_words().unit_words[1] + "\" currency_min: \"" + minor_singular + "\"";
    } else {
        text += pt_cardinal_words().unit_words[u] + "\" currency_min: \"" + minor_plural + "\"";
    }
    return true;
}

// Splits at the first comma and fails without one. A second comma lands in the cents, where the
// digit test refuses it.
std::optional<PtReading> money_with_cents(Chars amount, const PtCurrency& currency)
{
    const auto comma = std::find(amount.begin(), amount.end(), U',');
    if (comma == amount.end())
        return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(comma - amount.begin());
    const Chars whole = amount.subspan(0, i), cents = amount.subspan(i + 1);
    std::string text;
    // A zero whole part is not spoken: "0,50" gives the cents alone. "0,00" gives no reading,
    // since the cents then fail too.
    if (pt_equals(whole, U"0")) {
        if (!pt_money_cents(cents, currency.minor_singular, currency.minor_plural, text))
            return std::nullopt;
        return PtReading{std::move(text), 0};
    }
    const auto words = spell_whole_part(whole);
    if (!words)
        return std::nullopt;
    const std::string& name = pt_equals(whole, U"1") ? currency.singular : currency.plural;
    text = "integer_part: \"" + words->words + "\" currency_maj: \"" + name + "\"";
    // No cents ("R$ 1.250,00"): the whole amount alone.
    if (cents.size() == 2 && cents[0] == U'0' && cents[1] == U'0')
        return PtReading{std::move(text), words->adjustment};
    text += ' ';
    if (!pt_money_cents(cents, currency.minor_singular, currency.minor_plural, text))
        return std::nullopt;
    return PtReading{std::move(text), words->adjustment};
}

// Called with singular true for the singular currency name and false for the plural, so that the
// caller can try both. No symbol_first call passes singular true; there a bare "1" is taken by
// read_span beforehand.
std::optional<PtReading> money_amount(Chars number, bool singular, bool symbol_first)
{
    const auto comma = std::find(number.begin(), number.end(), U',');
    if (comma != number.end()) {
        const std::size_t i = static_cast<std::size_t>(comma - number.begin());
        // With the symbol last, a whole part of exactly "1" belongs to the singular name: "1,5" is
        // read when singular is true and refused when it is false, while "2,5" is the other way
        // round. With the symbol first, the decimal is read under the plural name.
        if (symbol_first || i != 1 || number[0] != '1') {
            if (singular)
                return std::nullopt;
            return pt_decimal_fields(number);
        }
        // More than one comma after a leading "1" lifts the singular-only rule, so the text goes
        // to the decimal reader under either name.
        const bool another = std::find(comma + 1, number.end(), U',') != number.end();
        if (another || singular)
            return pt_decimal_fields(number);
        return std::nullopt;
    }
    if (singular) {
        if (pt_equals(number, U"1"))
            return PtReading{"integer_part: \"" + pt_cardinal_words().unit_words[1] + "\"", 0};
        return std::nullopt;
    }
    if (pt_equals(number, U"1"))
        return std::nullopt;
    const auto words = pt_spell_number(number);
    if (!words)
        return std::nullopt;
    return PtReading{"integer_part: \"" + words->words + "\"", words->adjustment};
}

// The first reading of one span, or none.
std::optional<PtReading> read_span(Chars s)
{
    const auto& currencies = pt_currencies();
    // The whole list is tried for cents before the second loop begins, so a cents reading under a
    // later currency still beats a plain amount under an earlier one. A symbol at the front keeps
    // the same currency from being tried at the back in this pass.
    for (const PtCurrency& c : currencies) {
        std::optional<PtReading> read;
        if (begins_with(s, c.symbol))
            read = money_with_cents(trim_front(s.subspan(c.symbol.size())), c);
        else if (ends_with(s, c.symbol))
            read = money_with_cents(trim_back(s.subspan(0, s.size() - c.symbol.size())), c);
        else
            continue;
        // An amount with no cents keeps no order of its own.
        if (read && read->words.find("fractional_part") == std::string::npos)
            return PtReading{"money { " + read->words + " }", cents_adjustment + read->adjustment};
        if (read)
            return PtReading{"money { " + read->words + " preserve_order: true }", cents_adjustment + read->adjustment};
    }
    for (const PtCurrency& c : currencies) {
        if (begins_with(s, c.symbol)) {
            const Chars rest = trim_front(s.subspan(c.symbol.size()));
            // "1" after the symbol has to be caught here, since money_amount refuses a bare "1"
            // when singular is false.
            if (pt_equals(rest, U"1"))
                return PtReading{"money { currency_maj: \"" + c.singular + "\" integer_part: \"" +
                                     pt_cardinal_words().unit_words[1] + "\" }",
                                 0};
            auto read = money_amount(rest, false, true);
            // A span that ends in an ASCII letter gets a second try with the decimal reader, which
            // money_amount uses only when there is a comma.
            if (!read && !rest.empty() && is_ascii_letter(s.back()))
                read = pt_decimal_fields(rest);
            if (read)
                return PtReading{"money { currency_maj: \"" + c.plural + "\" " + read->words + " }", read->adjustment};
        }
        if (ends_with(s, c.symbol)) {
            const Chars number = trim_back(s.subspan(0, s.size() - c.symbol.size()));
            // Singular comes first; if it gives nothing, the same number is tried under the plural
            // name.
            if (auto read = money_amount(number, true, false))
                return PtReading{"money { " + read->words + " currency_maj: \"" + c.singular + "\" }", read->adjustment};
            if (auto read = money_amount(number, false, false))
                return PtReading{"money { " + read->words + " currency_maj: \"" + c.plural + "\" }", read->adjustment};
        }
    }
    return std::nullopt;
}

} // namespace

void PtMoneyTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    if (is_span_white(c))
        return;
    const auto& currencies = pt_currencies();
    if (!is_ascii_digit(c) && std::none_of(currencies.begin(), currencies.end(),
                                        [&](const PtCurrency& cur) { return cur.symbol[0] == c; }))
        return;
    // Words without a small letter, then two more.
    std::size_t plain = 0;
    // Counts at most twelve words and stops at the first one with a small letter. The two words
    // added below let the span take in a little lower-case text after the figures.
    for (std::size_t at = pos; plain < most_plain_words && at < chars.size(); ++plain) {
        const std::size_t end = pt_word_end(chars, at);
        if (std::any_of(chars.begin() + static_cast<std::ptrdiff_t>(at), chars.begin() + static_cast<std::ptrdiff_t>(end),
                        is_small_letter))
            break;
        at = pt_skip_space(chars, end);
    }
    for (std::size_t end : pt_word_ends(chars, pos, plain + 2)) {
        const Chars s = chars.subspan(pos, end - pos);
        const bool has_symbol = std::any_of(currencies.begin(), currencies.end(), [&](const PtCurrency& cur) {
            return begins_with(s, cur.symbol) || ends_with(s, cur.symbol);
        });
        // Without a digit there is no amount to read, so a symbol alone never reaches read_span.
        if (!has_symbol || std::none_of(s.begin(), s.end(), is_ascii_digit))
            continue;
        if (auto read = read_span(s))
            out.push_back({std::move(read->words), static_cast<std::uint32_t>(end), weight_ + read->adjustment, 0});
    }
}

} // namespace tavro::normaliser::pt
