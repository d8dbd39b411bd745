/*
 * Pins the sizes of the Unicode tables, then checks the string functions modelled on Python's with
 * literal expectations, so no python3 is needed. The cases cover case mapping, normalization,
 * stripping, splitting, character classes and integer parsing, with the emphasis on surrogate
 * pairs, combining marks and digits outside ASCII.
 */
#include "tavro_tinyvoca/dizione/pyunicode.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "unicode_tables.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace tavro::tinyvoca {
namespace {

TEST(UnicodeTables, HoldTheUnicode14Counts) {
  const auto& t = detail::unicodeTables();
  EXPECT_EQ(t.canonicalDecompositions.size(), 2061u);
  EXPECT_EQ(t.allDecompositions.size(), 5795u);
  EXPECT_EQ(t.combiningClasses.size(), 912u);
  EXPECT_EQ(t.primaryComposites.size(), 941u);
  EXPECT_EQ(t.decimalRangeStarts.size(), 62u);
  std::size_t decimals = 0;
  for (std::size_t i = 0; i < t.decimalRangeStarts.size(); ++i) {
    // Range ends are inclusive, hence the + 1. Ten digits in each of 62 runs would make only 620;
    // the mathematical digits U+1D7CE to U+1D7FF form one run of 50, which gives 61 * 10 + 50 =
    // 660.
    decimals += t.decimalRangeEnds[i] - t.decimalRangeStarts[i] + 1;
    EXPECT_EQ(decimalValue(t.decimalRangeStarts[i]), 0) << "a run starts at its digit zero";
  }
  EXPECT_EQ(decimals, 660u);
  EXPECT_EQ(t.digitCodePoints.size(), 128u);
  EXPECT_EQ(t.caseClassLists.size(), 1427u);
  EXPECT_EQ(t.caseClasses.size(), 2886u);
  // The sizes must account for both totals above: 1399 + 24 + 4 = 1427 lists, and 1399 * 2 + 24 *
  // 3 + 4 * 4 = 2886 members.
  std::size_t pairs = 0, threes = 0, fours = 0;
  for (const auto& members : t.caseClassLists) {
    pairs += members.size() == 2;
    threes += members.size() == 3;
    fours += members.size() == 4;
  }
  EXPECT_EQ(pairs, 1399u);
  EXPECT_EQ(threes, 24u);
  EXPECT_EQ(fours, 4u);
}

// The awkward code points, through every function they stress.
TEST(PyUnicode, EdgeCodePoints) {
  struct Case {
    const char* what;
    // Holding a call instead of a result lets one table mix functions with different parameters.
    std::function<std::u16string()> actual;
    std::u16string expected;
  };
  // Hangul shows the arithmetic: U+D55C lies 10588 past U+AC00, and 10588 = 18 * 588 + 4, so it
  // has lead U+1112, vowel U+1161 and tail U+11AB. Marks sort by combining class, which puts
  // U+0323 (220) before U+0301 (230). charAt given the second half of a pair returns that half
  // alone, while charBefore takes the index just past the character.
  const Case cases[] = {
      {"lower of U+0130 keeps its dot", [] { return pyLower(u"\u0130"); }, u"i\u0307"},
      {"upper of sharp s", [] { return pyUpper(u"stra\u00dfe"); }, u"STRASSE"},
      {"capital sigma lowers to the medial form", [] { return pyLower(u"\u03a3\u0391\u03a3"); }, u"\u03c3\u03b1\u03c3"},
      {"a ligature keeps its form", [] { return pyUpper(u"\ufb01"); }, u"\ufb01"},
      {"Angstrom sign decomposes", [] { return nfd(u"\u212b"); }, u"A\u030a"},
      {"Angstrom sign composes to A with ring", [] { return nfkc(u"\u212b"); }, u"\u00c5"},
      {"Hangul syllable decomposes by arithmetic", [] { return nfd(u"\ud55c"); }, u"\u1112\u1161\u11ab"},
      {"Hangul syllable stays in NFKC", [] { return nfkc(u"\ud55c"); }, u"\ud55c"},
      {"Hangul jamo compose", [] { return nfkc(u"\u1112\u1161\u11ab"); }, u"\ud55c"},
      {"Hangul lead and vowel compose", [] { return nfkc(u"\u1112\u1161"); }, u"\ud558"},
      {"an excluded composite stays apart", [] { return nfkc(u"\u0958"); }, u"\u0915\u093c"},
      {"a non-starter decomposition", [] { return nfkc(u"\u0344"); }, u"\u0308\u0301"},
      {"two levels of mapping", [] { return nfd(u"\u01d6"); }, u"u\u0308\u0304"},
      {"marks are put in class order", [] { return nfd(u"a\u0301\u0323"); }, u"a\u0323\u0301"},
      {"a mark before any starter never combines", [] { return nfkc(u"\u0301e"); }, u"\u0301e"},
      {"compatibility forms", [] { return nfkd(u"\ufb01\u00bd\u00b2\u00a0"); }, u"fi1\u204422 "},
      {"composition after decomposition", [] { return nfkc(u"e\u0301"); }, u"\u00e9"},
      {"strip takes Python's spaces only", [] { return std::u16string(pyStrip(u"\u00a0\u3000\u2028x\u200b\ufeff ")); },
       u"x\u200b\ufeff"},
      {"strip of characters", [] { return pyStripChars(u"(word)", u"()"); }, u"word"},
      {"right strip of characters", [] { return pyStripChars(u"(word)", u"()", false); }, u"(word"},
      {"code point at a high surrogate", [] { return std::u16string(charAt(u"a\U0001F600", 1)); }, u"\U0001F600"},
      {"code point at a low surrogate", [] { return std::u16string(charAt(u"a\U0001F600", 2)); }, u"\xDE00"},
      {"code point before a pair's end", [] { return std::u16string(charBefore(u"a\U0001F600", 3)); }, u"\U0001F600"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual(), c.expected) << c.what;
}

TEST(PyUnicode, CaseTestsFollowPython) {
  struct Case {
    std::u16string text;
    bool upper, lower;
  };
  // A text counts as upper or lower only if it has at least one cased character, so "1" and the
  // empty text are neither. The titlecase letter U+01C5 is neither as well.
  const Case cases[] = {
      {u"HELLO WORLD", true, false}, {u"A1", true, false},      {u"1", false, false},
      {u"", false, false},           {u"Hello", false, false},  {u"abc1", false, true},
      {u"\u01c5", false, false},     {u"\ua7f2", false, false}, {u"\u00c9T\u00c9", true, false},
  };
  for (const Case& c : cases) {
    // The row number identifies the case, since its text may be empty or hard to print.
    EXPECT_EQ(isUpper(c.text), c.upper) << "isUpper of case " << &c - cases;
    EXPECT_EQ(isLower(c.text), c.lower) << "isLower of case " << &c - cases;
  }
  // Three widening classes: a superscript two is a digit but has no decimal value (-1 below), and
  // one half is not even a digit, yet is alphanumeric.
  EXPECT_TRUE(isDigit(u"\u00b2"));
  EXPECT_FALSE(isDigit(u"\u00bd"));
  EXPECT_TRUE(cpIsAlnum(0xBD));
  EXPECT_EQ(decimalValue(0x663), 3);
  EXPECT_EQ(decimalValue(0x1D7D9), 1);
  EXPECT_EQ(decimalValue(0xB2), -1);
  // A class lists its own code point along with the others, in ascending order; a character
  // without case partners gets an empty list.
  EXPECT_EQ(caseClass(U'K'), (std::vector<char32_t>{U'K', U'k', 0x212A}));
  EXPECT_EQ(caseClass(0xDF), (std::vector<char32_t>{0xDF, 0x1E9E}));
  EXPECT_TRUE(caseClass(U'1').empty());
}

TEST(PyUnicode, SplitsAtRunsOfPythonSpace) {
  // A no-break space separates but a zero-width space does not, and blanks at the ends produce no
  // empty pieces.
  EXPECT_EQ(pySplit(u"  a \u00a0b  "), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_TRUE(pySplit(u"").empty());
  EXPECT_TRUE(pySplit(u" \t\u3000").empty());
  EXPECT_EQ(pySplit(u"a\u200bb"), (std::vector<std::u16string>{u"a\u200bb"}));
}

TEST(PyUnicode, ReadsIntegersInAnyScript) {
  struct Case {
    std::u16string text;
    std::int64_t value;
  };
  // Underscores after the first digit are skipped, even doubled or trailing ones, and surrounding
  // blanks are ignored.
  const Case good[] = {
      {u" 42 ", 42},
      {u"\u0661\u0662", 12},
      {u"1_000", 1000},
      {u"1__000_", 1000},
      {u"1\u0662\u0969", 123},  // ASCII, Arabic-Indic and Devanagari digits in one number
      {u"9223372036854775807", INT64_MAX},
  };
  for (const Case& c : good) EXPECT_EQ(pyInt(c.text), c.value);
  // Signs, a leading underscore and inner blanks are refused. 9223372036854775808 is one more than
  // INT64_MAX and must fail instead of wrapping round.
  for (const std::u16string bad : {u"_1", u"", u"   ", u"+1", u"-1", u"\u00b2", u"1 2", u"9223372036854775808",
                                   u"123456789012345678901234567890"}) {
    try {
      pyInt(bad);
      ADD_FAILURE() << "accepted a bad integer of " << bad.size() << " units";
    } catch (const FormatException& e) {
      EXPECT_STREQ(e.what(), "invalid literal for int()");
      // The exception returns the text as it was given, blanks included.
      EXPECT_EQ(e.source(), bad);
    }
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
