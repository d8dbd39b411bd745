// Tagalog for the shared language checks: the language object and the
// number words the oracles compare, each read through the Tagalog tagger
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/tl/mod.h"
#include "lang/tl/verbalizers.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most fifteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return harness::whole_reading(tl::tl_tagger(), written, tl::tl_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read(std::to_string(n));
}

// Groups of three apart by commas.
std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    std::string digits = grouped_digits(n, ",");
    return read(digits);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "tl",
        tl::tl_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-grouped", grouped_cardinal, 1000, largest_cardinal, "%spellout-cardinal"},
            },
            largest_cardinal,
            "fil",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
