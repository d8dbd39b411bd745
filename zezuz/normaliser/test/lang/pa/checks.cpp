// Punjabi for the shared language checks: the language object and the
// number words the oracles compare, in ASCII and in Gurmukhi digits.

#include "harness/language_checks.h"

#include "lang/pa/pa_language.h"
#include "lang/pa/number_words.h"

namespace tavro::normaliser::harness {
namespace {

// Thirteen digits are the most the number words read.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("pa", pa::pa_language, largest_cardinal, {
        {"cardinal", written_digits(pa::pa_number_text), 0, largest_cardinal, "%spellout-cardinal"},
        // The same number in Gurmukhi digits (U+0A66 to U+0A6F).
        {"cardinal-gurmukhi", written_in_script(pa::pa_number_text, U'\u0A66'), 0, largest_cardinal,
         "%spellout-cardinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
