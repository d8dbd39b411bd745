// Georgian for the shared language checks: the language object and the
// number words the oracles compare, each read through the Georgian tagger
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/ka/ka_language.h"
#include "lang/ka/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// Fifteen digits: the Georgian number words stop there.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;
// Ordinals are read up to 999 999 after a ruler's name or chapter word;
// written with a case marker they are compared below a thousand.
constexpr std::uint64_t largest_ordinal = 999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(ka::ka_tagger(), written, ka::ka_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ka", ka::ka_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-cardinal"},
        // The same value written in groups of three apart by spaces.
        {"cardinal-grouped", written_grouped(read, " "), 1000, largest_cardinal, "%spellout-cardinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
