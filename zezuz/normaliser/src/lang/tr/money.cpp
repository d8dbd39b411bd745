// Amounts with a currency symbol or code, with a scale suffix, per unit,
// and ranges of amounts.

#include "lang/tr/classes.h"
#include "lang/common/one_space.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::tr {
namespace {

// The prefix goes before the amount and carries its own trailing space, so an empty one leaves no
// gap.
struct UsDollarForm {
    std::string_view written;
    std::string_view spoken_prefix;
};
constexpr std::array<UsDollarForm, 4> us_dollar_forms{{{"US $", "US "}, {"US$", "US "}, {"USD$", ""}, {"USD $", ""}}};

// Reads a whole amount, or one with exactly two digits after a mark. For "12,50" the mark at 2
// leaves two characters, giving "on iki", the currency, "elli" and the minor unit. With a grouped
// whole part, as in "1.234,50", the earlier mark is passed over because more than two characters
// follow it.
void amount_readings(std::string_view amount, const WordRow& currency, std::string_view sign, Readings& out)
{
    if (tr_is_cardinal(amount))
        out.add([&] { return std::string(sign) + words(amount) + " " + currency.spoken; });
    for (std::size_t i = 0; i < amount.size(); ++i) {
        if ((amount[i] != '.' && amount[i] != ',') || amount.size() - i - 1 != 2)
            continue;
        const std::string_view whole = amount.substr(0, i), cents = amount.substr(i + 1);
        if (!is_ascii_digits(cents))
            continue;
        // Cents of zero are not spoken, so "12,00" reads like "12". This case must come first, as
        // the code below counts on a value other than zero.
        if (cents == "00") {
            if (tr_is_cardinal(whole))
                out.add([&] { return std::string(sign) + words(whole) + " " + currency.spoken; });
            continue;
        }
        // The leading zero goes because a cardinal may not start with one: "05" is spoken as
        // "beş".
        const std::string_view minor = cents[0] == '0' ? cents.substr(1) : cents;
        // Tested before the cardinal check, which "0" would pass as well: "0,50" is then "elli"
        // and the minor unit alone, with no zero of the main currency.
        if (whole == "0" || whole == "00")
            out.add([&] { return std::string(sign) + words(minor) + " " + currency.minor; });
        else if (tr_is_cardinal(whole))
            out.add([&] {
                return std::string(sign) + words(whole) + " " + currency.spoken + " " + words(minor) + " " + currency.minor;
            });
    }
}

void money_readings(std::string_view text, Readings& out)
{
    if (text.empty())
        return;
    std::string_view t = text;
    const std::string_view sign = strip_minus(t) ? "eksi " : "";
    // A lone minus leaves nothing behind, and both table lookups below need a first and a last
    // byte.
    if (t.empty())
        return;
    for (const WordRow& row : tr_symbols_by_first_byte()[static_cast<unsigned char>(t.front())]) {
        if (!t.starts_with(row.written))
            continue;
        const std::string_view amount = drop_one_leading_space(t.substr(row.written.size()));
        amount_readings(amount, row, sign, out);
        // Scale suffixes are read for amounts without a sign only; a signed amount has had its
        // turn in amount_readings.
        if (!sign.empty())
            continue;
        for (const WordRow& scale : tr_money_scale_rows()) {
            if (!amount.ends_with(scale.written))
                continue;
            const std::string_view number = amount.substr(0, amount.size() - scale.written.size());
            // The scale is spoken between the number and the currency, although the symbol is
            // written first.
            const auto tail = [&] { return " " + scale.spoken + " " + row.spoken; };
            // The number as written, then without the space before the suffix.
            const std::size_t tries = number.ends_with(" ") ? 2 : 1;
            for (std::size_t k = 0; k < tries; ++k) {
                const std::string_view n = k == 0 ? number : drop_one_trailing_space(number);
                if (tr_is_cardinal(n))
                    out.add([&] { return words(n) + tail(); });
                Readings decimals = out.part();
                tr_decimal_readings(n, decimals);
                out.each(decimals, [&](const std::string& r) { return r + tail(); });
            }
        }
    }
    // Codes stand at the end, so this table goes by the last byte where the symbols went by the
    // first. The sign was already taken off t and is passed on to be spoken first.
    for (const WordRow& row : tr_codes_by_last_byte()[static_cast<unsigned char>(t.back())]) {
        if (!t.ends_with(row.written))
            continue;
        const std::string_view amount = drop_one_trailing_space(t.substr(0, t.size() - row.written.size()));
        amount_readings(amount, row, sign, out);
    }
    // Matches against text and not t, so a minus in front rules these forms out. The amount goes
    // through the decimal readings: "US$2,5" gives "US iki virgül beş dolar", and with "USD$" the
    // same without "US".
    for (const UsDollarForm& form : us_dollar_forms) {
        if (!text.starts_with(form.written))
            continue;
        Readings decimals = out.part();
        tr_decimal_readings(text.substr(form.written.size()), decimals);
        out.each(decimals, [&](const std::string& r) { return std::string(form.spoken_prefix) + r + " dolar"; });
    }
}

} // namespace

// Tries the text as one amount, as an amount per unit, and as a range, and keeps the readings of
// all three.
void tr_money_class_readings(std::string_view text, Readings& out)
{
    money_readings(text, out);
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        const std::string_view left = drop_one_trailing_space(text.substr(0, slash));
        const std::string_view right = drop_one_leading_space(text.substr(slash + 1));
        // The unit is looked up first, so the amount on the left is read only when a known unit
        // follows the slash.
        if (const auto unit = tr_lookup(tr_money_unit_rows(), right)) {
            Readings lefts = out.part();
            money_readings(left, lefts);
            out.each(lefts, [&](const std::string& r) { return r + " bölü " + *unit; });
        }
    }
    for_each_dash(text, [&](std::string_view left, std::string_view right) {
        Readings lefts = out.part(), rights = out.part();
        // This covers ranges in which both sides carry a currency of their own. A left side
        // without one gives no readings, and the loop further down takes over.
        money_readings(left, lefts);
        if (!lefts.empty())
            money_readings(right, rights);
        out.cross(lefts, rights, [](const std::string& l, const std::string& r) { return l + " ila " + r; });
        // The code lookup needs a last byte, and a text that ends in its dash has none on this
        // side.
        if (right.empty())
            return;
        // A currency written once, after the second number, holds for both: with a row for "TL",
        // "5-10 TL" gives "beş ila on" and the currency's words. Both sides must be whole numbers
        // here.
        for (const WordRow& row : tr_codes_by_last_byte()[static_cast<unsigned char>(right.back())]) {
            if (!right.ends_with(row.written))
                continue;
            const std::string_view amount = drop_one_trailing_space(right.substr(0, right.size() - row.written.size()));
            if (tr_is_cardinal(left) && tr_is_cardinal(amount))
                out.add([&] { return words(left) + " ila " + words(amount) + " " + row.spoken; });
        }
    });
}

} // namespace tavro::normaliser::tr
