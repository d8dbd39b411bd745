// Gujarati for the shared language checks: the language object and the
// cardinal words the oracles compare, the cheapest reading of the number
// speller in ASCII and in Gujarati digits.

#include "harness/language_checks.h"

#include "lang/gu/gujarati.h"
#include "lang/gu/gu_language.h"

#include <algorithm>

namespace tavro::normaliser::harness {
namespace {

// Thirteen digits are the most the speller reads as a cardinal.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

std::optional<std::string> cheapest(const std::string& written)
{
    const gu::GuReadings readings = gu::gu_cardinal_readings(written, true);
    if (readings.empty())
        return std::nullopt;
    return std::min_element(readings.begin(), readings.end(),
                            [](const gu::GuReading& a, const gu::GuReading& b) { return a.weight < b.weight; })
        ->words;
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("gu", gu::gu_language, largest_cardinal, {
        {"cardinal", written_digits(cheapest), 0, largest_cardinal, "%spellout-cardinal"},
        // The same number in Gujarati digits (U+0AE6 to U+0AEF).
        {"cardinal-gujarati", written_in_script(cheapest, gu::gujarati_zero), 0, largest_cardinal,
         "%spellout-cardinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
