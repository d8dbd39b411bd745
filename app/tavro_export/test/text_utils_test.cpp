/*
 * Pins the exact results of functions that trim, wrap, escape, count and classify manuscript text.
 * The tests share no state and can run in any order; each passes literals, or a small manuscript
 * built on the spot, and compares the result. Text goes in as UTF-16, and XML escaping and the
 * timestamp come back as narrow strings.
 */
#include "tavro_export/text_utils.hpp"

#include <gtest/gtest.h>

namespace tavro::exporting {
namespace {

TEST(WrapParens, TrimsAndAddsParenthesesOnlyWhenMissing) {
  EXPECT_EQ(wrapParens(u" (quietly) "), u"(quietly)");
  EXPECT_EQ(wrapParens(u"quietly"), u"(quietly)");
  // Empty text still gets its parentheses, so a caller that wants nothing printed must check
  // before the call.
  EXPECT_EQ(wrapParens(u""), u"()");
}

TEST(DisplayScriptText, UpperCasesNamesAndHeadingsOnly) {
  using K = ScriptElementKind;
  // One sharp s becomes two letters, so upper-casing can lengthen the text and cannot be done unit
  // by unit in place.
  EXPECT_EQ(displayScriptText({K::sceneHeading, u"int. stra\u00dfe"}), u"INT. STRASSE");
  EXPECT_EQ(displayScriptText({K::character, u"Lee"}), u"LEE");
  EXPECT_EQ(displayScriptText({K::parenthetical, u"softly"}), u"(softly)");
  EXPECT_EQ(displayScriptText({K::dialogue, u"Hi."}), u"Hi.");
  EXPECT_EQ(displayScriptText({K::action, u"He runs."}), u"He runs.");
  EXPECT_EQ(displayScriptText({K::actHeading, u"act one"}), u"ACT ONE");
}

TEST(XmlEscape, DropsForbiddenCharactersAndEscapesMarkup) {
  EXPECT_EQ(xmlEscape(u"a\u0001b\uFFFEc\t\n\r"), "abc\t\n\r");
  // The apostrophe is left alone, so escaped text fits an attribute only between double quotes.
  EXPECT_EQ(xmlEscape(u"&<>\"'"), "&amp;&lt;&gt;&quot;'");
  // The emoji is a surrogate pair in UTF-16; it has to pass as one character, not as two forbidden
  // halves.
  EXPECT_EQ(xmlEscape(u"\u2042 \U0001F600"), "\u2042 \U0001F600");
  // The length is explicit because the second unit is a null, where a plain literal would end
  // after "x".
  EXPECT_EQ(stripInvalidXml(std::u16string(u"x\u0000\u000B\u000C\u001Fy\uFFFF", 7)), u"xy");
}

TEST(IsoSeconds, WritesUtcWithoutFraction) {
  using namespace std::chrono;
  // The 999 milliseconds must be cut off, not rounded up to second 04.
  const auto time = sys_days{year{2026} / 3 / 5} + hours{9} + minutes{7} + seconds{3} + milliseconds{999};
  EXPECT_EQ(isoSeconds(time), "2026-03-05T09:07:03Z");
}

// The paragraph ends in a space and a scene break follows; neither may add to the count.
ExportManuscript withWords(int words) {
  std::u16string text;
  for (int i = 0; i < words; ++i) text += u"w ";
  ExportManuscript manuscript;
  manuscript.documents.push_back({u"D", false, 0, {ParagraphBlock{{{text}}}, SceneBreakBlock{}}});
  return manuscript;
}

TEST(ApproximateWordCount, RoundsToHundredsFromOneHundredAndGroupsDigits) {
  // Below 100 the count stays exact. From there halves round up: 149 gives 100, 150 gives 200.
  const std::pair<int, std::u16string> cases[] = {
      {0, u"about 0 words"},     {99, u"about 99 words"},      {149, u"about 100 words"},
      {150, u"about 200 words"}, {1249, u"about 1,200 words"}, {1234567, u"about 1,234,600 words"},
  };
  for (const auto& [words, expected] : cases) EXPECT_EQ(approximateWordCount(withWords(words)), expected);
}

TEST(ManuscriptWordCount, CountsEveryKindOfBlock) {
  ExportManuscript manuscript;
  manuscript.documents.push_back({u"D",
                                  false,
                                  0,
                                  {HeadingBlock{1, u"Two words"}, ScriptBlock{ScriptElementKind::action, u"a\nb"},
                                   ParagraphBlock{{{u"one "}, {u"two", true}}}}});
  // Two words from the heading, two from the script lines parted by a newline, and two from the
  // paragraph's runs; the document title "D" is not counted.
  EXPECT_EQ(manuscriptWordCount(manuscript), 6);
}

TEST(NormalizeNewlines, TurnsCrLfAndCrIntoLf) { EXPECT_EQ(normalizeNewlines(u"a\r\nb\rc\n\r\n"), u"a\nb\nc\n\n"); }

TEST(SceneBreakLine, MatchesTheSeparatorsOnly) {
  for (std::u16string line : {u"\u2042", u"#", u"***", u"* * *", u"- - -", u"___", u"~ ~ ~", u"-----"}) {
    EXPECT_TRUE(isSceneBreakLine(line)) << std::string(line.begin(), line.end());
  }
  // Two marks are too few, mixed marks do not match, and "#" counts only when single.
  for (std::u16string line : {u"**", u"##", u"*-*", u"", u"* * * x"}) {
    EXPECT_FALSE(isSceneBreakLine(line)) << std::string(line.begin(), line.end());
  }
}

// A line of thousands of asterisks once failed the whole import with the
// regular expression engine's "JIT stack limit reached".
TEST(SceneBreakLine, ThousandsOfMarksAreOneSeparator) {
  std::u16string spaced;
  for (int i = 0; i < 20'000; ++i) spaced += u"* ";
  spaced += u"*";
  EXPECT_TRUE(isSceneBreakLine(std::u16string(20'000, u'*')));
  EXPECT_TRUE(isSceneBreakLine(spaced));
  EXPECT_TRUE(isSceneBreakLine(u"~\u00a0~\t~"));
  EXPECT_FALSE(isSceneBreakLine(std::u16string(20'000, u'*') + u"x"));
  // A leading space is enough to refuse the line, so a caller that accepts indented separators
  // must trim first.
  EXPECT_FALSE(isSceneBreakLine(u" " + std::u16string(20'000, u'-')));
  EXPECT_FALSE(isSceneBreakLine(std::u16string(20'000, u'*') + u"-"));
}

TEST(Trim, RemovesEcmaScriptWhiteSpaceAtEitherEnd) {
  EXPECT_EQ(trim(u"\ufeff\u00a0 a b\u2028\t"), u"a b");
  EXPECT_EQ(trimLeft(u"  a  "), u"a  ");
  EXPECT_EQ(trimRight(u"  a  "), u"  a");
  // U+0085 is white space in Unicode but not in ECMAScript, so it stays.
  EXPECT_EQ(trim(u"\u0085a\u0085"), u"\u0085a\u0085");
  EXPECT_EQ(trim(std::u16string(100'000, u' ')), u"");
}

}  // namespace
}  // namespace tavro::exporting
