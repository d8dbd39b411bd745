// Danish for the shared language checks: the language object and the
// number words the oracles compare, each read through the Danish tagger and
// the plain-word verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/span_matcher.h"
#include "lang/da/da_language.h"

namespace tavro::normaliser::harness {
namespace {

// Fifteen digits: the Danish cardinal words stop there.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;
// ICU's common gender leaves out the "en" before a scale word ("million"
// for one million) where the Danish words say "en million": compared below
// a million, where its differences are the reviewed "tusinde" and a final
// "en" after "og".
constexpr std::uint64_t largest_common_compared = 999'999;
// ICU's ordinals say "et" in a final "enog" ("etogtyvende") but "en" in the
// thousands before it ("enogtyve tusind og etogtyvende"): compared below ten
// thousand, where the thousands hold no "enog" and one fragment rule says it.
constexpr std::uint64_t largest_ordinal_compared = 9'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(da::da_tagger(), written, verbalize_plain_word);
}

// The common gender ("en") as the integer part of a decimal reads it.
std::optional<std::string> common_cardinal(std::uint64_t n)
{
    return without_ending(read(std::to_string(n) + ",0"), " komma nul");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("da", da::da_language, largest_cardinal, {
        // A number alone reads as a neuter cardinal ("et").
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-cardinal-neuter"},
        {"cardinal-common", common_cardinal, 0, largest_common_compared, "%spellout-cardinal-common"},
        {"written-ordinal", written_digits(read, "", "."), 1, largest_ordinal_compared, "%spellout-ordinal-common"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
