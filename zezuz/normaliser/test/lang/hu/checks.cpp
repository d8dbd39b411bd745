// Hungarian for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger and the
// token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/hu/mod.h"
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
    return harness::whole_reading(hu::hu_tagger(), written, hu::hu_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read(std::to_string(n));
}

// Groups of three apart by spaces, as Hungarian numbers are written.
std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    std::string digits = grouped_digits(n, " ");
    return read(digits);
}

// An ordinal is written with a full stop after its digits.
std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return read(std::to_string(n) + ".");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "hu",
        hu::hu_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_icu_compared, "%spellout-cardinal"},
                {"cardinal-grouped", grouped_cardinal, 1000, largest_icu_compared, "%spellout-cardinal"},
                {"written-ordinal", written_ordinal, 1, largest_icu_compared, "%spellout-ordinal"},
            },
            largest_cardinal,
            "hu",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
