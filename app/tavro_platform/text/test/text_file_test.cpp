// Text files as they come from other programs: the byte-order marks, UTF-16
// without one, Windows-1252, malformed bytes and the NUL no text may hold.
#include "tavro_text/text_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavro::text {
namespace {

using namespace std::string_literals;

struct FileCase {
  const char* name;
  std::string bytes;
  std::string utf8;
  TextEncoding encoding;
  std::size_t replaced;
};

class DecodeTextFile : public testing::TestWithParam<FileCase> {};

TEST_P(DecodeTextFile, ReadsTheEncodingTheFilePlainlyHas) {
  const DecodedTextFile file = decodeTextFile(GetParam().bytes);
  EXPECT_EQ(file.utf8, GetParam().utf8);
  EXPECT_EQ(file.encoding, GetParam().encoding);
  EXPECT_EQ(file.replaced, GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeTextFile,
    testing::Values(
        FileCase{"Utf8", "Qu\xC3\xA9 va", "Qu\xC3\xA9 va", TextEncoding::utf8, 0},
        FileCase{"Utf8Mark", "\xEF\xBB\xBF# Chapter", "# Chapter", TextEncoding::utf8, 0},
        FileCase{"Utf16LittleEndianMark", "\xFF\xFEH\0i\0\xE9\0"s, "Hi\xC3\xA9", TextEncoding::utf16LittleEndian, 0},
        FileCase{"Utf16BigEndianMark", "\xFE\xFF\0H\0i\x20\x19"s, "Hi\xE2\x80\x99", TextEncoding::utf16BigEndian, 0},
        FileCase{"Utf16LittleEndianUnmarked", "H\0i\0\n\0"s, "Hi\n", TextEncoding::utf16LittleEndian, 0},
        FileCase{"Utf16BigEndianUnmarked", "\0H\0i"s, "Hi", TextEncoding::utf16BigEndian, 0},
        FileCase{"Utf16LoneSurrogateAndCutUnit", "\xFF\xFE\x00\xD8H\0X"s, "\xEF\xBF\xBDH\xEF\xBF\xBD",
                 TextEncoding::utf16LittleEndian, 2},
        FileCase{"Windows1252",
                 "Qu\xE9 va \x93"
                 "bien\x94 \x80",
                 "Qu\xC3\xA9 va \xE2\x80\x9C"
                 "bien\xE2\x80\x9D \xE2\x82\xAC",
                 TextEncoding::windows1252, 0},
        FileCase{"Windows1252Unassigned", "a\x81z", "a\xEF\xBF\xBDz", TextEncoding::windows1252, 1},
        FileCase{"Utf8WithOneBadByte", "Caf\xC3\xA9 \xFF ok", "Caf\xC3\xA9 \xEF\xBF\xBD ok", TextEncoding::utf8, 1},
        FileCase{"Utf8MarkThenBadBytes", "\xEF\xBB\xBF\xC3\xA9\xC3", "\xC3\xA9\xEF\xBF\xBD", TextEncoding::utf8, 1},
        // A NUL in text that is mostly not UTF-16 is the text's own, kept
        // for the readers to show and name.
        FileCase{"Utf8HoldingANul", "j1\0 j2 j3"s, "j1\0 j2 j3"s, TextEncoding::utf8, 0},
        FileCase{"Empty", "", "", TextEncoding::utf8, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Unshowable, IsShownAsTheReplacementCharacterAndFound) {
  std::u16string text = u"a\0b\0"s;
  EXPECT_TRUE(holdsUnshowable(std::u16string_view(text)));
  EXPECT_EQ(replaceUnshowable(text), 2u);
  EXPECT_EQ(text, u"a\uFFFDb\uFFFD");
  EXPECT_FALSE(holdsUnshowable(std::u16string_view(text)));

  const UnshowableFound found = findUnshowable("one\ntwo\nj1\0 \0"s);
  EXPECT_EQ(found.count, 2u);
  EXPECT_EQ(found.firstLine, 3u);
  EXPECT_EQ(findUnshowable("none\n").count, 0u);
  EXPECT_EQ(unshowablePhrase(1), "a NUL character (U+0000)");
  EXPECT_EQ(unshowablePhrase(3), "3 NUL characters (U+0000)");
}

}  // namespace
}  // namespace tavro::text
