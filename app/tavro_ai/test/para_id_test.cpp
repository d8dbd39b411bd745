/*
 * Pins the 32-bit FNV-1a hash and the paragraph ids built on it. An id holds an index and,
 * optionally, six hex digits hashed from the paragraph's text; the tests write it, read it back
 * and match it against texts.
 */
#include "tavro_ai/para_id.hpp"

#include <gtest/gtest.h>

namespace tavro::ai {
namespace {

TEST(Fnv1a32, MatchesTheReferenceValuesOverUtf8Bytes) {
  // No byte is folded in, so the empty text gives FNV's starting value itself.
  EXPECT_EQ(fnv1a32(""), 0x811c9dc5u);
  EXPECT_EQ(fnv1a32("a"), 0xe40c292cu);
  EXPECT_EQ(fnv1a32("foobar"), 0xbf9cf968u);
  EXPECT_EQ(fnv1a32Hex("a"), "e40c292c");
  // A curly apostrophe is three UTF-8 bytes, so it hashes differently.
  EXPECT_NE(paragraphHash("It's late."), paragraphHash("It\u2019s late."));
}

TEST(Fnv1a32, HexIsAlwaysEightDigitsWithLeadingZeros) {
  // Search a few short texts for a hash below 0x10000000.
  for (int i = 0; i < 100000; ++i) {
    // About one hash in sixteen lies below 0x10000000, so the search normally ends within a few
    // dozen texts.
    const std::string text = "t" + std::to_string(i);
    if (fnv1a32(text) < 0x10000000u) {
      const std::string hex = fnv1a32Hex(text);
      ASSERT_EQ(hex.size(), 8u);
      EXPECT_EQ(hex[0], '0');
      return;
    }
  }
  FAIL() << "no small hash found";
}

TEST(ParaId, WritesIndexAndHash) {
  EXPECT_EQ((ParaId{3, "0a1b2c"}).toString(), "p3#0a1b2c");
  EXPECT_EQ((ParaId{3, ""}).toString(), "p3");
  EXPECT_EQ(formatParaId(12, "Hello."), "p12#" + paragraphHash("Hello."));
  EXPECT_EQ(ParaId::of(1, "x").hash.size(), 6u);
}

TEST(ParaId, ParsesTheWrittenForms) {
  struct Case {
    const char* text;
    std::optional<ParaId> expected;
  };
  // Outer whitespace is trimmed, the no-break space included, and hash digits are lowered. After
  // "#" exactly six hex digits must follow: five, eight or none fail. An index too large for its
  // type gives no id.
  const Case cases[] = {
      {"12", ParaId{12, ""}},
      {"p12", ParaId{12, ""}},
      {"  p12#A1B2C3 ", ParaId{12, "a1b2c3"}},
      {"\u00a0p7#abcdef\n", ParaId{7, "abcdef"}},
      {"p12#a1b2c", std::nullopt},
      {"P12", std::nullopt},
      {"q12", std::nullopt},
      {"-12", std::nullopt},
      {"p12#a1b2c3d4", std::nullopt},
      {"p12#", std::nullopt},
      {"p", std::nullopt},
      {"p99999999999999999999", std::nullopt},
      {"p12#g1b2c3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParaId::tryParse(c.text), c.expected) << c.text;
}

TEST(ParaId, MatchesTextsByHash) {
  const ParaId id = ParaId::of(0, "She left.");
  EXPECT_TRUE(id.matches("She left."));
  EXPECT_FALSE(id.matches("She left!"));
  // Without a hash there is nothing to compare, so the id accepts any text.
  EXPECT_TRUE((ParaId{4, ""}).matches("anything at all"));
}

}  // namespace
}  // namespace tavro::ai
