// Thai for the shared language checks: the language object and the number
// words the oracles compare, each read through the Thai tagger and the
// token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/th/th_language.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most eighteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(th::th_tagger(), written, basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("th", th::th_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-cardinal"},
        // Groups of three apart by commas.
        {"cardinal-grouped", written_grouped(read, ","), 1000, largest_cardinal, "%spellout-cardinal"},
        // The same number in Thai digits.
        {"cardinal-thai-digits", written_in_script(read, U'\u0E50'), 0, largest_cardinal, "%spellout-cardinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
