// Romanian for the shared language checks: the language object and the
// number words the oracles compare. The masculine words are read through
// the tagger and the token verbaliser, as a sentence would; the feminine
// ones, which no bare number is read in, come from the number words.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/ro/graph_utils.h"
#include "lang/ro/ro_language.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most twelve digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// Below a million: above it ICU counts millions and billions with "unu"
// ("unu milion", "unu miliard", "douăzeci şi unu milioane") where the
// number words say "un milion", "un miliard" and "douăzeci și una de
// milioane".
constexpr std::uint64_t largest_icu_compared = 999'999;

std::optional<std::string> feminine_cardinal(std::uint64_t n)
{
    return ro::ro_number_words(std::to_string(n), ro::feminine);
}

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(ro::ro_tagger(), written, basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ro", ro::ro_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_icu_compared, "%spellout-cardinal-masculine"},
        // Groups of three apart by full stops, as Romanian numbers are written.
        {"cardinal-grouped", written_grouped(read, "."), 1000, largest_icu_compared, "%spellout-cardinal-masculine"},
        {"cardinal-feminine", feminine_cardinal, 0, largest_icu_compared, "%spellout-cardinal-feminine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
