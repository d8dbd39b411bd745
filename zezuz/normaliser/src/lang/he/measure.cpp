// A number followed by a unit: the amount in words (decimal, masculine,
// feminine), the unit's name, the plural after three to ten for the units
// that have one, temperatures in the feminine, and ranges.

#include "lang/he/cardinal.h"
#include "lang/common/one_space.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"

namespace tavro::normaliser::he {
namespace {

// The raises are added to the weight of the amount, while the constants named weight are final.
// "5" with a unit costs 950,000 + 1,830,000 = 2,780,000 in the masculine, so the plural reading at
// 1,780,000 is preferred where the unit has one.
constexpr std::int64_t unit_raise = 1'830'000;
constexpr std::int64_t temperature_weight = 1'800'000;
constexpr std::int64_t plural_weight = 1'780'000;
constexpr std::int64_t measure_range_raise = 1'820'000;
constexpr std::int64_t plural_range_weight = 1'750'000;

// Cuts off the sign first, so the number readers get bare digits, then puts its word back in
// front. A text without any reading adds nothing, which is how the callers drop bad amounts.
void amount(std::string_view a, HeReadings& out)
{
    const std::string sign(he_sign_words(a));
    const std::string_view r = a.substr(he_sign_length(a));
    HeReadings decimals;
    he_decimal_words(r, decimals);
    for (const HeReading& d : decimals)
        out.push_back({sign + d.words, d.weight + 900'000});
    if (const auto words = he_cardinal_words(r, true))
        out.push_back({sign + *words, 950'000});
    if (const auto words = he_cardinal_words(r, false))
        out.push_back({sign + *words, 1'050'000});
}

} // namespace

void he_measure_readings(std::string_view t, HeReadings& out)
{
    // The loop does not stop at the first match, since one unit's written form can end another's.
    // What is left before the unit must then still read as an amount.
    for (const HeUnit& unit : he_measure_units()) {
        if (!t.ends_with(unit.written))
            continue;
        const std::string_view n = drop_one_trailing_space(t.substr(0, t.size() - unit.written.size()));
        HeReadings amounts;
        amount(n, amounts);
        for (const HeReading& a : amounts)
            out.push_back({a.words + " " + unit.spoken, a.weight + unit_raise});
        if (unit.temperature)
            if (const auto words = he_cardinal_words(n.substr(he_sign_length(n)), false))
                out.push_back({std::string(he_sign_words(n)) + *words + " " + unit.spoken, temperature_weight});
        // The check accepts only bare "3" to "10", so "-5" gets no plural. It also guards the
        // dereference, which needs he_cardinal_words to have words for each of those counts.
        if (!unit.plural.empty() && he_is_three_to_ten(n))
            out.push_back({*he_cardinal_words(n, true) + " " + unit.plural, plural_weight});
        // Starts at 1 because a dash at byte 0 is a sign. In "-5-10" the dash at 2 splits "-5"
        // from "10".
        for (std::size_t i = 1; i < n.size(); ++i) {
            const std::size_t dash = he_dash_length(n, i);
            if (dash == 0)
                continue;
            const std::string_view left = drop_one_trailing_space(n.substr(0, i));
            const std::string_view right = drop_one_leading_space(n.substr(i + dash));
            HeReadings lefts;
            HeReadings rights;
            amount(left, lefts);
            amount(right, rights);
            // Each left reading is paired with each right one, left in the outer loop; this fixes
            // their places in out.
            for (const HeReading& l : lefts)
                for (const HeReading& r : rights)
                    out.push_back(
                        {l.words + " עד " + r.words + " " + unit.spoken, l.weight + r.weight + measure_range_raise});
            if (!unit.plural.empty() && he_is_three_to_ten(left) && he_is_three_to_ten(right))
                out.push_back({*he_cardinal_words(left, true) + " עד " + *he_cardinal_words(right, true) + " " + unit.plural,
                               plural_range_weight});
        }
    }
}

} // namespace tavro::normaliser::he
