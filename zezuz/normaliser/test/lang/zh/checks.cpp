// Chinese for the shared language checks: the language object and the
// cardinals the oracles compare, read through the Chinese tagger as a
// sentence would read them: of the candidates that span the whole number,
// the one the lattice takes (lowest weight, then lowest rank).

#include "harness/language_checks.h"

#include "lang/zh/zh_language.h"
#include "lang/zh/verbalizers/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// Twelve digits, the most the number reading takes.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;

std::optional<std::string> cardinal(std::uint64_t n)
{
    return chosen_whole_reading(zh::zh_tagger(), std::to_string(n), zh::zh_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("zh", zh::zh_language, largest_cardinal, {
        {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
        {"cardinal-liang", cardinal, 0, largest_cardinal, "%spellout-cardinal-alternate2"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
