#include "tavro/editor/word_diff.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tavro::editor {
namespace {

using Segments = std::vector<DiffSegment>;

DiffSegment same(std::string text) { return {DiffOp::same, std::move(text)}; }
DiffSegment added(std::string text) { return {DiffOp::added, std::move(text)}; }
DiffSegment removed(std::string text) { return {DiffOp::removed, std::move(text)}; }

std::string joinedExcept(const Segments& segments, DiffOp left) {
  std::string text;
  for (const DiffSegment& segment : segments) {
    if (segment.op != left) text += segment.text;
  }
  return text;
}

struct DiffCase {
  const char* name;
  std::string oldText;
  std::string newText;
  Segments expected;
};

void PrintTo(const DiffCase& c, std::ostream* out) { *out << c.name; }

class WordDiffCases : public ::testing::TestWithParam<DiffCase> {};

TEST_P(WordDiffCases, GivesTheExpectedSegments) {
  const DiffCase& c = GetParam();
  EXPECT_EQ(diffWords(c.oldText, c.newText), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WordDiff, WordDiffCases,
    ::testing::Values(
        DiffCase{"BothEmpty", "", "", {}}, DiffCase{"Equal", "the cat sat", "the cat sat", {same("the cat sat")}},
        DiffCase{"OldEmpty", "", "a new line", {added("a new line")}},
        DiffCase{"NewEmpty", "gone now", "", {removed("gone now")}},
        DiffCase{"OneWordReplaced",
                 "the cat sat",
                 "the dog sat",
                 {same("the "), removed("cat"), added("dog"), same(" sat")}},
        DiffCase{"WhiteSpaceOnly", "a b", "a  b", {same("a"), removed(" "), added("  "), same("b")}},
        DiffCase{"CaseMatters", "Cat", "cat", {removed("Cat"), added("cat")}},
        // A tie removes first; the matched middle then merges with the suffix.
        DiffCase{"RemovalBeforeAddition",
                 "one two three",
                 "one four two three",
                 {same("one "), added("four "), same("two three")}},
        DiffCase{"MatchesInsideTheMiddle",
                 "x a b c y",
                 "x b c z y",
                 {same("x "), removed("a "), same("b c"), added(" z"), same(" y")}},
        // No-break space, ideographic space and U+2028 separate words.
        DiffCase{"UnicodeWhiteSpace",
                 "a\u00a0b\u3000c\u2028d",
                 "a\u00a0B\u3000c\u2028d",
                 {same("a\u00a0"), removed("b"), added("B"), same("\u3000c\u2028d")}},
        // U+0085 is no white space, so it stays inside its word.
        DiffCase{"NextLineIsNoSpace", "a\u0085b c", "a\u0085b d", {same("a\u0085b "), removed("c"), added("d")}},
        DiffCase{"Accents", "café au lait", "café noir", {same("café "), removed("au lait"), added("noir")}},
        // Punctuation and symbols are tokens of their own: a changed word leaves them the same.
        DiffCase{"CommaAfterTheWord",
                 "the lamp, lit",
                 "the lantern, lit",
                 {same("the "), removed("lamp"), added("lantern"), same(", lit")}},
        DiffCase{"QuotesAroundTheWord",
                 "\u201Clamp\u201D",
                 "\u201Clantern\u201D",
                 {same("\u201C"), removed("lamp"), added("lantern"), same("\u201D")}},
        DiffCase{"OnlyTheStopChanges", "Stop. Go", "Stop! Go", {same("Stop"), removed("."), added("!"), same(" Go")}},
        DiffCase{"EachMarkAlone", "Wait...", "Wait..?", {same("Wait.."), removed("."), added("?")}},
        DiffCase{"SymbolsToo", "5+3=8", "5+4=9", {same("5+"), removed("3"), added("4"), same("="), removed("8"),
                                                  added("9")}},
        // An apostrophe between letters belongs to its word; one after it does not.
        DiffCase{"ApostropheInsideAWord",
                 "Tom\u2019s lamp",
                 "Ann\u2019s lamp",
                 {removed("Tom\u2019s"), added("Ann\u2019s"), same(" lamp")}},
        DiffCase{"ApostropheAfterAWord",
                 "the boys' lamp",
                 "the girls' lamp",
                 {same("the "), removed("boys"), added("girls"), same("' lamp")}}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

TEST(WordDiff, AdjacentSegmentsNeverShareAnOperationAndRebuildBothTexts) {
  std::mt19937 random(7);
  const std::vector<std::string> words = {"a", "b", "cat", " ", "  ", "\n", "dog", "\u00a0", "é", ",", "'", "\u2019"};
  auto randomText = [&] {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += words[random() % words.size()];
    return text;
  };
  for (int round = 0; round < 500; ++round) {
    const std::string oldText = randomText();
    const std::string newText = randomText();
    const Segments segments = diffWords(oldText, newText);
    SCOPED_TRACE("old \"" + oldText + "\" new \"" + newText + "\"");
    EXPECT_EQ(joinedExcept(segments, DiffOp::added), oldText);
    EXPECT_EQ(joinedExcept(segments, DiffOp::removed), newText);
    for (std::size_t i = 0; i < segments.size(); ++i) {
      EXPECT_FALSE(segments[i].text.empty());
      if (i > 0) {
        EXPECT_NE(segments[i].op, segments[i - 1].op);
      }
    }
  }
}

// n distinct words separated by spaces: 2n - 1 tokens.
std::string words(const std::string& stem, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ' ';
    text += stem + std::to_string(i);
  }
  return text;
}

TEST(WordDiff, CellCapDecidesBetweenTableAndWholeReplacement) {
  // Between the shared " E" at the end, old has "\t" and 1,999 tokens of
  // words and spaces: 2,000 tokens. So has new, starting with "\n".
  const std::string oldText = "\t" + words("o", 1000) + " E";
  const Segments atCap = diffWords(oldText, "\n" + words("n", 1000) + " E");
  // The table finds the 999 shared spaces, so the result alternates.
  EXPECT_GT(atCap.size(), 1000u);
  EXPECT_EQ(atCap.back(), same(" E"));

  // New "n0 ... n999\tz" is 2,001 tokens: over the cap, one removal and one addition.
  const std::string newText = words("n", 1000) + "\tz E";
  EXPECT_EQ(diffWords(oldText, newText),
            (Segments{removed("\t" + words("o", 1000)), added(words("n", 1000) + "\tz"), same(" E")}));
}

TEST(WordDiff, PrintableForm) { EXPECT_EQ(toString(removed("the \"cat\"")), "removed(\"the \"cat\"\")"); }

}  // namespace
}  // namespace tavro::editor
