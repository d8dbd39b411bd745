/*
 * Reads amounts of money by trying each row of the currency table at the start and at the end of
 * the text. The row's first column is the written form, the second the main unit and the third the
 * smaller one. nl_money_readings strips the currency and passes the amount to
 * nl_money_amount_readings, which handles cents and the "k" and "m" suffixes.
 * nl_money_span_readings sits on top, adding minus and range forms and the penalties that rank
 * them. Competing readings are all kept in the list.
 */
#include "lang/nl/money.h"

#include "built_once.h"
#include "lang/common/one_space.h"
#include "lang/nl/cardinal.h"
#include "lang/nl/numeric.h"
#include "lang/nl/tables.h"
#include "tables/text_tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <string>

namespace tavro::normaliser::nl {
namespace {

constexpr std::string_view money_signs = "$€£¥₹₽₺₪₴₫৳₦₱฿֏₩";

// Every leading part of a written currency that ends at a character.
TextSet build_currency_prefixes()
{
    TextSet out;
    for (const TsvRow& row : nl_currencies())
        insert_leading_parts(out, row[0]);
    return out;
}

// The list is taken by value so that its texts can be moved out; a caller passing a temporary pays
// for no copy of them.
void append_with_penalty(Readings& out, Readings more, double added)
{
    for (Reading& r : more)
        out.push_back({std::move(r.text), r.penalty + added});
}

} // namespace

bool nl_currency_prefix(std::string_view text)
{
    static const BuiltOnce<TextSet> prefixes(build_currency_prefixes);
    return prefixes.get().contains(text);
}

bool nl_is_currency(std::string_view text)
{
    return find_row(nl_currencies(), text) != nullptr;
}

Readings nl_money_amount_readings(std::string_view amount, std::string_view major, std::string_view minor,
                                  bool m_allowed, bool k_allowed)
{
    Readings out;
    const std::string major_words(major);
    for (const Reading& r : nl_numeric_readings(amount))
        out.push_back({r.text + " " + major_words, r.penalty});
    // Each mark is tried as the one before the cents, and those with more than two bytes after
    // them drop out. In "1.234,50" the full stop leaves "234,50" and is passed over, while the
    // comma leaves "50".
    for (std::size_t i = 0; i < amount.size(); ++i) {
        if (amount[i] != ',' && amount[i] != '.')
            continue;
        const std::string_view whole = amount.substr(0, i);
        const std::string_view cents = amount.substr(i + 1);
        if (cents.empty() || cents.size() > 2)
            continue;
        for (const Reading& r : nl_numeric_readings(whole)) {
            if (cents == "00")
                out.push_back({r.text + " " + major_words, r.penalty});
            // "€ 0,5" is fifty cents: one digit after the mark counts tenths;
            // "€ 5,05" is five cents.
            const std::string cent_digits = cents.size() == 1 ? std::string(cents) + "0"
                                            : cents[0] == '0' ? std::string(cents.substr(1))
                                                              : std::string(cents);
            // "00" has been cut to "0" by now; its reading without cents was added above.
            if (cent_digits == "0")
                continue;
            const auto cent_words = nl_spell_cardinal(cent_digits);
            if (!cent_words)
                continue;
            out.push_back({r.text + " " + major_words + " en " + *cent_words + " " + std::string(minor), r.penalty});
            // "€ 0,50" can leave out the zero: the cents alone cost 0.05 less than the form that
            // names both units.
            if (whole == "0")
                out.push_back({*cent_words + " " + std::string(minor), r.penalty - 0.05});
        }
    }
    // Without k_allowed neither suffix is read, because the "m" branch lies below this return too.
    if (!k_allowed || amount.empty())
        return out;
    const char last = amount.back();
    const std::string_view stem = amount.substr(0, amount.size() - 1);
    if (last == 'k' || last == 'K') {
        // "duizend" is joined to the number without a space, so "5k" becomes "vijfduizend" and
        // then the currency.
        for (const Reading& r : nl_numeric_readings(stem))
            out.push_back({r.text + "duizend " + major_words, r.penalty});
    } else if ((last == 'm' || last == 'M') && m_allowed) {
        // Only a separator before the last digit can be followed by exactly one.
        const std::size_t i = stem.size() >= 2 ? stem.size() - 2 : std::string_view::npos;
        // For "1,5m" the stem is "1,5" and i is 1: the "1" before the mark is read as a number and
        // the "5" after it as a single digit, giving "een komma vijf miljoen". "5m" has too short
        // a stem and gets nothing here.
        if (i != std::string_view::npos && (stem[i] == ',' || stem[i] == '.') && is_ascii_digit(stem[i + 1])) {
            const std::string tenths(nl_unit_word(static_cast<unsigned>(stem[i + 1] - '0')));
            for (const Reading& r : nl_numeric_readings(stem.substr(0, i)))
                out.push_back({r.text + " komma " + tenths + " miljoen " + major_words, r.penalty});
        }
    }
    return out;
}

Readings nl_money_readings(std::string_view text)
{
    Readings out;
    for (const TsvRow& row : nl_currencies()) {
        const std::string_view written = row[0];
        if (text.starts_with(written)) {
            std::string_view amount = text.substr(written.size());
            // After a space the suffixes are refused, so "€5k" is read as thousands and "€ 5k" is
            // not. When the currency follows the amount, "k" is allowed with or without the space,
            // but "m" never is.
            const bool spaced = amount.starts_with(' ');
            if (spaced)
                amount.remove_prefix(1);
            // A scale word after the amount ("€ 5,5 miljoen"): the amount is
            // a number of millions, said before the currency.
            for (const std::string_view scale : {std::string_view(" miljoen"), std::string_view(" miljard"),
                                                 std::string_view(" biljoen")})
                if (amount.size() > scale.size() && amount.ends_with(scale)) {
                    const std::string_view count = amount.substr(0, amount.size() - scale.size());
                    Readings counts = nl_numeric_readings(count);
                    append_with_penalty(counts, nl_decimal_readings(count), 0.0);
                    // The scale text brings its own leading space. The 0.01 taken off puts this
                    // reading ahead of an equal one that costs the plain number.
                    for (const Reading& r : counts)
                        out.push_back({r.text + std::string(scale) + " " + std::string(row[1]), r.penalty - 0.01});
                }
            append_with_penalty(out, nl_money_amount_readings(amount, row[1], row[2], true, !spaced), 0.0);
        }
        if (text.ends_with(written)) {
            std::string_view amount = text.substr(0, text.size() - written.size());
            amount = drop_one_trailing_space(amount);
            append_with_penalty(out, nl_money_amount_readings(amount, row[1], row[2], false, true), 0.0);
        }
    }
    // Prices per period split at the first slash, and what follows it must be a whole entry of the
    // period table. "€10/uur" gives "10" as the amount and "uur" as the period.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return out;
    const TsvRow* period = find_row(nl_period_words(), text.substr(slash + 1));
    if (period == nullptr)
        return out;
    const std::string_view before = text.substr(0, slash);
    for (const TsvRow& row : nl_currencies()) {
        const std::string_view written = row[0];
        std::string_view amount;
        if (before.starts_with(written)) {
            amount = before.substr(written.size());
            amount = drop_one_leading_space(amount);
        } else if (before.ends_with(written)) {
            amount = before.substr(0, before.size() - written.size());
            amount = drop_one_trailing_space(amount);
        } else {
            continue;
        }
        // The amount goes to the number reader directly, so the cents and suffix handling above
        // plays no part in these prices.
        for (const Reading& r : nl_numeric_readings(amount))
            out.push_back({r.text + " " + row[1] + " per " + (*period)[1], r.penalty});
    }
    return out;
}

bool nl_money_trigger(std::string_view text)
{
    // One ASCII capital is enough, since codes such as "EUR" hold no money sign.
    for (char c : text)
        if (c >= 'A' && c <= 'Z')
            return true;
    for (std::size_t i = 0; i < money_signs.size();) {
        // The sign list is UTF-8, so the bytes of a character are gathered before the search.
        // Searching byte by byte would match other characters that share a byte with a sign.
        std::size_t length = 1;
        while (i + length < money_signs.size() && is_continuation_byte(money_signs[i + length]))
            ++length;
        if (text.find(money_signs.substr(i, length)) != std::string_view::npos)
            return true;
        i += length;
    }
    return false;
}

Readings nl_money_span_readings(std::string_view text)
{
    Readings out;
    // The base costs differ by form: 1.0 for a plain amount, 0.98 with a minus, 0.95 for a range
    // with the currency on both sides and 0.96 for one whose left side is a bare number.
    append_with_penalty(out, nl_money_readings(text), 1.0);
    if (const auto rest = strip_minus(text))
        for (Reading& r : nl_money_readings(*rest))
            out.push_back({"min " + r.text, r.penalty + 0.98});
    for (const auto& [left, right] : dash_splits(text)) {
        // A dash at the very start has nothing to its left and makes no range; the minus form
        // above deals with it.
        if (left.empty())
            continue;
        // The right side is read first because it needs a currency in both kinds of range; without
        // one the left side need not be read at all.
        const Readings rights = nl_money_readings(right);
        if (rights.empty())
            continue;
        for (const Reading& l : nl_money_readings(left))
            for (const Reading& r : rights)
                out.push_back({l.text + " tot " + r.text, l.penalty + r.penalty + 0.95});
        for (const Reading& l : nl_numeric_readings(left))
            for (const Reading& r : rights)
                out.push_back({l.text + " tot " + r.text, l.penalty + r.penalty + 0.96});
    }
    return out;
}

} // namespace tavro::normaliser::nl
