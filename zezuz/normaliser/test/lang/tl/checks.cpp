// Tagalog for the shared language checks: the language object and the
// number words the oracles compare, each read through the Tagalog tagger
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/tl/tl_language.h"
#include "lang/tl/verbalizers.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most fifteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(tl::tl_tagger(), written, tl::tl_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "tl",
        tl::tl_language,
        OracleAdapter{
            {
                {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-cardinal"},
                // Groups of three apart by commas.
                {"cardinal-grouped", written_grouped(read, ","), 1000, largest_cardinal, "%spellout-cardinal"},
            },
            largest_cardinal,
            "fil",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
