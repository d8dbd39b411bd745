// Measures ("5 kg", "50 km/h") and money ("₹50", "$5.50", "$5 - $10",
// "$5K") proposed by their weights; written later by the measure and money
// readings, which find the same weights again.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/numbers.h"
#include "lang/ta/number.h"
#include "lang/ta/quantity.h"
#include "lang/ta/tables.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"

namespace tavro::normaliser::ta {
namespace {

// Compares the written text, not its value, so "01" and "1.0" take the plural unit. The three
// listed fractions take the singular one, but "-½" does not.
bool is_singular_amount(std::string_view number)
{
    return number == "1" || number == "௧" || number == "-1" || number == "-௧" || number == "½" || number == "¼" ||
           number == "¾";
}

// Tests only the first and last of the four characters: "1990" passes, "1995" and "3000" do not.
bool is_decade_number(std::string_view number)
{
    if (code_point_count(number) != 4)
        return false;
    const char32_t first = first_char(number), last = last_code_point(number);
    return is_digit(first) && is_digit(last) && digit_of(last) == 0 &&
           (digit_of(first) == 1 || digit_of(first) == 2);
}

// Finds units by the span's last character, then offers each entry whose grammatical number fits
// the amount, so one span can get several offers.
void measure_rule(const SpanFacts& span, Offer& offer)
{
    if (span.white_space >= 4 || !span.may_open_number)
        return;
    const auto& index = ta_unit_index();
    const auto it = index.find(span.last);
    if (it == index.end())
        return;
    for (const UnitEntry& entry : it->second) {
        if (!span.text.ends_with(entry.written))
            continue;
        const std::string_view number = strip_suffix(span.text.substr(0, span.text.size() - entry.written.size()), " ");
        // "1 kg" needs an entry marked singular and "5 kg" one that is not; a unit with no number
        // is no measure.
        if (number.empty() || entry.singular != is_singular_amount(number))
            continue;
        // Keeps "1990s" from being offered as 1990 seconds, while "1995s" still goes on as
        // seconds.
        if (entry.written == "s" && is_decade_number(number))
            continue;
        if (!ta_is_numeric(number))
            continue;
        // The lower cost wins, so without a zero penalty a per_word entry at 1.07 beats another at
        // 1.08.
        const double score = 1.08 + ta_leading_zero_penalty(number) - (entry.per_word ? 0.01 : 0.0);
        offer.deferred(span.end, weight_from_cost(score), measure);
    }
}

void money_rule(const SpanFacts& span, Offer& offer)
{
    // A slash lets the span through because a rate ends with its unit, which leaves the currency
    // somewhere before the last character.
    if (span.white_space >= 6 ||
        !(span.opens_with_currency || ta_currency_key_chars().last.contains(span.last) ||
          span.text.find('/') != std::string_view::npos))
        return;
    const bool negative = span.text.starts_with('-');
    const std::string_view s = negative ? span.text.substr(1) : span.text;
    const std::string_view h = ta_split_rate_suffix(s).head;
    const auto propose = [&](double score) { offer.deferred(span.end, weight_from_cost(score), money); };
    for (const std::uint32_t i : ta_currency_union(h)) {
        const CurrencyEntry& entry = ta_currency_entries()[i];
        std::string_view rest;
        const bool currency_first = h.starts_with(entry.written);
        // An entry that opens the text is not also tried at its end.
        if (currency_first)
            rest = strip_prefix(h.substr(entry.written.size()), " ");
        else if (h.ends_with(entry.written))
            rest = strip_suffix(h.substr(0, h.size() - entry.written.size()), " ");
        else
            continue;
        if (!entry.singular) {
            if (ta_is_scaled_amount(rest))
                propose(1.078);
            // A leading minus rules out ranges. In "$5 - $10" the second "$" is dropped, so both
            // sides are tested as bare amounts.
            if (!negative)
                if (const auto range = split_range(rest)) {
                    const std::string_view right =
                        currency_first ? ta_drop_repeated_currency(entry.spoken, range->after) : range->after;
                    if (ta_is_money_amount(range->before) && ta_is_money_amount(right))
                        propose(1.078);
                }
        }
        const std::size_t dot = rest.find('.');
        // Without a dot, find gives npos and this takes the whole of rest.
        const std::string_view whole = rest.substr(0, dot);
        const NumberClass kind = ta_classify_number(whole);
        if (kind == NumberClass::not_number || (entry.singular && whole != "1" && whole != "௧"))
            continue;
        const double c = kind == NumberClass::digit_string ? 0.5 : 0.0;
        const std::optional<std::string_view> fraction =
            dot == std::string_view::npos ? std::nullopt : std::optional(rest.substr(dot + 1));
        // "$1" costs 1.078 through a singular entry and 1.08 through a plural one, so the singular
        // wins. A digit string pays 0.5 more.
        if (!fraction || *fraction == "00" || *fraction == "௦௦")
            propose(1.08 + c - (entry.singular ? 0.002 : 0.0));
        if (!fraction || fraction->empty() || !all_digits(*fraction))
            continue;
        propose(1.081 + c);
        // With a minor unit known, "$5.50" costs 1.079 here against 1.081 as a decimal. "$5.05"
        // stays a decimal, since its fraction starts with zero.
        if (code_point_count(*fraction) == 2 && digit_of(first_char(*fraction)) != 0 && ta_minor_currency(entry.spoken))
            propose(1.08 + c - (entry.singular ? 0.002 : 0.001));
    }
}

} // namespace

void ta_measure_money_rules(const SpanFacts& span, Offer& offer)
{
    measure_rule(span, offer);
    money_rule(span, offer);
}

} // namespace tavro::normaliser::ta
