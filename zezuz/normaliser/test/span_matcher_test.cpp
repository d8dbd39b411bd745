/*
 * Checks how a span matcher offers runs of punctuation and markup as candidate spans, and how the
 * text of a span is made in a second step. The scan gives ends and weights with empty texts, and
 * render fills in the text from the same characters and start. Further tests cover the character
 * sets behind the matcher, the rule that spots offers already made from an earlier start, and the
 * reading of a plain word.
 */
#include "lang/common/span_matcher.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

// Scans from position 0, renders each candidate and writes it as text@end, the end being
// exclusive. Render needs the same characters and start as the scan, since a candidate holds
// neither.
std::vector<std::string> proposed(const SpanMatcher& matcher, std::u32string_view text, std::u32string_view stops = {})
{
    const CodePoints chars(text.begin(), text.end());
    std::vector<SpanCandidate> out;
    scan_special_span(matcher, chars, 0, stops, out);
    std::vector<std::string> texts;
    for (SpanCandidate& c : out) {
        EXPECT_EQ(c.weight, matcher.weight());
        EXPECT_EQ(c.text, "") << "text is built only for a chosen span";
        matcher.render(chars, 0, c);
        texts.push_back(c.text + "@" + std::to_string(c.end));
    }
    return texts;
}

TEST(SpanMatcher, MembersLeaveNamedSymbolsToTaggers)
{
    const SpanMatcher standard = span_matcher_new(1100000);
    const SpanMatcher plain = span_matcher_new_plain(1100000);
    for (char32_t named : std::u32string_view(U"#%&*+/=@^_|~")) {
        EXPECT_FALSE(char_set_contains(standard.members(), named)) << static_cast<unsigned>(named);
        EXPECT_TRUE(char_set_contains(plain.members(), named)) << static_cast<unsigned>(named);
    }
    EXPECT_FALSE(char_set_contains(standard.members(), U'§'));
    for (char32_t member : std::u32string_view(U"!\"'-.<>?\\«¿[]\u3002\U0001E95E"))
        EXPECT_TRUE(char_set_contains(standard.members(), member)) << static_cast<unsigned>(member);
    EXPECT_FALSE(char_set_contains(standard.members(), U'$'));
    EXPECT_FALSE(char_set_contains(plain.members(), U'$'));
    // The given characters replace the standard ones instead of adding to them, which is why '<'
    // is missing.
    const SpanMatcher with_table = span_matcher_new_with_table("।॥", 2100000);
    EXPECT_TRUE(char_set_contains(with_table.members(), U'॥'));
    EXPECT_FALSE(char_set_contains(with_table.members(), U'<'));
}

TEST(SpanMatcher, ProposesRunsMarkupAndStops)
{
    const SpanMatcher& m = default_span_matcher();
    EXPECT_EQ(m.weight(), 1100000);
    // Each prefix of the run is offered, shortest first, so a later choice can cut the run
    // anywhere.
    EXPECT_EQ(proposed(m, U"?!a"), (std::vector<std::string>{"name: \"?\"@1", "name: \"?!\"@2"}));
    // The run is just '<', since 'b' is no member; the longer offer is markup up to the closing
    // '>'.
    EXPECT_EQ(proposed(m, U"<br>x"), (std::vector<std::string>{"name: \"<\"@1", "name: \"<br>\"@4"}));
    // A space right after '<' rules out markup, which leaves the one-character run.
    EXPECT_EQ(proposed(m, U"< br>"), (std::vector<std::string>{"name: \"<\"@1"}));
    EXPECT_EQ(proposed(m, U"<>"), (std::vector<std::string>{"name: \"<\"@1", "name: \"<>\"@2"}));
    // A stop character at the start is offered alone, and the run does not go on behind it.
    // Further along, as in the next case, it ends the run before itself.
    EXPECT_EQ(proposed(m, U"\"..", U"\""), (std::vector<std::string>{"name: \"\"\"@1"}));
    EXPECT_EQ(proposed(m, U".\".", U"\""), (std::vector<std::string>{"name: \".\"@1"}));
    EXPECT_TRUE(proposed(m, U"a.").empty());
}

// From start 1 in "a----b" the ends 2 to 5 are offered. From position 3 they would be 4 and 5,
// both known already, so the scan there repeats them.
TEST(SpanMatcher, RepeatsItsOffersInsideARunButNotAfterMarkupOrAtIt)
{
    struct Case {
        std::u32string_view text;
        std::size_t start, pos;
        bool repeats;
    };
    const std::vector<Case> cases{
        {U"a----b", 1, 3, true},  // inside a run
        {U"a----b", 1, 5, true},  // at its end, where nothing is offered
        {U"--<br>", 0, 2, false}, // markup starts at pos
        {U"<br>--", 0, 4, false}, // the span is markup: its start offered no end of the run after it
        {U"<>>>--", 0, 3, true},  // no markup: the first '>' follows '<' at once
        {U"<->->-", 0, 5, true},  // markup would end after the first '>'
        {U"<->->-", 0, 3, false},
        {U"<----x", 0, 3, true},
        {U"-<<<--", 0, 2, true},  // a '<' that no '>' closes opens no markup
        {U"-<a>--", 0, 1, false}, // markup starts at pos
    };
    const SpanMatcher& m = default_span_matcher();
    for (const Case& c : cases) {
        const CodePoints chars(c.text.begin(), c.text.end());
        // The message narrows each code point to a char, which works because these texts are
        // ASCII.
        EXPECT_EQ(m.repeats_offers(chars, c.start, c.pos), c.repeats)
            << std::string(c.text.begin(), c.text.end()) << " " << c.start << ".." << c.pos;
    }
    const CodePoints run = to_code_points("----");
    EXPECT_FALSE(span_matcher_new(-1).repeats_offers(run, 0, 2)) << "a negative weight makes two spans cheaper";
}

TEST(CharSet, HoldsTheGivenCodePointsBelowAndAboveTheBitmap)
{
    const std::u32string members = U"a\u0A95\u20B9\u20B9\U0001F600";
    const CharSet set = char_set_of(std::u32string_view(members));
    for (char32_t member : members)
        EXPECT_TRUE(char_set_contains(set, member)) << static_cast<std::uint32_t>(member);
    // Each of these lies one code point beside a member, so a lookup that is off by one would
    // fail.
    for (char32_t other : {U'b', U'\u0A96', U'\u20B8', U'\U0001F601'})
        EXPECT_FALSE(char_set_contains(set, other)) << static_cast<std::uint32_t>(other);
    // There are four distinct members and two are in the list, so the other two are held by the
    // bitmap.
    EXPECT_EQ(set.list.size(), 2u) << "a repeated member is kept once";
}

TEST(PlainWord, ReadsASingleNameWithoutSpaces)
{
    const auto name = [](std::string value) {
        return FieldList{TokenField{"name", TokenField::Kind::text, std::move(value), {}}};
    };
    EXPECT_EQ(verbalize_plain_word(name("New York")), std::nullopt);
    // A no-break space does not count as a space for the refusal, and it comes out as a plain one.
    EXPECT_EQ(verbalize_plain_word(name("New\u00A0York")), "New York");
    FieldList two = name("a");
    two.push_back(two[0]);
    // Two fields are refused even though either would be read if it stood alone.
    EXPECT_EQ(verbalize_plain_word(two), std::nullopt);
    EXPECT_EQ(verbalize_plain_word({TokenField{"other", TokenField::Kind::text, "a", {}}}), std::nullopt);
}

} // namespace
} // namespace tavro::normaliser
