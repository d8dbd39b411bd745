/*
 * Pins down how the writing rules are read from JSON and written back, how they become a block of
 * prompt text, and how they are used to lint and repair prose. The lint tests mostly go through
 * spansOf, which narrows the issues to one kind so that their positions can be compared as a list.
 * Positions are offsets in UTF-16 units with the end exclusive. The dash repair is called without
 * any rules object.
 */
#include "tavro_ai/humaniser.hpp"
#include "tavro_platform/text/utf16.hpp"

#include <gtest/gtest.h>

namespace tavro::ai {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// Keeps the order lint reports in, so comparing with a list checks the order of the issues as
// well.
Spans spansOf(const std::vector<LintIssue>& issues, LintKind kind) {
  Spans spans;
  for (const auto& issue : issues) {
    if (issue.kind == kind) spans.emplace_back(issue.start, issue.end);
  }
  return spans;
}

TEST(Humaniser, ReadsAndWritesTheRulesDocument) {
  // An empty object is a valid document: each member takes its default, and writing it back spells
  // them all out.
  const Humaniser empty = Humaniser::fromJson("{}");
  EXPECT_EQ(empty.version, 1);
  EXPECT_TRUE(empty.common.empty() && empty.banned.empty() && empty.families.empty());
  EXPECT_EQ(empty.fuzzing, "Capitalize the text");
  EXPECT_EQ(empty.toJson(),
            "{\n  \"version\": 1,\n  \"common\": [],\n  \"banned\": [],\n  \"families\": {},\n  \"fuzzing\": "
            "\"Capitalize the text\"\n}");

  // Wrong types inside the lists are tolerated: 2.7 becomes 2, the 3 among the common rules is
  // dropped, and "x" in place of a list gives no banned phrases.
  const Humaniser rules = Humaniser::fromJson(
      R"({"version":2.7,"common":["Plain words.",3],"banned":"x","families":{"claude":["No lists."],"gpt":5},"fuzzing":7})");
  EXPECT_EQ(rules.version, 2);
  EXPECT_EQ(rules.common, std::vector<std::string>{"Plain words."});
  EXPECT_TRUE(rules.banned.empty());
  ASSERT_EQ(rules.families.size(), 2u);
  // The family whose rules are the number 5 stays in the list, with no rules.
  EXPECT_TRUE(rules.families[1].second.empty());
  EXPECT_EQ(Humaniser::fromJson(rules.toJson()).toJson(), rules.toJson());

  // Text that does not parse is a FormatError; text that parses but has the wrong type at the top,
  // in families or in version is a TypeError.
  EXPECT_THROW(Humaniser::fromJson("{nope"), Humaniser::FormatError);
  EXPECT_THROW(Humaniser::fromJson("[]"), Humaniser::TypeError);
  EXPECT_THROW(Humaniser::fromJson(R"({"families":[]})"), Humaniser::TypeError);
  EXPECT_THROW(Humaniser::fromJson(R"({"version":"1"})"), Humaniser::TypeError);
}

TEST(Humaniser, SystemBlockListsCommonThenFamilyRulesThenBannedPhrases) {
  Humaniser rules;
  rules.common = {"Plain words."};
  rules.families = {{"claude", {"No lists."}}};
  rules.banned = {"delve", "tapestry"};
  EXPECT_EQ(rules.systemBlock(ModelFamily::claude),
            "Writing rules:\n- Plain words.\n- No lists.\n- Never use these phrases (or close variants): \"delve\", "
            "\"tapestry\".");
  EXPECT_EQ(rules.systemBlock(ModelFamily::gpt).find("No lists."), std::string::npos);
  // With no rules the heading stands alone, without a line break after it.
  EXPECT_EQ(Humaniser().systemBlock(ModelFamily::other), "Writing rules:");
}

TEST(Humaniser, LintsDashesButNotNumberRanges) {
  const Humaniser rules;
  // The dash follows eight characters, so it spans 8 to 9, and the double hyphen, reported as one
  // issue, 8 to 10.
  EXPECT_EQ(spansOf(rules.lint(u"She ran \u2014 fast."), LintKind::emDash), (Spans{{8, 9}}));
  EXPECT_EQ(spansOf(rules.lint(u"She ran -- fast."), LintKind::emDash), (Spans{{8, 10}}));
  // An en dash set tight between digits is a range; the same dash with spaces around it is
  // reported.
  EXPECT_TRUE(rules.lint(u"From 1914\u20131918.").empty());
  EXPECT_EQ(spansOf(rules.lint(u"From 1914 \u2013 1918."), LintKind::emDash), (Spans{{10, 11}}));
  EXPECT_TRUE(rules.lint(u"").empty());
}

TEST(Humaniser, FixesDashesByWhatSurroundsThem) {
  struct Case {
    std::u16string text;
    std::u16string fixed;
  };
  // Between words a dash becomes a comma, at the end of a line or quotation an ellipsis, and at
  // the start of a line it goes. Punctuation already beside it is kept without a second mark. A
  // straight quote may open or close, so both positions are listed.
  const Case cases[] = {
      {u"She ran \u2014 fast.", u"She ran, fast."},
      {u"From 1914\u20131918.", u"From 1914\u20131918."},
      {u"From 1914 \u2013 1918.", u"From 1914, 1918."},
      {u"And then \u2014", u"And then\u2026"},
      {u"And then\u2014\nNext", u"And then\u2026\nNext"},
      {u"\u2014 Start", u"Start"},
      {u"Line\n\u2014 Start", u"Line\nStart"},
      {u"\"Wait\u2014\" she said", u"\"Wait\u2026\" she said"},
      {u"\"Wait\u2014\u201d", u"\"Wait\u2026\u201d"},
      {u"He said\u2014\u201cno\u201d", u"He said, \u201cno\u201d"},
      {u"He said\u2014\"no\"", u"He said, \"no\""},
      {u"Yes, \u2014 no", u"Yes, no"},
      {u"Yes. \u2014 No", u"Yes. No"},
      {u"Yes \u2014, no", u"Yes, no"},
      {u"Yes \u2014. No", u"Yes. No"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Humaniser::fixDashes(c.text), c.fixed);
}

TEST(Humaniser, FindsBannedPhrasesAsWholeWordsWithEitherApostrophe) {
  Humaniser rules;
  rules.banned = {"delve", "it's worth noting", "a.b"};
  // Case is ignored, "delved" is not a whole-word match, and the dot in "a.b" stands for itself,
  // so "axb" is passed over.
  const auto issues = rules.lint(u"We Delve; delved. It\u2019s worth noting axb and a.b.");
  EXPECT_EQ(spansOf(issues, LintKind::bannedPhrase), (Spans{{3, 8}, {18, 35}, {44, 47}}));
}

// The writing rules are the author's to edit: a phrase of any length is
// looked for, and the phrases beside it still are.
TEST(Humaniser, FindsABannedPhraseOfAnyLength) {
  // Six characters plus 5571 times seven make a phrase of 39003, so the span expected below runs
  // from 10 to 39013.
  std::u16string phrase = u"Tobias";
  while (phrase.size() < 39000) phrase += u" tobias";
  Humaniser rules;
  rules.banned = {platform::toUtf8(phrase), "delve"};
  const std::u16string text = u"We delve. " + phrase + u".";
  EXPECT_EQ(spansOf(rules.lint(text), LintKind::bannedPhrase), (Spans{{3, 8}, {10, 10 + phrase.size()}}));
}

TEST(Humaniser, FindsNotXButYWithinOneSentence) {
  const Humaniser rules;
  EXPECT_EQ(spansOf(rules.lint(u"It was not anger, it was fear."), LintKind::notXButY).size(), 1u);
  EXPECT_EQ(spansOf(rules.lint(u"It wasn\u2019t anger; it was fear."), LintKind::notXButY).size(), 1u);
  // The span ends after "but", at 20, and not at the end of the sentence; in the next check the
  // full stop keeps the two halves apart.
  EXPECT_EQ(spansOf(rules.lint(u"Not just a house but a home."), LintKind::notXButY), (Spans{{0, 20}}));
  EXPECT_TRUE(spansOf(rules.lint(u"It is not just a house. But a home."), LintKind::notXButY).empty());
}

}  // namespace
}  // namespace tavro::ai
