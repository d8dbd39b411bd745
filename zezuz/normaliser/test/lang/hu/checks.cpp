// Hungarian for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger and the
// token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/hu/hu_language.h"
#include "lang/hu/verbalizers/verbalizers.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read to 24 digits; the oracles meet them to 18.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999;
// From a million the cardinal leaves out "egy" before a scale word
// ("millió"), where ICU writes "egymillió": ICU is compared below it.
constexpr std::uint64_t largest_icu_compared = 999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(hu::hu_tagger(), written, hu::hu_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("hu", hu::hu_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_icu_compared, "%spellout-cardinal"},
        // Groups of three apart by spaces, as Hungarian numbers are written.
        {"cardinal-grouped", written_grouped(read, " "), 1000, largest_icu_compared, "%spellout-cardinal"},
        // An ordinal is written with a full stop after its digits.
        {"written-ordinal", written_digits(read, "", "."), 1, largest_icu_compared, "%spellout-ordinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
