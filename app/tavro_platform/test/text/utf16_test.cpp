/*
 * Checks the conversions between UTF-8 and UTF-16, the clamping of offsets and the ordering by
 * code units against hand-written values. Malformed input goes in from both sides and must come
 * out as U+FFFD, never as an error. The ordering is also held against a plain comparison of
 * converted strings.
 */
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::platform {
namespace {

TEST(Utf16, ValidTextRoundTripsWithPairsKeptWhole) {
  const std::string text = "Zoë — 漢字 \xF0\x9F\x98\x80 and \xF0\x9D\x84\x9E!";  // U+1F600, U+1D11E
  const std::u16string units = toUtf16(text);
  EXPECT_EQ(units, u"Zoë — 漢字 \U0001F600 and \U0001D11E!");
  // Each of the two characters above U+FFFF takes two units and the other fifteen take one: 15 + 4
  // = 19.
  EXPECT_EQ(units.size(), 19u);
  EXPECT_EQ(toUtf8(units), text);
}

TEST(Utf16, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
  struct Case {
    const char* name;
    std::string input;
    std::u16string expected;
  };
  // The count of U+FFFD follows from which bytes may still continue a sequence. E2 82 could have
  // become a character, so the two give one replacement. After E0 only A0 to BF may follow, so in
  // E0 80 AF the lead stands alone and each later byte is stray: three replacements.
  const std::vector<Case> cases{
      {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"truncated sequence before ASCII", "a\xE2\x82z", u"a\uFFFDz"},
      {"truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
      {"overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead byte", "\xFF" "b", u"\uFFFDb"},
      {"embedded NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(toUtf16(c.input), c.expected) << c.name;
}

TEST(Utf16, LoneSurrogatesBecomeReplacementsInUtf8) {
  const std::u16string loneHigh{u'a', char16_t(0xD83D), u'b'};
  const std::u16string loneLow{char16_t(0xDE00), u'c'};
  // Both halves are present but low before high forms no pair, so each is replaced by itself.
  const std::u16string reversed{char16_t(0xDE00), char16_t(0xD83D)};
  // The literal is split because a hex escape takes in every hex digit after it, and b is one.
  EXPECT_EQ(toUtf8(loneHigh), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(toUtf8(loneLow), "\xEF\xBF\xBD" "c");
  EXPECT_EQ(toUtf8(reversed), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf16, ClampedOffsetsNeverFallInsideAPair) {
  const std::u16string text = u"a\U0001F600b";  // a, high, low, b
  // Offset 2 lies between the halves and moves back to 1; 99 is past the end and becomes 4, the
  // length.
  const std::vector<std::pair<std::size_t, std::size_t>> cases{{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {99, 4}};
  for (const auto& [offset, expected] : cases) EXPECT_EQ(clampOffset(text, offset), expected) << offset;
  const std::u16string loneLow{u'a', char16_t(0xDE00)};
  EXPECT_EQ(clampOffset(loneLow, 1), 1u) << "a lone low surrogate is no pair to protect";
}

TEST(Utf16, SortsByCodeUnitsNotBytes) {
  // By bytes (and by code points) U+FF21 sorts before U+1F600; by UTF-16
  // code units the surrogate 0xD83D comes first.
  std::vector<std::string> words{"\xEF\xBC\xA1", "\xF0\x9F\x98\x80", "z", "", "za", "\xC3\xA9"};
  std::sort(words.begin(), words.end(), Utf16Less{});
  const std::vector<std::string> expected{"", "z", "za", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"};
  EXPECT_EQ(words, expected);
  // Every ordered pair is compared, each word with itself too, so both directions and equality are
  // covered. Only the sign of the result is checked, not its size.
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t j = 0; j < words.size(); ++j) {
      const int byUnits = toUtf16(words[i]).compare(toUtf16(words[j]));
      EXPECT_EQ(compareByUtf16(words[i], words[j]) < 0, byUnits < 0) << i << " " << j;
      EXPECT_EQ(compareByUtf16(words[i], words[j]) == 0, byUnits == 0) << i << " " << j;
    }
  }
}

TEST(TextCase, MapsEveryScriptAndKeepsWhatHasNoCase) {
  EXPECT_EQ(toUpperCase(u"straße ẞ émile \U0001F600"), u"STRASSE ẞ ÉMILE \U0001F600");
  EXPECT_EQ(toLowerCase(u"ÉMILE ΣΟΦΊΑ Дом"), u"émile σοφία дом");
  EXPECT_EQ(toUpperCase(u"\U00010428"), u"\U00010400") << "Deseret letters lie above U+FFFF";
  EXPECT_EQ(toUpperCase(std::u16string(u"a\0b", 3)), std::u16string(u"A\0B", 3));
}

}  // namespace
}  // namespace tavro::platform
