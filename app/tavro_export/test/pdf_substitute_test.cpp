/*
 * Checks how characters are replaced, dropped or kept for a font, first with the fixed Latin-1
 * fallback, then with predicates that say which characters a font shows.
 */
#include <gtest/gtest.h>

#include "tavro_export/pdf.hpp"

namespace tavro::exporting {
namespace {

TEST(Latin1Fallback, SubstitutesDropsAndLeavesTheRestToFallbackFaces) {
  // Invisible characters differ: the zero-width space goes, but the joiners inside Arabic and
  // Devanagari words stay.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"\u201cHi\u201d \u2018x\u2019", u"\"Hi\" 'x'"},
      {u"a\u2014b\u2026", u"a--b..."},
      {u"\u20ac5", u"EUR5"},
      {u"caf\u00e9\u00a0x", u"caf\u00e9\u00a0x"},
      {u"\u03b1 \u4e2d \u0645", u"\u03b1 \u4e2d \u0645"},
      {u"soft\u00adhyphen", u"softhyphen"},
      {u"\U0001F44D\U0001F3FD", u"\U0001F44D"},
      {u"\u0645\u200c\u0627 \u0915\u094d\u200d\u0937", u"\u0645\u200c\u0627 \u0915\u094d\u200d\u0937"},
      {u"\u2042", u"* * *"},
      {u"a\tb\nc\u0001\u0085d\u200b\ufeff", u"a\tb\ncd"},
      {u"\u2009\u3000\ufb01", u"  fi"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(latin1Fallback(text), expected);
}

TEST(SubstituteForFont, KeepsWhatTheFontShowsAndNeedsTheWholeReplacement) {
  // A replacement the font cannot spell leaves the character to the fallback faces.
  auto noE = [](char32_t c) { return c != U'E' && c < 0x80; };
  // The euro sign needs "EUR" and this font has no E, so it stays whole; "TM" can be spelled.
  EXPECT_EQ(substituteForFont(u"\u20ac \u2122", noE), u"\u20ac TM");
  auto emoji = [](char32_t c) { return c == 0x1F44D || c < 0x80; };
  EXPECT_EQ(substituteForFont(u"\U0001F44D\U0001F3FD", emoji), u"\U0001F44D");
  auto noSpaceNeeded = [](char32_t c) { return c == U'*'; };
  // The predicate refuses the space, yet the replacement with spaces is still used.
  EXPECT_EQ(substituteForFont(u"\u2042", noSpaceNeeded), u"* * *");
}

}  // namespace
}  // namespace tavro::exporting
