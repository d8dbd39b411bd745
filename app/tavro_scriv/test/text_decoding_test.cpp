/*
 * Checks how raw bytes become UTF-8 text when their encoding is declared, marked by a byte order
 * mark, or merely implied. A table drives the main decoder and compares both the text and the flag
 * that reports a Latin-1 fallback. A separate test covers the lossy decoder, which replaces bad
 * bytes and does not fall back.
 */
#include "tavro_scriv/text_decoding.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

// Takes a view so that the zero bytes inside a std::string survive; a bare literal would be cut at
// its first zero.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct DecodeCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string input;
  std::string expected;
  // True when Latin-1 was a last resort. A file that declares Latin-1 itself gives false.
  bool fallback;
};

class DecodeTextTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextTable, DecodesByDeclaredOrImpliedEncoding) {
  const DecodedText decoded = decodeText(bytes(GetParam().input));
  EXPECT_EQ(decoded.text, GetParam().expected);
  EXPECT_EQ(decoded.usedLatin1Fallback, GetParam().fallback);
}

// Literals are split where a hex escape would swallow a following letter such as "c" or "a".
// UTF-16 inputs give their length because they contain zeros: 3D D8 00 DE is the pair D83D DE00,
// U+1F600. Byte 93 stays U+0093 under latin1 but becomes a curly quote under windows-1252. The
// upper-case "<?XML" is not taken as a declaration, so its Latin-1 text counts as a fallback.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTextTable,
    ::testing::Values(DecodeCase{"Utf8", "caf\xc3\xa9", "caf\u00e9", false},
                      DecodeCase{"BomThenInvalidUtf8",
                                 "\xef\xbb\xbf"
                                 "caf\xe9",
                                 "caf\u00e9", true},
                      DecodeCase{"BomThenValid",
                                 "\xef\xbb\xbf"
                                 "ok",
                                 "ok", false},
                      DecodeCase{"InvalidWithoutDeclaration", "<a>\xe9</a>", "<a>\u00e9</a>", true},
                      DecodeCase{"DeclaredLatin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>",
                                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00e9</a>", false},
                      DecodeCase{"DeclaredLatin1Spaced", "  <?xml encoding = 'latin1'?>\x93",
                                 "  <?xml encoding = 'latin1'?>\u0093", false},
                      DecodeCase{"DeclaredUtf8ButInvalid", "<?xml encoding=\"UTF-8\"?>\xe9",
                                 "<?xml encoding=\"UTF-8\"?>\u00e9", true},
                      DecodeCase{"Windows1252KeepsQuotesDashesAndEuro",
                                 "<?xml encoding=\"windows-1252\"?>\x93\x96\x80\x94",
                                 "<?xml encoding=\"windows-1252\"?>\u201c\u2013\u20ac\u201d", false},
                      DecodeCase{"Iso8859_15HasTheEuro", "<?xml encoding=\"ISO-8859-15\"?>\xa4\xbd",
                                 "<?xml encoding=\"ISO-8859-15\"?>\u20ac\u0153", false},
                      DecodeCase{"DeclarationMatchIsCaseSensitive", "<?XML encoding=\"latin1\"?>\xe9",
                                 "<?XML encoding=\"latin1\"?>\u00e9", true},
                      DecodeCase{"Utf16LittleEndianWithBom",
                                 std::string("\xff\xfe"
                                             "a\0\x3d\xd8\x00\xde",
                                             8),
                                 "a\U0001F600", false},
                      DecodeCase{"Utf16BigEndianWithBom", std::string("\xfe\xff\0a\0b", 6), "ab", false},
                      DecodeCase{"Utf16LittleEndianByDeclaration", std::string("<\0?\0x\0", 6), "<?x", false},
                      DecodeCase{"Utf16BigEndianOddByteDropped", std::string("\0<\0?\0", 5), "<?", false},
                      DecodeCase{"LoneSurrogateReplaced", std::string("\xff\xfe\x00\xd8", 4), "\ufffd", false}),
    [](const auto& info) { return info.param.name; });

// The byte FF is never valid in UTF-8. Here it alone becomes U+FFFD and the text around it stays,
// whereas the table above shows invalid input being reread as Latin-1.
TEST(DecodeUtf8Lossy, ReplacesInvalidAndDropsBom) {
  EXPECT_EQ(decodeUtf8Lossy(bytes("\xef\xbb\xbfx\xffy")), "x\ufffdy");
}

}  // namespace
}  // namespace tavro::scriv
