// Telugu for the shared language checks: the language object and the
// number words the oracles compare, each read through the Telugu tagger and
// token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/te/te_language.h"
#include "lang/te/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most eighteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(te::te_tagger(), written, te::te_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("te", te::te_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-numbering"},
        // The same number in Telugu digits.
        {"cardinal-telugu-digits", written_in_script(read, U'\u0C66'), 0, largest_cardinal, "%spellout-numbering"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
