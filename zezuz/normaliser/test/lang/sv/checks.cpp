// Swedish for the shared language checks: the language object and the
// number words the oracles compare, each read through the Swedish tagger
// and token verbaliser, as a sentence would read it.

#include "harness/contract_checker.h"
#include "harness/language_checks.h"

#include "lang/sv/sv_language.h"
#include "lang/sv/verbalize.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro::normaliser::harness {
namespace {

// The words go on to 24 digits ("triljarder"); the oracles compare 18.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999;
// Below a million: from there ICU speaks the scale words in the common
// gender ("en miljon", "tjugoen miljoner") where the number words say
// "miljon" and "tjugoett miljoner".
constexpr std::uint64_t largest_icu_compared = 999'999;
// Below 2000: the ordinal words give none from there to 99,999 (a count of
// thousands from 2 to 99 has no ordinal), where ICU says "tvåtusende".
constexpr std::uint64_t largest_ordinal = 1999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(sv::sv_tagger(), written, sv::sv_verbalize_token);
}

// The common gender ("en") as a number before a common-gender unit reads
// it: "21 km" is "tjugoen kilometer". Compared to 18 digits: before a unit
// a lone million is "en miljon", as ICU's common gender says it.
std::optional<std::string> common_cardinal(std::uint64_t n)
{
    return without_ending(read(std::to_string(n) + " km"), " kilometer");
}

// Where a domain's label ends belongs to its text: a text of the same
// length as the one before, whose first character starts no address, reads
// a word before a blank as itself, not as a label running on to a dot the
// text before had there.
TEST(SwedishTagger, ALabelEndsInItsOwnText)
{
    const std::string word_then_domain = "(" + std::string(29, 'y') + " a.se";
    const std::string one_label = std::string(30, 'x') + "ab.cd";
    expect_no_problems(check_inputs(sv::sv_language(), {{"a word, then a domain", word_then_domain},
                                                        {"one label of the same length", one_label},
                                                        {"a word, then a domain again", word_then_domain}}));
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("sv", sv::sv_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_icu_compared, "%spellout-cardinal-neuter"},
        {"cardinal-common", common_cardinal, 0, largest_cardinal, "%spellout-cardinal-reale"},
        {"written-ordinal", written_digits(read, "", "."), 1, largest_ordinal, "%spellout-ordinal-neuter"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
