/*
 * Checks the document model in memory: how runs are merged, counted, joined into plain text,
 * sliced and split. A split returns a new document and leaves the one it was called on as it was,
 * which is why the tests go on using the original afterwards.
 */
#include "tavro_format/document_text.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::format {
namespace {

using namespace testing;
using K = ParagraphKind;

TEST(NormaliseRuns, DropsEmptyRunsAndJoinsEqualNeighbours) {
  EXPECT_TRUE(normaliseRuns({}).empty());
  EXPECT_TRUE(normaliseRuns({plain(u""), italic(u"")}).empty());
  // The empty italic run has to go before neighbours are compared, or "a" and "b" would stay two
  // runs.
  EXPECT_EQ(normaliseRuns({plain(u"a"), italic(u""), plain(u"b")}), Runs{plain(u"ab")});
  EXPECT_EQ(normaliseRuns({bold(u"a"), italic(u"b"), italic(u"c")}), (Runs{bold(u"a"), italic(u"bc")}));
}

TEST(CountWords, CountsLettersAndDigitsWithApostrophesAndHyphens) {
  struct Case {
    std::u16string text;
    std::size_t words;
  };
  // Apostrophes and hyphens join letters into one word but count for nothing alone. A full stop
  // separates, so "3.5 litres" is 3, 5 and litres, and the two Japanese characters together make
  // one word.
  const Case cases[] = {
      {u"Well-known, facts don't they?", 4}, {u"3.5 litres", 3},      {u"\u2014 \u2026 ' -", 0},
      {u"l\u2019homme caf\u00e9", 2},        {u"\u65e5\u672c 42", 2}, {u"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(countWords(c.text), c.words);
  // A scene break counts no words even when it holds text.
  EXPECT_EQ(para("p1", u"Two words", K::sceneBreak).wordCount(), 0u);
  EXPECT_EQ(DocumentText({para("a", u"one two"), para("b", u"three")}).wordCount(), 3u);
}

TEST(DocumentText, PlainTextJoinsParagraphsWithLineFeeds) {
  // Line feeds stand between paragraphs only, so two empty ones give a single line feed.
  EXPECT_EQ(DocumentText({para("a", Runs{}), para("b", Runs{})}).plainText(), u"\n");
  EXPECT_EQ(DocumentText({para("a", {plain(u"x"), bold(u"y")}), para("b", u"z")}).plainText(), u"xy\nz");
}

TEST(DocumentText, SplitKeepsTheFirstIdAndFormattingOnBothSides) {
  DocumentText document({para("aaaaaa", {plain(u"ab"), bold(u"cde")}), para("bbbbbb", u"x")});
  // Offset 3 falls one character into the bold run, which is cut there: "c" stays with the first
  // id and "de" moves to the new paragraph.
  DocumentText split = document.splitParagraph(0, 3);
  ASSERT_EQ(split.paragraphs().size(), 3u);
  EXPECT_EQ(split.paragraphs()[0], para("aaaaaa", {plain(u"ab"), bold(u"c")}));
  const Paragraph& second = split.paragraphs()[1];
  EXPECT_EQ(second.runs(), Runs{bold(u"de")});
  EXPECT_EQ(second.id().size(), 6u);
  EXPECT_FALSE(document.ids().contains(second.id()));
  EXPECT_EQ(split.paragraphs()[2].id(), "bbbbbb");
}

TEST(DocumentText, SplitAtTheEdgesLeavesOneHalfWithoutRuns) {
  DocumentText document({para("aaaaaa", u"text")});
  DocumentText atStart = document.splitParagraph(0, 0);
  // The empty half holds no runs at all, rather than one run with empty text.
  EXPECT_TRUE(atStart.paragraphs()[0].runs().empty());
  EXPECT_EQ(atStart.paragraphs()[1].plainText(), u"text");
  DocumentText atEnd = document.splitParagraph(0, 4);
  EXPECT_EQ(atEnd.paragraphs()[0].plainText(), u"text");
  EXPECT_TRUE(atEnd.paragraphs()[1].runs().empty());
}

TEST(DocumentText, SplitTurnsAHeadingsSecondHalfIntoBodyButKeepsScriptKinds) {
  struct Case {
    K kind, secondKind;
  };
  // Only the second half of a heading changes kind; the first keeps its own in each case.
  for (Case c : {Case{K::heading2, K::body}, Case{K::heading1, K::body}, Case{K::dialogue, K::dialogue},
                 Case{K::action, K::action}}) {
    DocumentText split = DocumentText({para("aaaaaa", u"ab", c.kind)}).splitParagraph(0, 1);
    EXPECT_EQ(split.paragraphs()[0].kind(), c.kind);
    EXPECT_EQ(split.paragraphs()[1].kind(), c.secondKind);
  }
}

TEST(Paragraph, SliceCoversOffsetsAcrossRuns) {
  Paragraph p = para("p", {plain(u"abc"), italic(u"def")});
  // The end offset is exclusive and counts across runs: 2 to 4 takes "c" from the first run and
  // "d" from the second.
  EXPECT_EQ(p.slice(2, 4), (Runs{plain(u"c"), italic(u"d")}));
  EXPECT_EQ(p.slice(4), Runs{italic(u"ef")});
  // A start beyond the six characters gives no runs instead of failing.
  EXPECT_TRUE(p.slice(10).empty());
  EXPECT_EQ(toString(p), "Paragraph(p, ParagraphKind.body, [Run(abc), Run(def,i)])");
}

}  // namespace
}  // namespace tavro::format
