// The unit readings after a number, in the order the measure readings
// receive them: the order decides the token text between equal readings.

#include "lang/sv/units.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

// One written quantity and the readings expected for it. number_end is the code point offset just
// past the number, where the search for a unit begins, so "2,5km" and "2,5 km" both have 3.
struct UnitCase {
    const char* text;
    std::size_t number_end;
    bool neuter;
    std::vector<std::string> readings; // "unit/per@end"
};

std::vector<std::string> scanned(const UnitCase& c)
{
    const CodePoints text = to_code_points(c.text);
    std::vector<std::string> out;
    sv_scan_units(text, c.number_end, c.neuter, false, [&](const SvUnitMatch& match) {
        // A rate with nothing before its slash has no match.unit; the empty string then leaves
        // "/minut@8" for "5-10/min".
        std::string reading = match.unit.value_or("");
        if (match.per_unit)
            reading += "/" + *match.per_unit;
        // The end counts code points from the start of the text, not from number_end: "2,5km"
        // gives 5.
        out.push_back(reading + "@" + std::to_string(match.end));
    });
    return out;
}

TEST(SwedishUnits, AreReadAfterANumberInTheirPluralAndOrder)
{
    // Order and repeats both count. Shorter units inside a longer one are offered too: "5-10/min"
    // gives meter at 6, mil at 7 and minut at 8. No word end is needed, so "kmx" still gives
    // kilometer at 6. The "g" of "2,5 g" is read with neuter set and refused without it.
    const std::vector<UnitCase> cases = {
        {"2,5km", 3, false, {"kilometer@5"}},
        {"2,5  \nkm", 3, false, {"kilometer@8"}},
        {"2,5 h", 3, false, {"timmar@5"}},
        {"2,5 ft", 3, false, {"grader Fahrenheit@5", "fötter@6"}},
        {"2,5 st.", 3, true, {"stycken@6", "stycken@7"}},
        {"2,5 g", 3, false, {}},
        {"2,5 g", 3, true, {"gram@5"}},
        {"2,5 KM", 3, false, {"kelvin@5", "kilometer@6"}},
        {"2,5 H", 3, false, {}},
        {"5 MW", 1, false, {"megawatt@4", "megawatt@4", "milliwatt@4"}},
        {"2,5 km/h", 3, false, {"kilometer@6", "kilometer/timme@8", "kilometer per timme@8"}},
        {"2,5 km / h", 3, false, {"kilometer@6", "kilometer/timme@10"}},
        {"2,5 KM/H", 3, false, {"kelvin@5", "kilometer@6"}},
        {"5-10/min", 4, false, {"/meter@6", "/mil@7", "/minut@8"}},
        {"5-10 / min", 4, false, {"/meter@8", "/mil@9", "/minut@10"}},
        {"2,5 kmx", 3, false, {"kilometer@6"}},
        {"2,5 \u03BCg", 3, true, {"mikrogram@6"}},
        {"2,5 \u00B5g", 3, true, {"mikrogram@6"}},
        {"2,5 \u03A9", 3, false, {"ohm@5"}},
        {"2,5 \u2126", 3, false, {"ohm@5"}},
        {"5 \"", 1, false, {"tum@3"}},
        {"2,5", 3, false, {}},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scanned(c), c.readings);
    }
}

TEST(SwedishUnits, TakeAPointAsDecimalOnlyWithoutThreeDigitsAfterIt)
{
    // Exactly three digits after the point make "1.500" no decimal, while "1.50" and "1.5000" are.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1.5", true},    {"1.50", true},   {"1.5000", true}, {"1.500", false},
        {".5", false},    {"1.", false},    {"1.5.3", false}, {"1 000.5", false},
    };
    for (const auto& [written, decimal] : cases) {
        SCOPED_TRACE(written);
        // The leading "x" puts the number at offset 1, so its start is tested as well as its end.
        const CodePoints text = to_code_points(std::string("x") + written + " km");
        EXPECT_EQ(sv_is_point_decimal(text, 1, 1 + to_code_points(written).size()), decimal);
    }
}

} // namespace
} // namespace tavro::normaliser::sv
