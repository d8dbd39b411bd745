// English taggers run alone, beyond their golden tables
// (test/lang/en/readers.tsv, read through the tagger group as the lattice
// reads them): text mode, both spoken forms of one suffix, chain limits and
// the wanted end.

#include "tagger_support.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en::test {
namespace {

// Day 0 reads in text mode with an empty day, while the reading the group
// logs renders without a day field (the readers table holds that one).
TEST(TaggerTables, DayZeroReadsAnEmptyDayInTextMode)
{
    const SpanCase cases[] = {{"May 0", "May 0", "date { month: \"may\" day: \"\" preserve_order: true }"}};
    check_table(date_member, cases);
}

// A suffix written with a final "." gives the plain spoken form first.
TEST(TaggerTables, TimeSuffixWithAPeriodGivesBothSpokenForms)
{
    const std::vector<std::string> plain_first{"time { hours: \"three\" suffix: \"PM\" }",
                                               "time { hours: \"three\" suffix: \"PM.\" }"};
    EXPECT_EQ(whole_texts(time_member, "3 p.m."), plain_first);
}

// A long sum does not start a chain to its end from every term: a chain
// stops after 32 terms.
TEST(TaggerTables, RangeSumChainsStopAfterThirtyTwoTerms)
{
    std::string sum = "1";
    for (int i = 0; i < 39; ++i)
        sum += " + 1";
    const CodePoints chars = to_code_points(sum);
    std::uint32_t last = 0;
    for (const SpanCandidate& s : member_spans(member(range_member), chars, 0, false))
        last = std::max(last, s.end);
    EXPECT_EQ(last, 31u * 4 + 1);
}

// The wanted end narrows a member to spans of that end.
TEST(TaggerTables, WantedEndKeepsOnlyThatEnd)
{
    const CodePoints chars = to_code_points("$5.25 now");
    std::vector<SpanCandidate> out;
    {
        const ReadingModeScope narrowed(false, 2, 0);
        member(money_member).propose(chars, 0, out);
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].end, 2u);
    EXPECT_EQ(out[0].text, "money { currency_maj: \"dollars\" integer_part: \"five\" }");
}

} // namespace
} // namespace tavro::normaliser::en::test
