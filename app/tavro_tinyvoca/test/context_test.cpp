/*
 * Checks the helpers that look left or right from an index in UTF-16 text, where every index
 * counts code units, and one rewriting rule that turns mixed fractions into words.
 */
#include "rule_patterns.hpp"
#include "rules.hpp"

#include <gtest/gtest.h>

// The context that the rule families share: the words of the clause before
// a position, the identifier those words announce, and the small tests.
namespace tavro::tinyvoca::detail {
namespace {

std::size_t at(std::u16string_view text, std::u16string_view word) { return text.find(word); }

// The words come back in lower case and in text order. A full stop or a quotation mark ends the
// search.
TEST(Context, WordsBeforeStopAtTheClause) {
  const std::u16string call = u"Call 555";
  EXPECT_EQ(before(call, at(call, u"555")), (std::vector<Text>{u"call"}));
  const std::u16string done = u"We are done. Call 555";
  EXPECT_EQ(before(done, at(done, u"555")), (std::vector<Text>{u"call"}));
  const std::u16string quoted = u"he said \"dial 555";
  EXPECT_EQ(before(quoted, at(quoted, u"555")), (std::vector<Text>{u"dial"}));
  const std::u16string six = u"one two three four five six 7";
  // Without a limit the nearest four words are kept, so "one" and "two" drop out.
  EXPECT_EQ(before(six, at(six, u"7")), (std::vector<Text>{u"three", u"four", u"five", u"six"}));
  EXPECT_EQ(before(six, at(six, u"7"), 2), (std::vector<Text>{u"five", u"six"}));
}

TEST(Context, IdentifiersFollowTheWordsBefore) {
  struct Case {
    std::u16string text;
    std::optional<Text> kind;
  };
  const Case cases[] = {
      {u"your PIN is 1", u"pin"},     {u"the code ends in 1", u"pin"},    {u"account number 1", u"strong"},
      {u"order 1", u"weak"},          {u"please enter 1", u"enter"},      {u"about 1", std::nullopt},
      {u"1", std::nullopt},           {u"call me on 1", u"phone"},        {u"text us at 1", u"phone"},
      {u"the mobile is 1", u"phone"}, {u"talk to me on 1", std::nullopt},
  };
  for (const Case& c : cases) {
    // Each text ends in its one digit, so size() - 1 is where the number starts.
    EXPECT_EQ(identifier(c.text, c.text.size() - 1), c.kind) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(Context, SmallTests) {
  EXPECT_EQ(skipSpace(u"a\u00a0 b", 1), 3u);
  // The rest is all space, so the result is the text's length.
  EXPECT_EQ(skipSpace(u"a \u3000", 1), 3u);
  EXPECT_EQ(skipSpace(u"a\u200bb", 1), 1u) << "a zero-width space is no white space";
  EXPECT_EQ(back(u"x\U0001F600y", 3, 1), 1u) << "a surrogate pair is one step";
  // Five steps back from 2 stop at the start instead of wrapping below zero.
  EXPECT_EQ(back(u"ab", 2, 5), 0u);
  EXPECT_FALSE(startsUpper(u""));
  EXPECT_TRUE(startsUpper(u"\u00c9clair"));
  EXPECT_FALSE(startsUpper(u"\u00e9clair"));
  EXPECT_EQ(rstripChars(u"end.);", u".;)"), u"end");
  const PyRe& mixed = rule(P::mixedFractionRe);
  // The 2 before "3/4" already belongs to "1/2", so it is no whole number.
  EXPECT_FALSE(mixed.hasMatch(u"1/2 3/4"));
  EXPECT_FALSE(mixed.hasMatch(u"10 1/3.5"));
  // The replacement brings a space on each side, hence the two spaces before "and".
  EXPECT_EQ(mixed.sub(u"2 1/2 and 1 5/4", mixedFraction), u" two and a half  and 1 5/4");
}

}  // namespace
}  // namespace tavro::tinyvoca::detail
