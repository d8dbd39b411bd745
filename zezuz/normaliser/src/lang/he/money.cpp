// Money in a span: a currency sign, code or word before or after the
// amount, magnitudes ("$5k"), negatives, prices per unit and ranges.

#include "lang/he/cardinal.h"
#include "lang/common/one_space.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"

#include <array>

namespace tavro::normaliser::he {
namespace {

// Raises are added to whatever weight the inner reader gave. "$5" has an amount weight of 0 and
// ends at 1,920,000.
constexpr std::int64_t currency_raise = 1'920'000;
constexpr std::int64_t money_magnitude_raise = 1'870'000;
constexpr std::int64_t negative_raise = 1'820'000;
constexpr std::int64_t per_unit_raise = 1'840'000;
constexpr std::int64_t money_range_raise = 1'860'000;
// A negative weight, so a code after the amount beats one before it: -100,000 + 1,920,000 =
// 1,820,000 against 1,920,000.
constexpr std::int64_t following_other = -100'000;
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> sign_currencies{
    {{"$", "דולר"}, {"€", "אירו"}, {"₪", "שקלים"}}};

// Gives weights without a raise, so the plain, negative, per-unit and range passes can each add
// their own.
void currency_readings(std::string_view t, HeReadings& out)
{
    const auto& mains = he_main_currencies();
    // The index in he_main_currencies is passed on as the kind, so the order of that table must
    // match the kind numbers used by he_money_amount.
    for (unsigned kind = 0; kind < mains.size(); ++kind) {
        for (const std::string& prefix : mains[kind].prefixes)
            if (t.starts_with(prefix))
                he_money_amount_with_minor(drop_one_leading_space(t.substr(prefix.size())), kind, out);
        for (const std::string& suffix : mains[kind].suffixes)
            if (t.ends_with(suffix))
                he_money_amount_with_minor(drop_one_trailing_space(t.substr(0, t.size() - suffix.size())), kind, out);
    }
    for (const HeOtherCurrency& other : he_other_currencies()) {
        if (t.ends_with(other.written))
            if (const auto words = he_cardinal_words(
                    drop_one_trailing_space(t.substr(0, t.size() - other.written.size())), false))
                out.push_back({*words + " " + other.name, following_other});
        if (other.precedes && t.starts_with(other.written))
            if (const auto words = he_cardinal_words(drop_one_leading_space(t.substr(other.written.size())), false))
                out.push_back({*words + " " + other.name, 0});
    }
    for (const TsvRow& variant : he_dollar_variant_rows())
        if (t.starts_with(variant[0]))
            if (const auto words = he_cardinal_words(drop_one_leading_space(t.substr(variant[0].size())), false))
                out.push_back({*words + " " + variant[1], 0});
}

// Reads a leading sign and a trailing letter: "$5k" leaves "5k", then "5", and gives the words for
// five, thousand and dollar. Thousands take a cardinal, while millions take the readings of
// he_decimal_words and are not offered for the shekel sign.
void magnitude_readings(std::string_view t, HeReadings& out)
{
    for (const auto& [sign, currency] : sign_currencies) {
        if (!t.starts_with(sign))
            continue;
        const std::string_view r = drop_one_leading_space(t.substr(sign.size()));
        // With nothing after the sign, r.back() would be undefined and r.size() - 1 would wrap
        // round.
        if (r.empty())
            continue;
        const std::string_view number = r.substr(0, r.size() - 1);
        if (r.back() == 'k' || r.back() == 'K')
            if (const auto words = he_cardinal_words(number, false))
                out.push_back({*words + " אלף " + std::string(currency), 0});
        if ((r.back() == 'm' || r.back() == 'M') && sign != "₪") {
            HeReadings decimals;
            he_decimal_words(number, decimals);
            for (const HeReading& d : decimals)
                out.push_back({d.words + " מיליון " + std::string(currency), d.weight});
        }
    }
}

void currency_and_magnitude(std::string_view t, HeReadings& out)
{
    currency_readings(t, out);
    magnitude_readings(t, out);
}

void push_raised(HeReadings& from, std::string_view before, std::string_view after, std::int64_t raise, HeReadings& out)
{
    for (HeReading& r : from)
        out.push_back({std::string(before) + r.words + std::string(after), r.weight + raise});
}

// Tries every dash from byte 1 on as the middle of a range. A side may carry its own currency, or
// one sign may serve both sides.
void range_readings(std::string_view t, HeReadings& out)
{
    for (std::size_t i = 1; i < t.size(); ++i) {
        const std::size_t dash = he_dash_length(t, i);
        if (dash == 0)
            continue;
        const std::string_view left = drop_one_trailing_space(drop_one_leading_space(t.substr(0, i)));
        const std::string_view right = drop_one_trailing_space(drop_one_leading_space(t.substr(i + dash)));
        HeReadings lefts;
        HeReadings rights;
        currency_readings(left, lefts);
        currency_readings(right, rights);
        for (const HeReading& l : lefts)
            for (const HeReading& r : rights)
                out.push_back({l.words + " עד " + r.words, l.weight + r.weight + money_range_raise});
        // The sign on the left counts for both amounts and may be repeated on the right: "$5-10"
        // and "$5-$10" both become two masculine numbers with the currency said once, after the
        // second.
        for (const auto& [sign, currency] : sign_currencies) {
            if (!left.starts_with(sign))
                continue;
            const auto first = he_cardinal_words(left.substr(sign.size()), true);
            const auto second = he_cardinal_words(right.starts_with(sign) ? right.substr(sign.size()) : right, true);
            if (first && second)
                out.push_back({*first + " עד " + *second + " " + std::string(currency), money_range_raise});
        }
        // Here the shekel sign stands only before the second amount, as in "50-₪100". It takes
        // three bytes in UTF-8, so it is cut by its own length and not as one character.
        if (right.size() > 2 && right.starts_with("₪")) {
            const auto first = he_cardinal_words(left, true);
            const auto second = he_cardinal_words(right.substr(std::string_view("₪").size()), true);
            if (first && second)
                out.push_back({*first + " עד " + *second + " שקלים", money_range_raise});
        }
    }
}

} // namespace

// The passes append in a fixed order: currency, magnitude, negative, per unit, range. A reading is
// known by its place in out, so moving a pass or adding one in the middle shifts the places of
// those after it.
void he_money_readings(std::string_view t, HeReadings& out)
{
    HeReadings found;
    currency_readings(t, found);
    push_raised(found, "", "", currency_raise, out);
    // found is shared by the passes and push_raised does not empty it; without the clear, the
    // currency readings would be pushed again with the magnitude raise.
    found.clear();
    magnitude_readings(t, found);
    push_raised(found, "", "", money_magnitude_raise, out);
    // The sign is removed before matching, so "-$5" is read as "$5" with the minus word in front,
    // at 0 + 1,820,000.
    if (const std::size_t sign = he_sign_length(t); sign > 0) {
        found.clear();
        currency_and_magnitude(t.substr(sign), found);
        push_raised(found, "מינוס ", "", negative_raise, out);
    }
    // Cuts the per-unit ending and reads the rest as money with or without a magnitude, then adds
    // the spoken unit. Each row that matches adds its readings, as the loop goes on after a match.
    for (const TsvRow& per_unit : he_money_per_unit_rows()) {
        if (!t.ends_with(per_unit[0]))
            continue;
        found.clear();
        currency_and_magnitude(t.substr(0, t.size() - per_unit[0].size()), found);
        push_raised(found, "", " " + per_unit[1], per_unit_raise, out);
    }
    range_readings(t, out);
}

} // namespace tavro::normaliser::he
