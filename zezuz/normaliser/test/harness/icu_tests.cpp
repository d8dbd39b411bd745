// One language's number words against ICU's rule-based spell-out, in
// process: every reading with a rule set over every number of its range up
// to a million and the adapter's count of seeded random numbers beyond.

#include "harness/language_checks.h"
#include "harness/oracle_compare.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::harness {
namespace {

TEST(Oracles, IcuSpellOutDiffersOnlyAsAllowed)
{
    AllowList allowed = AllowList::read(data_path("oracle/allowed.tsv"));
    expect_no_problems(allowed.problems());
    const IcuComparison result = compare_with_icu(language_checks().oracles, allowed);
    // A language without one is built without this test (NO_ICU_SPELLOUT).
    ASSERT_FALSE(result.locale_missing) << "ICU has no spell-out for " << language_checks().oracles.icu_locale
                                        << " (it falls back to " << result.actual_locale << ")";
    expect_no_problems(result.problems);
}

} // namespace
} // namespace tavro::normaliser::harness
