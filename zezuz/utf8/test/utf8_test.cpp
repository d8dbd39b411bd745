/*
 * Checks the UTF-8 functions against a table of expected decodings, hand-picked edge cases and
 * random text. Several tests set two functions against each other, such as to_utf8 against append
 * and start_before against decode, so a change to one of a pair shows up as a difference.
 */
#include "zezuz_utf8/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tavro::zezuz::utf8 {
namespace {

struct Utf8Golden {
  const char* bytes;
  // Kept apart from the pointer because a zero byte may be part of the input, where a C string
  // would end.
  std::size_t size;
  std::u32string decoded;
};
struct Utf16Golden {
  std::u16string units;
  std::u32string decoded;
};
#include "malformed_golden.inc"

std::u32string code_points(std::string_view text) {
  const std::vector<char32_t> cps = to_code_points(text);
  return {cps.begin(), cps.end()};
}

TEST(Utf8, MalformedInputDecodesAsPythonsCodecsDo) {
  for (const Utf8Golden& golden : kUtf8Golden) {
    const std::string_view bytes(golden.bytes, golden.size);
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    EXPECT_EQ(code_points(bytes), golden.decoded);
    const std::vector<char32_t> expected(golden.decoded.begin(), golden.decoded.end());
    EXPECT_EQ(decode_lossy(bytes.data(), bytes.size()), to_utf8(expected));
    // Each character must begin where the last one ended, and the final one must end with the
    // input, so no byte is skipped or read twice.
    std::size_t covered = 0;
    for (const DecodedChar& ch : decode(bytes)) {
      EXPECT_EQ(ch.begin, covered);
      covered = ch.end;
    }
    EXPECT_EQ(covered, bytes.size());
  }
}

TEST(Utf8, LossyDecodingKeepsWellFormedTextAndReplacesTheRest) {
  // C3 is cut off by b, E2 82 by the zero byte, and FF can start nothing: one U+FFFD each. The
  // zero byte itself is well-formed and kept, which is why the expected text needs the s suffix.
  const char bad[] = {'a', '\xC3', 'b', '\xE2', '\x82', '\0', '\xFF', 'c'};
  using namespace std::string_literals;
  EXPECT_EQ(decode_lossy(bad, sizeof bad), "a\uFFFDb\uFFFD\0\uFFFDc"s);
  EXPECT_EQ(decode_lossy(nullptr, 5), "");
  // ED does not allow A0 after it, so it is replaced alone, and A0 and 80 follow as stray bytes:
  // three in all.
  EXPECT_EQ(decode_lossy("\xED\xA0\x80", 3), "\uFFFD\uFFFD\uFFFD") << "surrogates are not UTF-8";
  EXPECT_EQ(code_points("é€𝄞"), U"é€𝄞");
  std::string out;
  append(out, 0xD800);
  append(out, 0x110000);
  EXPECT_EQ(out, "\uFFFD\uFFFD") << "values that cannot be encoded";
}

TEST(Utf8, DecodingARangeCutsASequenceThatRunsPastItsEnd) {
  const std::string text =
      "a\xE2\x82\xAC"
      "b";  // a € b
  const std::vector<DecodedChar> whole = decode(text, 1, 5);
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[0].code_point, U'€');
  // Bytes 1 and 2 are a valid beginning of €, so they make one U+FFFD together, not two.
  const std::vector<DecodedChar> cut = decode(text, 1, 3);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].code_point, replacement);
  EXPECT_EQ(cut[0].end, 3u);
}

TEST(Utf8, StepsBackOverWholeCharacters) {
  const std::string text = "a\xC3\xA9\xF0\x9D\x84\x9E\xE2\x82\xAC";  // a é 𝄞 €
  std::vector<std::size_t> starts;
  for (std::size_t end = text.size(); end > 0; end = start_before(text, end)) starts.push_back(start_before(text, end));
  EXPECT_EQ(starts, (std::vector<std::size_t>{7, 3, 1, 0}));
  EXPECT_EQ(start_before("a\x80\x80", 3), 2u) << "a stray continuation byte is one character";
}

TEST(Utf8, EncodingWritesEachLengthAndReplacesWhatIsNoScalarValue) {
  // The values lie on both sides of each change of length and of the surrogate range, with two
  // above U+10FFFF.
  const std::vector<char32_t> cps = {U'a', 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xD800, 0xDFFF, 0xFFFF, 0x10000, 0x10FFFF, 0x110000, 0xFFFFFFFF, U'z'};
  EXPECT_EQ(to_utf8(cps),
            "a\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBF\xF0\x90\x80\x80"
            "\xF4\x8F\xBF\xBF\xEF\xBF\xBD\xEF\xBF\xBDz");
  std::string appended;
  for (char32_t cp : cps) append(appended, cp);
  EXPECT_EQ(to_utf8(cps), appended);
  EXPECT_EQ(to_utf8({}), "");
}

TEST(Utf8, RandomScalarsRoundTripAndStepBackwardsAsForwards) {
  // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937 random(5);
  // The gap from 0xD800 to 0xDFFF is left out because surrogates would come back as U+FFFD and
  // break the round trip.
  const char32_t ranges[][2] = {{0, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
  for (int round = 0; round < 2000; ++round) {
    std::vector<char32_t> cps(random() % 16);
    for (char32_t& c : cps) {
      const auto& range = ranges[random() % std::size(ranges)];
      c = range[0] + static_cast<char32_t>(random() % (range[1] - range[0] + 1));
    }
    const std::string text = to_utf8(cps);
    EXPECT_EQ(to_code_points(text), cps);
    EXPECT_EQ(decode_lossy(text.data(), text.size()), text);
    std::vector<std::size_t> forwards, backwards;
    for (const DecodedChar& ch : decode(text)) forwards.push_back(ch.begin);
    // Inserting at the front turns the starts, found from last to first, into the ascending order
    // of forwards.
    for (std::size_t end = text.size(); end > 0;) backwards.insert(backwards.begin(), end = start_before(text, end));
    EXPECT_EQ(backwards, forwards);
  }
}

}  // namespace
}  // namespace tavro::zezuz::utf8
