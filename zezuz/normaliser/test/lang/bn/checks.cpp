// Bengali for the shared language checks: the language object and the
// number words the oracles compare, each read through the Bengali tagger
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/bn/bn_language.h"
#include "lang/bn/verbalizers.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most thirteen digits.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(bn::bn_tagger(), written, bn::bn_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("bn", bn::bn_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-numbering"},
        // The same number in Bengali digits.
        {"cardinal-bengali-digits", written_in_script(read, U'\u09E6'), 0, largest_cardinal, "%spellout-numbering"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
