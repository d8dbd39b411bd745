#include "tavro_text/offsets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::text {
namespace {

// a, high, low, b
const std::u16string kPairInside = u"a\U0001F600b";

TEST(Offsets, SnappingMovesOffOnlyTheMiddleOfAPair) {
  struct Case {
    int offset;
    int back;
    int forward;
  };
  const std::vector<Case> cases{{-3, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 1, 3}, {3, 3, 3}, {4, 4, 4}, {99, 4, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(snapBack(kPairInside, c.offset), c.back) << c.offset;
    EXPECT_EQ(snapForward(kPairInside, c.offset), c.forward) << c.offset;
  }
  EXPECT_EQ(snapBack(kPairInside, std::size_t{2}), 1u);
  const std::u16string loneLow{u'a', char16_t(0xDE00)};
  EXPECT_EQ(snapBack(loneLow, 1), 1) << "a lone low surrogate is no pair to protect";
}

TEST(Offsets, CharacterStepsTreatAPairAsOneAndALoneSurrogateAsOne) {
  EXPECT_EQ(nextCharacter(kPairInside, 1), 3);
  EXPECT_EQ(nextCharacter(kPairInside, 2), 3) << "from the middle of a pair, past it";
  EXPECT_EQ(previousCharacter(kPairInside, 3), 1);
  EXPECT_EQ(previousCharacter(kPairInside, 0), 0);
  EXPECT_EQ(nextCharacter(kPairInside, 4), 4);
  const std::u16string lone{char16_t(0xDE00), char16_t(0xD83D), u'x'};
  EXPECT_EQ(nextCharacter(lone, 0), 1);
  EXPECT_EQ(nextCharacter(lone, 1), 2);
  EXPECT_EQ(previousCharacter(lone, 2), 1);
}

TEST(Offsets, SlicesKeepPairsWhole) {
  EXPECT_EQ(slice(kPairInside, 2, 2), u"\U0001F600");
  EXPECT_EQ(slice(kPairInside, 0, 2), u"a\U0001F600");
  EXPECT_EQ(slice(kPairInside, 3, 99), u"b");
  EXPECT_EQ(slice(kPairInside, 4, 1), u"");
}

TEST(Offsets, ConvertsBetweenUnitsCodePointsAndBytes) {
  EXPECT_EQ(codePointsBefore(kPairInside, 3), 2u);
  EXPECT_EQ(unitsOfCodePoints(kPairInside, 2), 3u);
  EXPECT_EQ(unitsOfCodePoints(kPairInside, 9), 4u);
  const std::string utf8 =
      "a\xF0\x9F\x98\x80"
      "b\xC3\xA9";
  EXPECT_EQ(utf16Length(utf8), 5u);
  EXPECT_EQ(utf16Length("\xF0\x9F\x98"), 1u) << "a truncated sequence is one replacement";
  EXPECT_EQ(utf8BytesOfUtf16Units(utf8, 2), 1u) << "half a pair is not taken";
  EXPECT_EQ(utf8BytesOfUtf16Units(utf8, 3), 5u);
  EXPECT_EQ(utf8BytesOfUtf16Units(utf8, 99), utf8.size());
  const std::vector<std::size_t> starts{0, 1, 1, 1, 1, 5, 6, 6, 8, 8};
  for (std::size_t offset = 0; offset < starts.size(); ++offset) {
    EXPECT_EQ(utf8CharacterStart(utf8, offset), starts[offset]) << offset;
  }
  EXPECT_EQ(utf8CharacterStart("a\x80\x80", 2), 2u) << "stray continuation bytes are characters of their own";
  EXPECT_EQ(utf8CharacterStart("\xE2\x82"
                               "a",
                               1),
            1u)
      << "a sequence cut short";
}

TEST(Offsets, SortsByCodeUnitsNotBytes) {
  // By bytes (and by code points) U+FF21 sorts before U+1F600; by UTF-16
  // code units the surrogate 0xD83D comes first.
  std::vector<std::string> words{"\xEF\xBC\xA1", "\xF0\x9F\x98\x80", "z", "", "za", "\xC3\xA9"};
  std::sort(words.begin(), words.end(), Utf16Less{});
  const std::vector<std::string> expected{"", "z", "za", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"};
  EXPECT_EQ(words, expected);
}

}  // namespace
}  // namespace tavro::text
