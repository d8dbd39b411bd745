// Malay for the shared language checks: the language object and the number
// words the oracles compare, each read through the tagger and the token
// verbaliser, as a sentence would.

#include "harness/contract_checker.h"
#include "harness/language_checks.h"

#include "lang/ms/ms_language.h"
#include "lang/ms/verbalize.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro::normaliser::harness {
namespace {

// The speller reads fifteen digits at most; sixteen are read digit by digit.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;
// Below a million: from there ICU says "sejuta", "sebilion" and "setrilion"
// at the head of a number, where the Malay speller has no "se-" form for
// those scale words ("satu juta"); a fragment rule could not tell the head
// from an inner "dua puluh satu juta", which both write alike.
constexpr std::uint64_t largest_icu_compared = 999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(ms::ms_tagger(), written, ms::ms_verbalize_token);
}

// The run without white space that a long span ends at belongs to its
// text: a text whose first position proposes no such span measures its own
// runs, rather than ending one at the end of a longer text's run before it.
TEST(MalayTagger, ALongRunEndsInItsOwnText)
{
    std::string long_run;
    for (int i = 0; i < 91; ++i)
        long_run += "ab.";
    const std::string shorter = "1g satu\" " + std::string(258, 'C');
    expect_no_problems(check_inputs(ms::ms_language(), {{"a run of 273", long_run}, {"one of 258 after a word", shorter}}));
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ms", ms::ms_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_icu_compared, "%spellout-cardinal"},
        // Groups of three apart by commas, as Malay numbers are written.
        {"cardinal-grouped", written_grouped(read, ","), 1000, largest_icu_compared, "%spellout-cardinal"},
        {"ordinal", written_digits(read, "ke-"), 1, largest_icu_compared, "%spellout-ordinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
