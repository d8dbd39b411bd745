// Arabic for the shared language checks: the language object and the
// number words the oracles compare, read through the Arabic taggers and the
// Arabic verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/ar/mod.h"
#include "lang/ar/number_words.h"

namespace tavro::normaliser::harness {
namespace {

// A number alone, read by the cardinal tagger (the list's first) and
// spoken by the Arabic token verbaliser.
std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(*ar::ar_language().taggers().front(), std::to_string(n), ar::ar_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "ar",
        ar::ar_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, ar::largest_spoken_number, "%spellout-cardinal-masculine"},
            },
            ar::largest_spoken_number,
            "ar",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
