// Random byte strings, code point sequences and UTF-16 unit sequences:
// whatever the input, the conversions agree with each other, round-trip
// where the input was well-formed, and the offsets never split a pair.
#include "tavro_text/offsets.hpp"
#include "tavro_text/utf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace tavro::text {
namespace {

constexpr int kRounds = 3000;

// Bytes biased toward the boundaries of the well-formed ranges.
std::string randomBytes(std::mt19937& random) {
  static constexpr unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                                  0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  std::string out(random() % 24, '\0');
  for (char& c : out) {
    c = static_cast<char>(random() % 4 == 0 ? random() % 256 : interesting[random() % std::size(interesting)]);
  }
  return out;
}

// Scalar values from every encoded length, pairs included.
std::u32string randomScalars(std::mt19937& random) {
  static constexpr char32_t ranges[][2] = {
      {0, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
  std::u32string out(random() % 16, U'\0');
  for (char32_t& c : out) {
    const auto& range = ranges[random() % std::size(ranges)];
    c = range[0] + static_cast<char32_t>(random() % (range[1] - range[0] + 1));
  }
  return out;
}

// Units with lone and reversed surrogates among pairs and plain characters.
std::u16string randomUnits(std::mt19937& random) {
  static constexpr char16_t units[] = {u'a', 0xE9, 0xD800, 0xD83D, 0xDBFF, 0xDC00, 0xDE00, 0xDFFF, 0xE000, 0xFFFF};
  std::u16string out(random() % 12, u'\0');
  for (char16_t& c : out) c = units[random() % std::size(units)];
  return out;
}

TEST(UtfProperty, AnyBytesDecodeTheSameWayThroughEveryPath) {
  std::mt19937 random(1);
  for (int round = 0; round < kRounds; ++round) {
    const std::string bytes = randomBytes(random);
    const std::u16string utf16 = utf8ToUtf16(bytes);
    const std::u32string utf32 = utf8ToUtf32(bytes);
    const std::string repaired = repairUtf8(bytes);
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(utf16ToUtf32(utf16), utf32);
    EXPECT_EQ(utf16ToUtf8(utf16), repaired);
    EXPECT_EQ(utf32ToUtf8(utf32), repaired);
    EXPECT_TRUE(isValidUtf8(repaired));
    EXPECT_TRUE(isValidUtf16(utf16));
    EXPECT_EQ(isValidUtf8(bytes), repaired == bytes);
    EXPECT_EQ(utf16Length(bytes), utf16.size());
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < bytes.size(); ++characters) pos += decodeUtf8(bytes, pos).length;
    EXPECT_EQ(characters, utf32.size());
  }
}

// Conversion to UTF-16 takes ASCII eight bytes at a time: stretches of
// every length and alignment around bytes that are not ASCII.
TEST(UtfProperty, AsciiStretchesDecodeAlikeAtEveryLengthAndAlignment) {
  std::mt19937 random(5);
  for (int round = 0; round < kRounds; ++round) {
    std::string bytes(random() % 20, static_cast<char>('a' + round % 26));
    bytes += randomBytes(random);
    bytes += std::string(random() % 20, '~');
    bytes += randomBytes(random);
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(utf16ToUtf32(utf8ToUtf16(bytes)), utf8ToUtf32(bytes));
  }
}

TEST(UtfProperty, ScalarValuesRoundTripAndOffsetsMatchAcrossForms) {
  std::mt19937 random(2);
  for (int round = 0; round < kRounds; ++round) {
    const std::u32string scalars = randomScalars(random);
    const std::string utf8 = utf32ToUtf8(scalars);
    const std::u16string utf16 = utf32ToUtf16(scalars);
    SCOPED_TRACE(testing::PrintToString(utf8));
    EXPECT_EQ(utf8ToUtf32(utf8), scalars);
    EXPECT_EQ(utf16ToUtf32(utf16), scalars);
    EXPECT_EQ(utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(utf16ToUtf8(utf16), utf8);
    EXPECT_TRUE(isValidUtf8(utf8));
    // Reading backwards finds the same characters as reading forwards.
    std::u32string backwards;
    for (std::size_t pos = utf8.size(); pos > 0; pos -= decodeUtf8Before(utf8, pos).length) {
      backwards.insert(backwards.begin(), decodeUtf8Before(utf8, pos).codePoint);
    }
    EXPECT_EQ(backwards, scalars);
    for (std::size_t pos = 0, start = 0; pos < utf8.size(); ++pos) {
      if (pos == start + decodeUtf8(utf8, start).length) start = pos;
      EXPECT_EQ(utf8CharacterStart(utf8, pos), start);
    }
    for (std::size_t units = 0; units <= utf16.size() + 1; ++units) {
      const std::size_t back = snapBack(utf16, units), forward = snapForward(utf16, units);
      EXPECT_TRUE(back <= units && forward >= std::min(units, utf16.size()));
      EXPECT_EQ(utf16ToUtf32(utf16.substr(0, back)).size() + utf16ToUtf32(utf16.substr(back)).size(), scalars.size());
      EXPECT_EQ(utf16ToUtf32(utf16.substr(0, forward)).size() + utf16ToUtf32(utf16.substr(forward)).size(),
                scalars.size());
      const std::size_t bytes = utf8BytesOfUtf16Units(utf8, units);
      EXPECT_EQ(utf8ToUtf16(std::string_view(utf8).substr(0, bytes)), utf16.substr(0, back));
      const std::u16string_view piece = slice(utf16, units / 2, units);
      EXPECT_TRUE(isValidUtf16(piece));
    }
    for (std::size_t n = 0; n <= scalars.size(); ++n) {
      const std::size_t units = unitsOfCodePoints(utf16, n);
      EXPECT_EQ(units, utf32ToUtf16(scalars.substr(0, n)).size());
      EXPECT_EQ(codePointsBefore(utf16, units), n);
    }
    // Stepping character by character visits exactly the character starts.
    std::size_t steps = 0;
    for (std::size_t pos = 0; pos < utf16.size(); pos = nextCharacter(utf16, pos)) ++steps;
    EXPECT_EQ(steps, scalars.size());
    for (std::size_t pos = utf16.size(); pos > 0; pos = previousCharacter(utf16, pos)) --steps;
    EXPECT_EQ(steps, 0u);
  }
}

TEST(UtfProperty, UnitSequencesKeepPairsAndReplaceLoneSurrogates) {
  std::mt19937 random(3);
  for (int round = 0; round < kRounds; ++round) {
    const std::u16string units = randomUnits(random);
    const std::u16string repaired = utf32ToUtf16(utf16ToUtf32(units));
    SCOPED_TRACE(testing::PrintToString(utf16ToUtf8(units)));
    EXPECT_EQ(repaired.size(), units.size()) << "one replacement for each lone surrogate";
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(units)), repaired);
    EXPECT_EQ(isValidUtf16(units), repaired == units);
    for (std::size_t pos = 0; pos <= units.size(); ++pos) {
      const std::size_t back = snapBack(units, pos);
      EXPECT_EQ(utf16ToUtf8(units.substr(0, back)) + utf16ToUtf8(units.substr(back)), utf16ToUtf8(units))
          << "no pair was cut at " << pos;
    }
  }
}

TEST(UtfProperty, Utf16OrderOfUtf8TextIsTheOrderOfItsUnits) {
  std::mt19937 random(4);
  for (int round = 0; round < kRounds; ++round) {
    const std::string a = utf32ToUtf8(randomScalars(random));
    const std::string b =
        random() % 4 == 0 ? a + utf32ToUtf8(randomScalars(random)) : utf32ToUtf8(randomScalars(random));
    const int byUnits = utf8ToUtf16(a).compare(utf8ToUtf16(b));
    const int byText = compareByUtf16(a, b);
    EXPECT_EQ(byText < 0, byUnits < 0) << testing::PrintToString(a) << " " << testing::PrintToString(b);
    EXPECT_EQ(byText == 0, byUnits == 0) << testing::PrintToString(a) << " " << testing::PrintToString(b);
  }
}

// Line lengths measured on the bytes agree with the lengths of the lines
// converted, at every bound near them, for random bytes broken into lines.
TEST(UtfProperty, ALineLongerThanABoundIsFoundAsTheConversionCountsIt) {
  std::mt19937 random(2027);
  for (int round = 0; round < kRounds; ++round) {
    std::string text;
    for (int line = static_cast<int>(random() % 4); line >= 0; --line) {
      text += randomBytes(random);
      if (random() % 3 == 0) text += '\r';
      if (line > 0) text += '\n';
    }
    std::size_t longest = 0;
    std::u16string converted = utf8ToUtf16(text);
    std::erase(converted, u'\r');
    for (std::size_t start = 0; start <= converted.size();) {
      const std::size_t end = std::min(converted.find(u'\n', start), converted.size());
      longest = std::max(longest, end - start);
      start = end + 1;
    }
    for (std::size_t most : {longest, longest + 1}) {
      EXPECT_EQ(hasLineLongerThan(text, most), false) << round;
    }
    if (longest > 0) {
      EXPECT_EQ(hasLineLongerThan(text, longest - 1), true) << round;
    }
  }
}

}  // namespace
}  // namespace tavro::text
