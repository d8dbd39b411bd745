// Norwegian Bokmål for the shared language checks: the language object and
// the number words the oracles compare, each read through the Norwegian
// tagger and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/nb/nb_language.h"

namespace tavro::normaliser::harness {
namespace {

// Fifteen digits: the Norwegian speller reads no longer number. ICU has no
// plain "%spellout-cardinal" for nb: its masculine rule set is the common
// gender ("en") the cardinal speaks.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;
// ICU below a million: above it ICU writes "én million", "én milliard" and
// "én billion" where the Norwegian speller writes "en" first in a number,
// "tusen" after a million where it writes "ett tusen", and in the neuter
// "én" before "millioner" where the speller's neuter flag reaches every
// group ("sekstiett millioner"); no fragment rule states a number's start.
constexpr std::uint64_t largest_icu_compared = 999'999;
std::optional<std::string> read(const std::string& written)
{
    return whole_reading(*nb::nb_language().taggers().front(), written, basic_verbalize_token);
}

// A neuter noun's count: the number before "kg", read without the unit.
std::optional<std::string> neuter_cardinal(std::uint64_t n)
{
    return without_ending(read(std::to_string(n) + " kg"), " kilogram");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("nb", nb::nb_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_icu_compared, "%spellout-cardinal-masculine"},
        {"cardinal-neuter", neuter_cardinal, 0, largest_icu_compared, "%spellout-cardinal-neuter"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
