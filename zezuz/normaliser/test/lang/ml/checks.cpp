// Malayalam for the shared language checks: the language object and the
// number words the oracles compare, each read through the Malayalam matcher
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/ml/ml_language.h"
#include "lang/ml/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// A digit string is read as one number up to eighteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(ml::ml_matcher(), written, ml::ml_verbalize_fields);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ml", ml::ml_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-numbering"},
        // The same number in Malayalam digits.
        {"cardinal-malayalam-digits", written_in_script(read, U'\u0D66'), 0, largest_cardinal, "%spellout-numbering"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
