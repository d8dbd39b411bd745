/*
 * Reads amounts of money by finding a currency form at either end of the text and passing the rest
 * to a chain of amount readers: cents, then scale letters, then whole numbers. el_money_words does
 * this for one amount, and el_recognize_money wraps it with minus signs, per-unit endings and
 * ranges. el_recognize_money_alt gives a second, fuller reading of ranges and of amounts below
 * one. The cent and scale readers report through a flag whether their pattern applied, and if it
 * did, their refusal is final.
 */
#include "lang/el/money.h"

#include "lang/common/minus_sign.h"
#include "lang/common/one_space.h"
#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "lang/el/tables.h"

#include <array>

namespace tavro::normaliser::el {
namespace {

// The slash belongs to the written form and occurs once in each entry, so at most one entry can
// end a given span and their order has no effect.
struct PerUnit {
    std::string_view written;
    std::string_view spoken;
};
constexpr std::array<PerUnit, 8> per_units{{
    {"/h", "την ώρα"},
    {"/hr", "την ώρα"},
    {"/ώρα", "την ώρα"},
    {"/kg", "ανά κιλό"},
    {"/κιλό", "ανά κιλό"},
    {"/m", "ανά μέτρο"},
    {"/τεμ", "το τεμάχιο"},
    {"/τεμάχιο", "το τεμάχιο"},
}};

// The written forms in the order the sign and range steps try them.
constexpr std::array<std::string_view, 7> sign_order{"€", "EUR", "eur", "$", "USD", "usd", "US$"};

// Throws and does not refuse, because the callers pass only forms from sign_order; a form added
// there needs a row in the cent currency table.
const ElCentCurrency& cent_currency(std::string_view written)
{
    for (const ElCentCurrency& currency : el_cent_currency_table())
        if (currency.written == written)
            return currency;
    throw std::logic_error("a Greek currency form is missing from its table");
}

std::string words_of(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts) {
        // Empty parts add no space, which lets el_recognize_money_alt pass a blank prefix when
        // there is no minus.
        if (!out.empty() && !part.empty())
            out += ' ';
        out += part;
    }
    return out;
}

// Cents: one digit is tens of cents ("5,5" is fifty), two digits as
// written, a zero-led pair as its second digit ("5,05" is five cents).
std::optional<std::string> cents_digits(std::string_view digits)
{
    // Expects one or two digits, as the callers have checked. The result never has a leading zero,
    // which el_number_words would refuse: "5" gives "50", "05" gives "5", and both "0" and "00"
    // give "0", the mark for no cents.
    if (digits.size() == 1)
        return digits == "0" ? std::string("0") : std::string(digits) + "0";
    if (digits[0] == '0')
        return std::string(digits.substr(1));
    return std::string(digits);
}

// Takes the last "." or "," as the decimal mark if one or two digits follow. "1.234,5" splits into
// "1.234" and fifty cents, while "5.600" leaves applies false and is read later as a whole amount.
Words cent_amount_words(std::string_view amount, const ElCentCurrency& currency, bool& applies)
{
    applies = false;
    const std::size_t at = amount.find_last_of(".,");
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = amount.substr(at + 1);
    if (digits.empty() || digits.size() > 2 || !all_ascii_digits(digits))
        return std::nullopt;
    // From here on a refusal is final, since the caller stops once the flag is set.
    applies = true;
    const auto cents = cents_digits(digits);
    if (!cents)
        return std::nullopt;
    const std::string_view integer = amount.substr(0, at);
    const bool zero_integer = integer == "0" || integer == "00";
    Words integer_words;
    if (!zero_integer) {
        integer_words = el_integer_words(integer);
        if (!integer_words)
            return std::nullopt;
    }
    // "0,00" is read as zero of the currency, but "00,00" is refused.
    if (*cents == "0" && integer == "00")
        return std::nullopt;
    const bool dollar = currency.code == "usd";
    return accepted([&] {
        // Dereferenced without a test because cents_digits gives at most two digits and no leading
        // zero.
        const std::string cent_words = *el_number_words(*cents);
        // The singular of the main unit is used for code "usd" after "1", that of the minor unit
        // for other codes after one cent; all else takes the plural.
        const std::string_view major = dollar && integer == "1" ? currency.singular : currency.plural;
        const std::string_view minor = !dollar && *cents == "1" ? currency.minor_singular : currency.minor_plural;
        const std::string integer_text = zero_integer ? std::string("μηδέν") : *integer_words;
        if (*cents == "0")
            return words_of({integer_text, major});
        // A zero before the mark is left unspoken when there are cents: "0,50" gives only
        // "πενήντα" and the minor unit.
        if (zero_integer)
            return words_of({cent_words, minor});
        return words_of({integer_text, major, "και", cent_words, minor});
    });
}

// The last letter picks the scale word and the rest is the number, tried as a decimal first and
// then as an integer. "2,5M" is the decimal "2,5", then "εκατομμύρια", then the plural currency
// name.
Words scaled_amount_words(std::string_view amount, const ElCentCurrency& currency, bool& applies)
{
    applies = false;
    if (amount.empty())
        return std::nullopt;
    std::string_view scale;
    switch (amount.back()) {
    case 'k': case 'K': scale = "χιλιάδες"; break;
    case 'M': case 'm': scale = "εκατομμύρια"; break;
    case 'B': case 'b': scale = "δισεκατομμύρια"; break;
    default: return std::nullopt;
    }
    applies = true;
    const std::string_view number = amount.substr(0, amount.size() - 1);
    Words words = el_plain_decimal_words(number);
    if (!words)
        words = el_integer_words(number);
    if (!words)
        return std::nullopt;
    return accepted([&] { return words_of({*words, scale, currency.plural}); });
}

// Only the exact text "1" takes the singular. The number readers give neuter words, so a feminine
// name has them changed afterwards.
Words whole_amount_words(std::string_view amount, std::string_view singular, std::string_view plural, bool feminine)
{
    const Words words = el_integer_words(amount);
    if (!words)
        return std::nullopt;
    return accepted([&] {
        const std::string count = feminine ? el_gendered_number_words(*words, false) : *words;
        return words_of({count, amount == "1" ? singular : plural});
    });
}

Words cent_currency_amount_words(std::string_view amount, const ElCentCurrency& currency)
{
    bool applies = false;
    // The flag, not the words, decides the return, so "5,50" can never reach the whole-amount
    // reader after a refusal.
    if (Words words = cent_amount_words(amount, currency, applies); applies)
        return words;
    if (Words words = scaled_amount_words(amount, currency, applies); applies)
        return words;
    return whole_amount_words(amount, currency.singular, currency.plural, false);
}

// The amount next to a written form: after it (one space dropped), else
// before it.
template <class Read>
Words around_form(std::string_view text, std::string_view form, Read&& read)
{
    // A form found in front whose amount is refused does not rule out the same form at the end.
    if (text.starts_with(form))
        if (Words words = read(drop_one_leading_space(text.substr(form.size()))))
            return words;
    if (text.ends_with(form))
        if (Words words = read(drop_one_trailing_space(text.substr(0, text.size() - form.size()))))
            return words;
    return std::nullopt;
}

} // namespace

Words el_money_words(std::string_view text)
{
    // A form whose amount is refused passes on to the next: for "5US$" the form "$" leaves "5US",
    // which fails, and "US$" then leaves "5".
    for (const ElCentCurrency& currency : el_cent_currency_table())
        if (Words words = around_form(text, currency.written,
                                      [&](std::string_view amount) { return cent_currency_amount_words(amount, currency); }))
            return words;
    for (const ElCurrency& currency : el_currency_table())
        if (Words words = around_form(text, currency.written, [&](std::string_view amount) {
                return whole_amount_words(amount, currency.singular, currency.plural, currency.feminine);
            }))
            return words;
    if (text.ends_with("¢")) {
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - std::string_view("¢").size()));
        if (number.empty() || number.size() > 2 || number == "0" || number == "00")
            return std::nullopt;
        // el_number_words refuses leading zeros, so "01" is mapped to "1" by hand, while "05"
        // gives no reading.
        const Words words = el_number_words(number == "01" ? std::string_view("1") : number);
        if (!words)
            return std::nullopt;
        return accepted([&] { return words_of({*words, "σεντ"}); });
    }
    return std::nullopt;
}

// Works from the outside in: a leading minus, a minus after the currency form, a per-unit ending,
// a range, and last a plain amount. A step that fails lets the next one try.
Words el_recognize_money(std::string_view span)
{
    if (const auto rest = after_minus(span))
        if (const Words words = el_money_words(*rest))
            return accepted([&] { return words_of({"μείον", *words}); });
    for (const std::string_view form : sign_order) {
        if (!span.starts_with(form))
            continue;
        // Covers a minus between form and amount, as in "€-5". Only whole numbers are read here,
        // and the words still begin with "μείον".
        const auto amount = after_minus(drop_one_leading_space(span.substr(form.size())));
        if (!amount)
            continue;
        const Words words = el_integer_words(*amount);
        if (!words)
            continue;
        const ElCentCurrency& currency = cent_currency(form);
        const bool one_dollar = currency.code == "usd" && *amount == "1";
        return accepted([&] { return words_of({"μείον", *words, one_dollar ? currency.singular : currency.plural}); });
    }
    for (const PerUnit& unit : per_units) {
        if (!span.ends_with(unit.written))
            continue;
        // The ending is cut off and the rest must be a full amount with its own currency: "5€/h"
        // is read as "5€" and then "την ώρα".
        if (const Words words = el_money_words(span.substr(0, span.size() - unit.written.size())))
            return accepted([&] { return words_of({*words, unit.spoken}); });
    }
    if (const auto range = el_range_split(span, true)) {
        for (const std::string_view form : sign_order) {
            std::string_view left;
            std::string_view right;
            // The currency is named once if it stands after the right side ("5-10€") or before
            // both sides ("€5-€10"). In "5€-10€" the left side is no integer, so the range goes on
            // to the full readings below.
            if (range->right.ends_with(form)) {
                left = range->left;
                right = drop_one_trailing_space(range->right.substr(0, range->right.size() - form.size()));
            } else if (range->left.starts_with(form) && range->right.starts_with(form)) {
                left = drop_one_leading_space(range->left.substr(form.size()));
                right = drop_one_leading_space(range->right.substr(form.size()));
            } else {
                continue;
            }
            const Words left_words = el_integer_words(left);
            const Words right_words = el_integer_words(right);
            if (left_words && right_words)
                return accepted([&] {
                    return words_of({*left_words, "έως", *right_words, cent_currency(form).plural});
                });
        }
        const Words left_money = el_money_words(range->left);
        const Words right_money = el_money_words(range->right);
        if (left_money && right_money)
            return accepted([&] { return words_of({*left_money, "έως", *right_money}); });
    }
    return el_money_words(span);
}

// Differs from el_recognize_money in naming the currency on both sides of a range, and in speaking
// the zero of "0,50 €" as "μηδέν" with the main unit before the cents.
Words el_recognize_money_alt(std::string_view span)
{
    if (const auto range = el_range_split(span, true)) {
        const Words left = el_money_words(range->left);
        const Words right = el_money_words(range->right);
        if (left && right)
            return accepted([&] { return words_of({*left, "έως", *right}); });
    }
    const auto minus = after_minus(span);
    const std::string_view prefix = minus ? "μείον" : "";
    const std::string_view rest = minus ? *minus : span;
    for (const ElCentCurrency& currency : el_cent_currency_table()) {
        std::string_view amount;
        if (rest.starts_with(currency.written))
            amount = drop_one_leading_space(rest.substr(currency.written.size()));
        else if (rest.ends_with(currency.written))
            amount = drop_one_trailing_space(rest.substr(0, rest.size() - currency.written.size()));
        else
            continue;
        // Lets through only "0", a decimal mark and one or two more bytes, which the next test
        // requires to be digits.
        if (amount.size() < 3 || amount.size() > 4 || amount[0] != '0' || (amount[1] != '.' && amount[1] != ','))
            continue;
        const std::string_view digits = amount.substr(2);
        if (!all_ascii_digits(digits))
            continue;
        // Zero cents and zero-led pairs other than "01" end the search with no reading, so "0,05"
        // is refused here while "0,5" and "0,01" are read.
        if (digits == "0" || digits == "00" || (digits.size() == 2 && digits[0] == '0' && digits != "01"))
            return std::nullopt;
        const auto cents = cents_digits(digits);
        return accepted([&] {
            const std::string_view minor = currency.code == "eur" && *cents == "1" ? currency.minor_singular
                                                                                   : currency.minor_plural;
            return words_of({prefix, "μηδέν", currency.plural, "και", *el_number_words(*cents), minor});
        });
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::el
