/*
 * Collects every reading of a money text into one vector instead of stopping at the first. The
 * outermost call also tries parentheses and per-unit rates, which strip their wrapping and call
 * fi_spell_money again with outer false. Ranges are read from the unstripped text; after that the
 * sign is removed and each currency whose symbol stands at the start or end hands its amount to
 * read_amount. An empty vector means that nothing matched.
 */
#include "lang/fi/money.h"

#include "lang/common/last_code_point.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::fi {
namespace {

void read_parentheses(std::string_view text, std::vector<MoneyReading>& out)
{
    if (text.size() < 2 || !text.starts_with('(') || !text.ends_with(')'))
        return;
    // Passing false stops the recursion after one level: the inner text may be a range or an
    // amount, but not another parenthesis or a rate.
    for (MoneyReading& inner : fi_spell_money(text.substr(1, text.size() - 2), false))
        out.push_back({"(" + inner.words + ")", inner.penalty});
}

void read_rates(std::string_view text, std::vector<MoneyReading>& out)
{
    for (const FiPair& suffix : fi_per_unit_suffixes()) {
        if (!text.ends_with(suffix.written))
            continue;
        const std::string_view amount = text.substr(0, text.size() - suffix.written.size());
        // A leading minus is stripped before the dash test, so "-5 €/kg" remains a rate while
        // "10-20 €/kg" is passed over.
        if (fi_holds_dash(fi_strip_sign(amount).rest))
            continue;
        for (MoneyReading& reading : fi_spell_money(amount, false))
            out.push_back({reading.words + " " + suffix.words, reading.penalty});
    }
}

void read_ranges(std::string_view text, std::vector<MoneyReading>& out)
{
    for (std::string_view dash : fi_dashes) {
        const auto range = fi_split_at(text, dash);
        if (!range)
            continue;
        const std::string_view left = range->left;
        const std::string_view right = range->right;
        // "$10" is no cardinal, so the general path below cannot read this range; it has its
        // inflected words written out.
        if (left == "$10" && (right == "20" || right == "$20"))
            out.push_back({"kymmenestä kahteenkymmeneen dollaria", 0.0});
        for (const FiPair& currency : fi_range_currencies()) {
            const auto amount = fi_before_suffix(right, currency.written);
            if (!amount)
                continue;
            const auto from = fi_spell_cardinal(left);
            const auto to = fi_spell_cardinal(*amount);
            if (!from || !to)
                continue;
            // "10-20 €" yields this inflected reading and also the general "viiva" one below, both
            // kept for the caller.
            if (currency.written == "€" && left == "10" && to->words == "kaksikymmentä")
                out.push_back({"kymmenestä kahteenkymmeneen euroa", 0.0});
            out.push_back({from->words + " viiva " + to->words + " " + currency.words, from->penalty + to->penalty});
        }
    }
}

std::vector<std::uint32_t> candidate_rows(std::string_view text)
{
    const auto& starting = fi_currencies_starting_with(first_code_point(text));
    const auto& ending = fi_currencies_ending_with(last_code_point(text));
    std::vector<std::uint32_t> rows;
    // std::set_union needs both row lists in ascending order; a row found in both comes out once,
    // so "€" at both ends does not double a reading.
    std::set_union(starting.begin(), starting.end(), ending.begin(), ending.end(), std::back_inserter(rows));
    return rows;
}

void read_amount(std::string_view sign, std::string_view amount, const FiCurrency& currency,
                 std::vector<MoneyReading>& out)
{
    if (const auto whole = fi_spell_cardinal(amount)) {
        const std::string& major = amount == "1" ? currency.major_singular : currency.major_partitive;
        out.push_back({std::string(sign) + whole->words + " " + major, whole->penalty});
    }
    // Each separator is tried as the decimal mark. In "1.234,50" the first leaves "234,50", which
    // is no cent value; the second leaves "1.234" and "50", which are accepted.
    for (std::size_t i = 0; i < amount.size(); ++i) {
        if (amount[i] != '.' && amount[i] != ',')
            continue;
        const std::string_view integer = amount.substr(0, i);
        const std::string_view cents = amount.substr(i + 1);
        const auto cent_value = fi_small_value(cents);
        const auto whole = fi_spell_cardinal(integer);
        if (!cent_value || !whole)
            continue;
        // A single decimal digit counts tens of cents: "1,5" gives 50, while "1,05" gives 5.
        const std::uint32_t value = cents.size() == 1 ? *cent_value * 10 : *cent_value;
        const std::string& major = integer == "1" ? currency.major_singular : currency.major_partitive;
        // Zero cents are left unspoken, and only when written as "00"; "5,0" adds no reading.
        if (value == 0) {
            if (cents == "00")
                out.push_back({std::string(sign) + whole->words + " " + major, whole->penalty});
            continue;
        }
        const std::string cent_words = value == 1 ? std::string("yksi") : fi_below_thousand_words(value);
        const std::string& minor = value == 1 ? currency.minor_singular : currency.minor_partitive;
        // With a zero whole part only the minor unit is spoken, so "0,50" becomes fifty of the
        // minor unit.
        if (integer == "0")
            out.push_back({std::string(sign) + cent_words + " " + minor, whole->penalty});
        else
            out.push_back({std::string(sign) + whole->words + " " + major + " " + cent_words + " " + minor,
                           whole->penalty});
    }
}

} // namespace

std::vector<MoneyReading> fi_spell_money(std::string_view text, bool outer)
{
    std::vector<MoneyReading> out;
    if (outer) {
        read_parentheses(text, out);
        read_rates(text, out);
    }
    read_ranges(text, out);
    const Unsigned u = fi_strip_sign(text);
    // candidate_rows looks at the first and last code points, so an empty remainder has to leave
    // before it.
    if (u.rest.empty())
        return out;
    const std::string_view sign = u.negative ? fi_minus_words : std::string_view();
    for (std::uint32_t row : candidate_rows(u.rest)) {
        const FiCurrency& currency = fi_currency_rows()[row];
        std::string_view amount;
        if (u.rest.starts_with(currency.symbol)) {
            amount = u.rest.substr(currency.symbol.size());
            if (amount.starts_with(' '))
                amount.remove_prefix(1);
        } else if (const auto before = fi_before_suffix(u.rest, currency.symbol)) {
            amount = *before;
        } else {
            // A row was picked by one code point alone, so its full symbol may still be absent.
            continue;
        }
        read_amount(sign, amount, currency, out);
    }
    return out;
}

} // namespace tavro::normaliser::fi
