// Swedish for the shared language checks: the language object and the
// number words the oracles compare, each read through the Swedish tagger
// and token verbaliser, as a sentence would read it.

#include "harness/language_checks.h"

#include "lang/sv/mod.h"
#include "lang/sv/verbalise.h"

namespace tavro::normaliser::harness {
namespace {

// Twenty-four significant digits, up to "triljarder".
constexpr std::uint64_t largest_cardinal = 18'446'744'073'709'551'615u;
constexpr std::uint64_t largest_icu_compared = 999'999'999;
constexpr std::uint64_t largest_ordinal = 999'999;

std::optional<std::string> whole_reading(const std::string& written)
{
    return harness::whole_reading(sv::sv_tagger(), written, sv::sv_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(std::to_string(n));
}

std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return whole_reading(std::to_string(n) + ".");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "sv",
        sv::sv_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_icu_compared, "%spellout-cardinal-neuter"},
                {"cardinal-common", cardinal, 0, largest_icu_compared, "%spellout-cardinal-reale"},
                {"written-ordinal", written_ordinal, 1, largest_ordinal, "%spellout-ordinal-neuter"},
            },
            largest_cardinal,
            "sv",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
