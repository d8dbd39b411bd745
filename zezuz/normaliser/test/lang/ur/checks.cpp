// Urdu for the shared language checks: the language object and the number
// words the oracles compare, read through the Urdu tagger and the Urdu
// token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/ur/ur_language.h"
#include "lang/ur/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// Thirteen digits, the longest number the South Asian scale reads here.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(ur::ur_tagger(), std::to_string(n), ur::ur_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ur", ur::ur_language, largest_cardinal, {
        {"cardinal", cardinal, 0, largest_cardinal, "%spellout-numbering"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
