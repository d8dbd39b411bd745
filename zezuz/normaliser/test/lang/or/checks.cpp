// Odia for the shared language checks: the language object and the number
// words the oracles compare, read through the Odia tagger as a sentence
// would read them: of the candidates that span the whole number, the one
// the lattice takes (lowest weight, then lowest rank).

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/or/or_language.h"

namespace tavro::normaliser::harness {
namespace {

// The cardinal words read at most thirteen digits.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return chosen_whole_reading(odia::or_tagger(), written, basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("or", odia::or_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-numbering"},
        // The same number in Odia digits.
        {"cardinal-odia-digits", written_in_script(read, U'\u0B66'), 0, largest_cardinal, "%spellout-numbering"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
