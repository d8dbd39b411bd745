#include "tavro_text/utf.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::text {
namespace {

struct Utf8Golden {
  const char* bytes;
  std::size_t size;
  std::u32string decoded;
};
struct Utf16Golden {
  std::u16string units;
  std::u32string decoded;
};
#include "malformed_golden.inc"

TEST(UtfTable, WellFormedTextRoundTripsThroughEveryForm) {
  // One and two units, two to four bytes, a pair at each end, a NUL.
  const std::string utf8 = std::string("\xF0\x9F\x98\x80 Zo\xC3\xAB \xE2\x80\x94 \xE6\xBC\xA2\0\xF4\x8F\xBF\xBF", 22);
  const std::u16string utf16 = std::u16string(u"\U0001F600 Zoë — 漢\0\U0010FFFF", 13);
  const std::u32string utf32 = std::u32string(U"\U0001F600 Zoë — 漢\0\U0010FFFF", 11);
  EXPECT_EQ(utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(utf16ToUtf8(utf16), utf8);
  EXPECT_EQ(utf8ToUtf32(utf8), utf32);
  EXPECT_EQ(utf32ToUtf8(utf32), utf8);
  EXPECT_EQ(utf16ToUtf32(utf16), utf32);
  EXPECT_EQ(utf32ToUtf16(utf32), utf16);
  EXPECT_TRUE(isValidUtf8(utf8));
  EXPECT_TRUE(isValidUtf16(utf16));
  EXPECT_EQ(repairUtf8(utf8), utf8);
}

TEST(UtfTable, MalformedUtf8BecomesOneReplacementPerMaximalSubpart) {
  struct Case {
    const char* name;
    std::string input;
    std::u16string expected;
  };
  const std::vector<Case> cases{
      {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"truncated sequence before ASCII", "a\xE2\x82z", u"a\uFFFDz"},
      {"truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
      {"truncated sequence before a lead byte", "\xE2\x82\xE2\x82\xAC", u"\uFFFD€"},
      {"overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead byte",
       "\xFF"
       "b",
       u"\uFFFDb"},
      {"written replacement character kept", "\xEF\xBF\xBD", u"\uFFFD"},
      {"embedded NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.input), c.expected) << c.name;
    EXPECT_EQ(repairUtf8(c.input), utf16ToUtf8(c.expected)) << c.name;
    EXPECT_EQ(isValidUtf8(c.input), c.input == utf16ToUtf8(c.expected)) << c.name;
  }
}

TEST(UtfTable, MalformedUtf8DecodesAsPythonsCodecsDo) {
  for (const Utf8Golden& golden : kUtf8Golden) {
    const std::string_view bytes(golden.bytes, golden.size);
    EXPECT_EQ(utf8ToUtf32(bytes), golden.decoded) << testing::PrintToString(std::string(bytes));
    EXPECT_EQ(utf16ToUtf32(utf8ToUtf16(bytes)), golden.decoded) << testing::PrintToString(std::string(bytes));
    EXPECT_EQ(repairUtf8(bytes), utf32ToUtf8(golden.decoded)) << testing::PrintToString(std::string(bytes));
  }
}

TEST(UtfTable, LoneSurrogatesDecodeAsPythonsCodecsDo) {
  for (const Utf16Golden& golden : kUtf16Golden) {
    EXPECT_EQ(utf16ToUtf32(golden.units), golden.decoded);
    EXPECT_EQ(utf8ToUtf32(utf16ToUtf8(golden.units)), golden.decoded);
    EXPECT_EQ(isValidUtf16(golden.units), utf32ToUtf16(golden.decoded) == golden.units);
  }
}

TEST(UtfTable, CodePointsThatCannotBeEncodedBecomeReplacements) {
  const std::u32string invalid{U'a', char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), U'b'};
  EXPECT_EQ(utf32ToUtf8(invalid),
            "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(utf32ToUtf16(invalid), u"a\uFFFD\uFFFD\uFFFDb");
  std::string utf8;
  appendUtf8(utf8, 0xDC00);
  appendUtf8(utf8, 0x1F600);
  EXPECT_EQ(utf8, "\xEF\xBF\xBD\xF0\x9F\x98\x80");
  std::u16string utf16;
  appendUtf16(utf16, 0xD83D);
  appendUtf16(utf16, 0x1F600);
  EXPECT_EQ(utf16, u"\uFFFD\U0001F600");
}

TEST(UtfTable, DecodingReportsLengthAndWhetherWellFormed) {
  struct Case {
    std::string text;
    std::size_t pos;
    char32_t codePoint;
    std::size_t length;
    bool wellFormed;
  };
  const std::vector<Case> cases{
      {"a\xC3\xA9", 1, 0xE9, 2, true},       {"\xF0\x9F\x98\x80", 0, 0x1F600, 4, true},
      {"\xF0\x9F\x98", 0, 0xFFFD, 3, false}, {"\xE0\x80", 0, 0xFFFD, 1, false},
      {"\xEF\xBF\xBD", 0, 0xFFFD, 3, true},
  };
  for (const auto& c : cases) {
    const Decoded decoded = decodeUtf8(c.text, c.pos);
    EXPECT_EQ(decoded.codePoint, c.codePoint) << testing::PrintToString(c.text);
    EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.text);
    EXPECT_EQ(decoded.wellFormed, c.wellFormed) << testing::PrintToString(c.text);
  }
  const std::string utf8 = "a\xC3\xA9\xF0\x9F\x98\x80\x80";
  EXPECT_EQ(decodeUtf8Before(utf8, 3).codePoint, 0xE9u);
  EXPECT_EQ(decodeUtf8Before(utf8, 7).length, 4u);
  EXPECT_FALSE(decodeUtf8Before(utf8, 8).wellFormed) << "a continuation byte too many";
  EXPECT_FALSE(decodeUtf8Before(utf8, 6).wellFormed) << "a sequence cut short by the offset";
  const std::u16string pair = u"x\U0001F600";
  EXPECT_EQ(decodeUtf16(pair, 1).codePoint, 0x1F600u);
  EXPECT_EQ(decodeUtf16Before(pair, 3).length, 2u);
  EXPECT_EQ(decodeUtf16Before(pair, 2).codePoint, 0xFFFDu) << "a high surrogate alone before the offset";
  EXPECT_FALSE(decodeUtf16(pair, 2).wellFormed) << "a low surrogate read on its own";
}

}  // namespace
}  // namespace tavro::text
