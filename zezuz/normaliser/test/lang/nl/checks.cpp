// Dutch for the shared language checks: the language object and the
// number words the oracles compare, read as a sentence would read them:
// plain and full-stop-grouped numbers through the Dutch tagger's cheapest
// reading of the whole text and the token verbaliser.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/nl/nl_language.h"
#include "text/utf8.h"

namespace tavro::normaliser::harness {
namespace {

// Twelve digits: no Dutch reading spells more.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;

// A plain number's first reading is its cheapest: the cardinal.
std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(*nl::nl_language().taggers().front(), std::to_string(n), basic_verbalize_token);
}

// A grouped number has cheaper and dearer readings over the same text (a
// decimal, a code): the cheapest, as the lattice takes it for the token.
std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    return chosen_whole_reading(*nl::nl_language().taggers().front(), grouped_digits(n, "."), basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("nl", nl::nl_language, largest_cardinal, {
        {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
        // From a million only: below it a grouped number is read
        // as the same digits, which the plain sweep has compared,
        // and reading every span of a million of them took most
        // of the check's time.
        {"cardinal-grouped", grouped_cardinal, 1'000'000, largest_cardinal, "%spellout-cardinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
