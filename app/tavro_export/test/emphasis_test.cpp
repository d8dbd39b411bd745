/*
 * Checks the functions that turn text with Markdown emphasis into runs and back, a run being a
 * piece of text with an italic and a bold flag. parseEmphasis makes runs from text, renderEmphasis
 * writes them out again, and normalizeRuns and tightenRuns bring runs into the form that can be
 * written with delimiters. Most tests are tables of inputs with their exact results. Others feed
 * very long input, where the work and the number of runs must stay bounded, and the last one reads
 * its cases from a fixture file that has to be there at run time.
 */
#include "tavro_export/emphasis.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tavro_platform/text/utf16.hpp"

namespace tavro::exporting {
namespace {

// The flags stand in the order italic, bold.
ExportRun plain(std::u16string text) { return {std::move(text), false, false}; }
ExportRun italic(std::u16string text) { return {std::move(text), true, false}; }
ExportRun bold(std::u16string text) { return {std::move(text), false, true}; }
ExportRun both(std::u16string text) { return {std::move(text), true, true}; }

// For cases with nothing to escape. renderEmphasis wants a function that it applies to the text of
// the runs.
std::u16string identity(std::u16string_view text) { return std::u16string(text); }

TEST(NormalizeRuns, DropsEmptyRunsAndMergesEqualNeighbours) {
  // The empty run has to go before neighbours are merged, or it would keep "a" and "b" apart.
  EXPECT_EQ(normalizeRuns({plain(u"a"), italic(u""), plain(u"b")}), std::vector<ExportRun>{plain(u"ab")});
  EXPECT_EQ(normalizeRuns({italic(u"a"), both(u"b")}), (std::vector<ExportRun>{italic(u"a"), both(u"b")}));
}

TEST(TightenRuns, MovesEdgeSpaceOutUnlessTheNeighbourSharesTheEmphasis) {
  // A delimiter next to a space on its inner side does not open or close emphasis in Markdown, so
  // " b " in italics has to become "b" with the spaces in the plain runs beside it.
  EXPECT_EQ(tightenRuns({plain(u"a"), italic(u" b "), plain(u"c")}),
            (std::vector<ExportRun>{plain(u"a "), italic(u"b"), plain(u" c")}));
  // Italics run on from "a" into " b", so no italic delimiter stands at that border and the space
  // may stay inside.
  EXPECT_EQ(tightenRuns({both(u"a"), italic(u" b")}), (std::vector<ExportRun>{both(u"a"), italic(u" b")}));
  // Bold and italic share nothing, so the space between them belongs to neither and becomes a
  // plain run of its own.
  EXPECT_EQ(tightenRuns({bold(u"a"), italic(u" b")}), (std::vector<ExportRun>{bold(u"a"), plain(u" "), italic(u"b")}));
}

TEST(RenderEmphasis, WritesOneTwoOrThreeAsterisksWhereTheStateChanges) {
  struct Case {
    std::vector<ExportRun> runs;
    std::u16string expected;
  };
  // Going from italic to bold closes one asterisk and opens two, with nothing between them. A run
  // of nothing but spaces gets no delimiters at all, as there is nothing left to emphasise once
  // the spaces have moved out.
  const Case cases[] = {
      {{plain(u"Hello "), italic(u"world"), plain(u"!")}, u"Hello *world*!"},
      {{both(u"x")}, u"***x***"},
      {{italic(u"a"), bold(u"b")}, u"*a***b**"},
      {{plain(u"Hello"), italic(u" big "), plain(u"world")}, u"Hello *big* world"},
      {{plain(u"a"), italic(u"  "), plain(u"b")}, u"a  b"},
      {{}, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(renderEmphasis(c.runs, identity), c.expected);
}

TEST(RenderEmphasis, EscapesEachRunsTextButNotTheDelimiters) {
  auto escape = [](std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
      if (c == u'*') out += u'\\';
      out += c;
    }
    return out;
  };
  // The asterisk in "x*" is escaped and the closing one after it is not, so the escape function
  // must see the text before the delimiters are added.
  EXPECT_EQ(renderEmphasis({plain(u"2*3 "), italic(u"x*")}, escape), u"2\\*3 *x\\**");
}

TEST(ParseEmphasis, ReadsDelimitersEscapesCodeAndLinks) {
  struct Case {
    std::u16string text;
    std::vector<ExportRun> expected;
  };
  // Besides plain emphasis, the cases cover "_" inside a word, also after a letter beyond ASCII,
  // delimiters with spaces on both sides, and a backslash that is kept unless it escapes
  // something. Code keeps its asterisks, and links and images leave just their text. "***a* b**"
  // shows one run of three asterisks being closed in two steps, first the italics and then the
  // bold.
  const Case cases[] = {
      {u"a *b* c", {plain(u"a "), italic(u"b"), plain(u" c")}},
      {u"**b**", {bold(u"b")}},
      {u"***b***", {both(u"b")}},
      {u"__b__ and _c_", {bold(u"b"), plain(u" and "), italic(u"c")}},
      {u"snake_case_name", {plain(u"snake_case_name")}},
      {u"caf\u00e9_x_\u00e9", {plain(u"caf\u00e9_x_\u00e9")}},
      {u"2 * 3", {plain(u"2 * 3")}},
      {u"\\*not\\*", {plain(u"*not*")}},
      {u"a\\b", {plain(u"a\\b")}},
      {u"end\\", {plain(u"end\\")}},
      {u"`*x*`", {plain(u"*x*")}},
      {u"``a ` b``", {plain(u"a ` b")}},
      {u"`open", {plain(u"`open")}},
      {u"see [the *map*](m.html)", {plain(u"see the map")}},
      {u"![cover](c.png)", {plain(u"cover")}},
      {u"[not a link] (x)", {plain(u"[not a link] (x)")}},
      {u"a *b", {plain(u"a *b")}},
      {u"****", {plain(u"****")}},
      {u"*a_", {plain(u"*a_")}},
      {u"***a* b**", {both(u"a"), bold(u" b")}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseEmphasis(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

// Each "[" once looked for its link to the end of the text; the links found
// after many that are no link must still be the same.
TEST(ParseEmphasis, LinksAfterBracketsThatOpenNoLink) {
  struct Case {
    std::u16string text;
    std::u16string plainText;
  };
  // A target ends at the first ")", so in "[a](b [c](d)" it is "b [c](d" and "a" alone remains. A
  // line break ends the attempt: "[a](\n[b](c)" keeps its first part as text and still finds the
  // link "b". Code closes at a run of backticks of equal length, so "``a` `b``" gives "a` `b".
  const Case cases[] = {
      {u"[[[a](b)", u"[[a"},         {u"[x] [a](b)", u"[x] a"},           {u"[a](b [c](d)", u"a"},
      {u"[a](\n[b](c)", u"[a](\nb"}, {u"[a]\n(b) [c](d)", u"[a]\n(b) c"}, {u"![a](b) ![c]", u"a ![c]"},
      {u"``a` `b``", u"a` `b"},      {u"```a`` b", u"```a`` b"},          {u"`a` `b", u"a `b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseEmphasis(c.text), std::vector<ExportRun>{plain(c.plainText)})
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(ParseEmphasis, LongRunsOfBracketsAndDelimitersAreText) {
  // None of these pieces ever closes, so the whole text must come back as one plain run. With
  // 50,000 openers, a parser that searched to the end from each one would take quadratic time.
  for (const std::u16string piece : {u"[", u"[a](", u"![", u"`"}) {
    std::u16string text;
    for (int i = 0; i < 50'000; ++i) text += piece;
    const std::vector<ExportRun> runs = parseEmphasis(text);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], plain(text));
  }
  // With a space on either side the asterisks can neither open nor close anything, however many
  // there are.
  const std::u16string stars(20'000, u'*');
  EXPECT_EQ(parseEmphasis(u"a " + stars + u" b"), std::vector<ExportRun>{plain(u"a " + stars + u" b")});
}

// 50 MB of "*a" once took 4.6 GB: past the bound, delimiters are text.
TEST(ParseEmphasis, DelimitersPastTheBoundAreText) {
  std::u16string text;
  // Writes twice as many delimiters as the bound allows, so the second half of the text lies past
  // it.
  for (std::size_t i = 0; i < 2 * kMaxEmphasisDelimiters; ++i) text += u"*a";
  const std::vector<ExportRun> runs = parseEmphasis(text);
  // A delimiter can start at most one new run, and one more run may stand at the start or the end.
  EXPECT_LE(runs.size(), kMaxEmphasisDelimiters + 1);
  std::u16string read;
  for (const ExportRun& run : runs) read += run.text;
  // Within the bound the asterisks vanish and leave one "a" for each. The rest starts at twice the
  // bound, as a piece has two characters, and keeps its asterisks.
  EXPECT_EQ(read, std::u16string(kMaxEmphasisDelimiters, u'a') + text.substr(2 * kMaxEmphasisDelimiters));
  EXPECT_EQ(runs.front(), italic(u"a"));
  // The text past the bound must not inherit italics from a delimiter before it.
  EXPECT_FALSE(runs.back().italic);
}

TEST(ParseEmphasis, ReadsWhatRenderEmphasisWrites) {
  // Plain spaces separate the emphasised runs, so the runs are already tight and come back
  // unchanged. No text holds a delimiter, which is why identity will do as the escape function.
  const std::vector<ExportRun> runs{plain(u"One "), italic(u"two"), plain(u" "),    bold(u"three"),
                                    plain(u" "),    both(u"four"),  plain(u" five")};
  EXPECT_EQ(parseEmphasis(renderEmphasis(runs, identity)), runs);
}

// Runs as the fixture writes them: emphasised ones in brackets.
std::string written(const std::vector<ExportRun>& runs) {
  std::string out;
  for (const ExportRun& run : runs) {
    const std::string text = platform::toUtf8(run.text);
    if (!run.italic && !run.bold) {
      out += text;
    } else {
      // Italic comes before bold, so a run with both reads "[ib:text]". The fixture has to use the
      // same order.
      out += std::string("[") + (run.italic ? "i" : "") + (run.bold ? "b" : "") + ":" + text + "]";
    }
  }
  return out;
}

// CommonMark's rules for delimiter runs: flanking, "_" inside words, the
// rule of three, nesting and what is left over as text.
TEST(ParseEmphasis, FollowsCommonMarkDelimiterRuns) {
  std::ifstream in(std::string(TAVRO_MARKDOWN_FIXTURES) + "/commonmark-emphasis.txt");
  ASSERT_TRUE(in);
  int cases = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("#")) continue;
    // The first tab separates the Markdown from the expected runs, so the Markdown itself cannot
    // contain one. A case cannot start with "#" either, as such lines are skipped as notes.
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ(written(parseEmphasis(platform::toUtf16(line.substr(0, tab)))), line.substr(tab + 1)) << line;
    ++cases;
  }
  // Guards against a fixture that opens but is empty or cut short, as the loop would then pass
  // without checking much.
  EXPECT_GT(cases, 50);
}

}  // namespace
}  // namespace tavro::exporting
