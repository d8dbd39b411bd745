// The English readers of fixed spoken forms, telephone numbers, electronic
// addresses and long runs beyond their golden tables (test/lang/en/readers.tsv):
// repeated keys, readings that share an end, form filters and bounded look-ahead.

#include "tagger_support.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en::test {
namespace {

TEST(WhitelistTagger, RepeatedKeyProposesOneSpanPerRow)
{
    const CodePoints chars = to_code_points("κ");
    const auto spans = member_spans(member(whitelist_member), chars, 0, false);
    ASSERT_EQ(spans.size(), 2u);
    for (const SpanCandidate& s : spans)
        EXPECT_EQ(s.text, "name: \"kappa\"");
}

std::string phone(const char* fields)
{
    return std::string("telephone { ") + fields + " }";
}

// Groups are not checked against 255: four groups of three digits read as an
// IP address beside the telephone number with extension digits that ends there.
TEST(TelephoneTagger, ReadsAnyFourGroupsAsAnIpAddress)
{
    const std::vector<std::string> texts = whole_texts(telephone_member, "999.999.999.999");
    const std::string ip =
        phone("number_part: \"nine nine nine dot nine nine nine dot nine nine nine dot nine nine nine\"");
    EXPECT_NE(std::find(texts.begin(), texts.end(), ip), texts.end());
}

TEST(ElectronicTagger, FormFilterKeepsOnlyItsForm)
{
    const CodePoints chars = to_code_points("https://www.ruvido.com");
    std::vector<SpanCandidate> out;
    {
        const ReadingModeScope url_only(false, std::nullopt, 3);
        member(electronic_member).propose(chars, 0, out);
    }
    ASSERT_FALSE(out.empty());
    for (const SpanCandidate& c : out)
        EXPECT_EQ(c.text.rfind("electronic { protocol: ", 0), 0u) << c.text;
}

} // namespace
} // namespace tavro::normaliser::en::test

namespace tavro::normaliser::en::test {
namespace {

// Every boundary starts a word, so a reader that looked to the end of a long
// run from each start would cost the square of the run's length; each looks
// a bounded distance ahead instead.
TEST(NewReaders, LookABoundedDistanceIntoLongRuns)
{
    const auto repeat = [](std::string_view piece, std::size_t times) {
        std::string s;
        for (std::size_t i = 0; i < times; ++i)
            s += piece;
        return s;
    };
    struct Case {
        std::size_t member;
        std::string text;
        std::size_t furthest;
    };
    const Case cases[] = {
        {whitelist_member, repeat("A.", 500), 66},
        {serial_member, repeat("1-", 500), 64},
        {electronic_member, repeat("ab.", 500), 256},
        {electronic_member, repeat("ab / ", 500), 262},
    };
    for (const Case& c : cases) {
        const CodePoints chars = to_code_points(c.text);
        const auto spans = member_spans(member(c.member), chars, 0, true);
        ASSERT_FALSE(spans.empty()) << c.text.substr(0, 4);
        for (const SpanCandidate& s : spans)
            EXPECT_LE(s.end, c.furthest) << c.text.substr(0, 4);
    }
}

} // namespace
} // namespace tavro::normaliser::en::test
