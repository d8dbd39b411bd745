// The Vietnamese number, date, measure, money and address taggers through
// the shared checks, on the test language that holds them at their places:
// the golden reader rows, the proposers' contract over every golden input,
// and the number words against ICU's spell-out and the committed words of
// the Node and Python oracles, every difference reviewed in
// oracle/allowed.tsv.

#include "harness/contract_checker.h"
#include "harness/golden_tables.h"
#include "harness/language_checks.h"
#include "harness/language_data.h"
#include "harness/oracle_compare.h"
#include "harness/table_file.h"
#include "lang/vi/graph_utils.h"
#include "test_language.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::normaliser::vi {
namespace {

using harness::expect_no_problems;

// The number words read up to 21 digits; the comparison counts in signed 64
// bits, as ICU formats, and ICU's rules spell numbers below 10^18 only.
constexpr std::uint64_t largest_compared = 9'223'372'036'854'775'807;
constexpr std::uint64_t largest_icu_spells = 999'999'999'999'999'999;

std::optional<std::string> cardinal(std::uint64_t n)
{
    std::string words;
    if (!vi_read_cardinal(std::to_string(n), words).valid)
        return std::nullopt;
    return words;
}

const harness::OracleAdapter& adapter()
{
    static const harness::OracleAdapter oracles{
        {{"cardinal", cardinal, 0, largest_icu_spells, "%spellout-cardinal"}},
        largest_compared,
        "vi",
        20000,
    };
    return oracles;
}

harness::TableFile loaded(harness::TableFile table)
{
    expect_no_problems(table.problems);
    return table;
}

// The rows of the members the test language holds (by the band of their
// rank); the table also holds rows of the language's other members.
harness::TableFile test_language_rows(harness::TableFile table)
{
    constexpr int held[] = {1, 3, 5, 6, 7, 9, 11, 13};
    std::erase_if(table.rows, [&](const harness::TableRow& row) {
        const std::string& rank = row.fields[5];
        if (rank.empty() || rank.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int band = std::stoi(rank) / 1000;
        return std::find(std::begin(held), std::end(held), band) == std::end(held);
    });
    return table;
}

TEST(VietnameseTaggers, ReadersProposeWhatTheTableSays)
{
    const harness::TableFile table = test_language_rows(loaded(harness::read_readers(harness::data_path("readers.tsv"))));
    ASSERT_FALSE(table.rows.empty());
    expect_no_problems(harness::check_readers(testing::vi_test_language(), table));
}

TEST(VietnameseTaggers, EveryGoldenInputKeepsTheProposersContract)
{
    const harness::TableFile readers = test_language_rows(loaded(harness::read_readers(harness::data_path("readers.tsv"))));
    expect_no_problems(harness::check_inputs(testing::vi_test_language(), harness::golden_inputs({&readers})));
}

TEST(VietnameseTaggers, OracleWordsDifferOnlyAsAllowed)
{
    harness::AllowList allowed = harness::AllowList::read(harness::data_path("oracle/allowed.tsv"));
    expect_no_problems(allowed.problems());
    expect_no_problems(allowed.unknown({"to-words", "n2words", "num2words", "icu/cardinal", "icu/ordinal"}));
    for (const std::string oracle : {"to-words", "n2words", "num2words"}) {
        SCOPED_TRACE(oracle);
        const harness::Fixture fixture = harness::read_fixture(harness::data_path("oracle/" + oracle + ".tsv"));
        EXPECT_EQ(fixture.oracle, oracle);
        EXPECT_FALSE(fixture.words.empty());
        expect_no_problems(harness::compare_fixture(adapter().readings[0], largest_compared, fixture, allowed));
    }
}

TEST(VietnameseTaggers, IcuSpellOutDiffersOnlyAsAllowed)
{
    harness::AllowList allowed = harness::AllowList::read(harness::data_path("oracle/allowed.tsv"));
    const harness::IcuComparison result = harness::compare_with_icu(adapter(), allowed);
    ASSERT_FALSE(result.locale_missing) << "ICU has no Vietnamese spell-out (it falls back to "
                                        << result.actual_locale << ")";
    expect_no_problems(result.problems);
}

} // namespace
} // namespace tavro::normaliser::vi
