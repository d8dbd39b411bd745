// Tamil for the shared language checks: the language object and the number
// words the oracles compare, read through the Tamil tagger and token
// verbaliser as a sentence would, in ASCII and in Tamil digits.

#include "harness/language_checks.h"

#include "lang/ta/ta_language.h"
#include "lang/ta/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// Eighteen digits: longer numbers are no number to the Tamil reader.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999u;
// ICU writes the thousands and the scale words as separate uninflected
// words ("ஒன்று ஆயிரம்" for 1000) where the Tamil words join them
// ("ஆயிரம்", "இரண்டாயிரத்து"): compared below a thousand, where the
// differences are a few joining forms.
constexpr std::uint64_t largest_icu_compared = 999;
// A written ordinal has at most nine digits.
constexpr std::uint64_t largest_ordinal = 999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(ta::ta_tagger(), written, ta::ta_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ta", ta::ta_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, ""},
        {"cardinal-below-thousand", written_digits(read), 0, largest_icu_compared, "%spellout-cardinal"},
        {"cardinal-tamil-digits", written_in_script(read, U'\u0BE6'), 0, largest_icu_compared, "%spellout-cardinal"},
        {"ordinal", written_digits(read, "", "வது"), 1, largest_ordinal, "%spellout-ordinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
