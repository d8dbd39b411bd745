// Hindi for the shared language checks: the language object and the number
// words the oracles compare, read through the Hindi tagger and token
// verbaliser as a sentence would, in ASCII and in Devanagari digits.

#include "harness/language_checks.h"

#include "lang/hi/hindi.h"
#include "lang/hi/hi_language.h"

namespace tavro::normaliser::harness {
namespace {

// Nineteen digits: the Indian scales stop at "शंख".
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999'999'999u;
// ICU's rules stop at "खरब" (10^11) and count thousands of it beyond, where
// the Hindi words go on with "नील", "पद्म" and "शंख": compared below 10^13.
constexpr std::uint64_t largest_icu_compared = 9'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(hi::hi_tagger(), written, hi::hi_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("hi", hi::hi_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_icu_compared, "%spellout-cardinal"},
        {"cardinal-devanagari", written_in_script(read, U'\u0966'), 0, largest_icu_compared, "%spellout-cardinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
