#include "tavro_rtf/codepage.hpp"

#include "rtf_test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::rtf {
namespace {

TEST(CodePageTables, KnownBytes) {
  struct Case {
    const CodePage& page;
    std::uint8_t byte;
    char16_t expected;
  };
  const Case cases[] = {
      {CodePage::cp1252(), 0x41, u'A'},       {CodePage::cp1252(), 0x80, 0x20AC},
      {CodePage::cp1252(), 0x81, 0x0081},     {CodePage::cp1252(), 0x8D, 0x008D},
      {CodePage::cp1252(), 0x93, 0x201C},     {CodePage::cp1252(), 0x9F, 0x0178},
      {CodePage::cp1252(), 0xE9, 0x00E9},     {CodePage::macRoman(), 0xE9, 0x00C8},
      {CodePage::macRoman(), 0x8E, 0x00E9},   {CodePage::macRoman(), 0xDB, 0x20AC},
      {CodePage::macRoman(), 0xBD, 0x03A9},   {CodePage::macRoman(), 0xC6, 0x2206},
      {CodePage::macRoman(), 0xCA, 0x00A0},   {CodePage::macRoman(), 0xD7, 0x25CA},
      {CodePage::macRoman(), 0xDE, 0xFB01},   {CodePage::macRoman(), 0xDF, 0xFB02},
      {CodePage::macRoman(), 0xF0, 0xF8FF},   {CodePage::macRoman(), 0xFF, 0x02C7},
      {CodePage::iso8859_15(), 0xA4, 0x20AC}, {CodePage::iso8859_15(), 0xBD, 0x0153},
      {CodePage::iso8859_15(), 0xE9, 0x00E9}, {CodePage::iso8859_15(), 0x80, 0x0080},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.page.lookup(c.byte)), static_cast<int>(c.expected)) << "byte " << int(c.byte);
  }
}

TEST(CodePageChoice, ByNumberAndByCharset) {
  EXPECT_EQ(CodePage::forNumber(1252), &CodePage::cp1252());
  EXPECT_EQ(CodePage::forNumber(10000), &CodePage::macRoman());
  ASSERT_NE(CodePage::forNumber(1251), nullptr);
  EXPECT_EQ(CodePage::forNumber(1251)->lookup(0xCF), u'\u041f');
  ASSERT_NE(CodePage::forNumber(437), nullptr);
  EXPECT_EQ(CodePage::forNumber(437)->lookup(0x82), u'\u00e9');
  EXPECT_EQ(CodePage::forNumber(1251), CodePage::forNumber(1251));  // built once
  // No converter for Mac Greek, and EBCDIC moves ASCII, which RTF cannot survive.
  EXPECT_EQ(CodePage::forNumber(10006), nullptr);
  EXPECT_EQ(CodePage::forNumber(1047), nullptr);
  EXPECT_EQ(CodePage::forNumber(0), nullptr);
  const CodePage* ansi = &CodePage::macRoman();
  EXPECT_EQ(CodePage::forCharset(0, ansi), ansi);
  // A Latin font holds no two-byte characters, whatever the document's page.
  EXPECT_EQ(CodePage::forCharset(0, CodePage::forNumber(932)), &CodePage::cp1252());
  EXPECT_EQ(CodePage::forCharset(1, CodePage::forNumber(932)), CodePage::forNumber(932));
  EXPECT_EQ(CodePage::forCharset(1, ansi), ansi);
  EXPECT_EQ(CodePage::forCharset(77, &CodePage::cp1252()), &CodePage::macRoman());
  EXPECT_EQ(CodePage::forCharset(238, ansi), CodePage::forNumber(1250));
  EXPECT_EQ(CodePage::forCharset(2, ansi), nullptr);  // symbol fonts have no code page
}

TEST(CodePageChoice, DoubleBytePagesKnowTheirLeadBytes) {
  const CodePage* shiftJis = CodePage::forNumber(932);
  ASSERT_NE(shiftJis, nullptr);
  EXPECT_TRUE(shiftJis->isLeadByte(0x93));
  EXPECT_FALSE(shiftJis->isLeadByte(0xB1));  // half-width katakana stands alone
  EXPECT_EQ(shiftJis->lookup(0xB1), u'\uff71');
  EXPECT_EQ(shiftJis->lookupPair(0x93, 0xFA), U'\u65e5');
  EXPECT_EQ(shiftJis->lookupPair(0x93, 0x20), U'\ufffd');
  EXPECT_FALSE(CodePage::cp1252().isLeadByte(0x93));
}

// How documents pick the page for bytes of 128 and above.
struct DocumentPageCase {
  const char* name;
  std::string rtf;
  std::u16string expectedText;
  std::optional<std::string> refusal;
};

class DocumentPages : public ::testing::TestWithParam<DocumentPageCase> {};

TEST_P(DocumentPages, DecodeOrRefuse) {
  const auto document = RtfDocument::parse(GetParam().rtf);
  EXPECT_EQ(document->paragraphs().at(0).text(), GetParam().expectedText);
  if (GetParam().refusal) {
    ASSERT_TRUE(document->refusal().has_value());
    EXPECT_EQ(document->refusal()->code, RefusalCode::unsupportedCodePage);
    EXPECT_EQ(document->refusal()->message, *GetParam().refusal);
  } else {
    EXPECT_FALSE(document->refusal().has_value()) << document->refusal()->toString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentPages,
    ::testing::Values(
        DocumentPageCase{"Windows", "{\\rtf1\\ansi\\ansicpg1252 \\'e9}", u"\u00e9", std::nullopt},
        DocumentPageCase{"Mac", "{\\rtf1\\mac \\'8f\\'e9}", u"\u00e8\u00c8", std::nullopt},
        DocumentPageCase{"EuroInWindows", "{\\rtf1 \\'80\\'81}", u"\u20ac\u0081", std::nullopt},
        DocumentPageCase{"EuroInMac", "{\\rtf1\\mac \\'db}", u"\u20ac", std::nullopt},
        DocumentPageCase{"LiteralHighByte", "{\\rtf1 caf\xe9}", u"caf\u00e9", std::nullopt},
        DocumentPageCase{"CyrillicNumber", "{\\rtf1\\ansi\\ansicpg1251 ab\\'e9c\xe0}", u"ab\u0439c\u0430",
                         std::nullopt},
        DocumentPageCase{"UnsupportedNumber", "{\\rtf1\\ansi\\ansicpg10006 ab\\'e9c}", u"ab\ufffdc",
                         "Text uses code page 10006 or font charset null, which Tavro cannot decode."},
        DocumentPageCase{"UnsupportedFontCharset",
                         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fcharset0 A;\\f1\\fcharset3 B;}"
                         "\\f0 \\'e9{\\f1 \\'e9}}",
                         u"\u00e9\ufffd", "Text uses code page 1252 or font charset 3, which Tavro cannot decode."},
        // A symbol font's codes are what it draws; those of a symbol font
        // not known stay its own, in the private-use area.
        DocumentPageCase{"SymbolFonts",
                         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fbidi\\fcharset2 Symbol;}"
                         "{\\f2\\fcharset2 Wingdings;}{\\f3\\fcharset2 MT Extra;}}"
                         "\\f0 \\'e9{\\f1 \\'b7ab\\u61623?}{\\f2 \\'a7}{\\f3 \\'e9}}",
                         u"\u00e9\u2022\u03b1\u03b2\u2022\u25aa\uf0e9", std::nullopt},
        DocumentPageCase{"MacFontInWindowsDocument",
                         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f2\\fcharset77 M;}\\f2 \\'8f}", u"\u00e8",
                         std::nullopt},
        DocumentPageCase{"FontCodePageOverridesCharset",
                         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1253 G;}}\\f0 \\'e1}", u"\u03b1", std::nullopt},
        DocumentPageCase{"DosPage", "{\\rtf1\\pc{\\fonttbl\\f2\\fcharset77 M;}\\'82{\\f2 \\'8f}}", u"\u00e9\u00e8",
                         std::nullopt},
        // The pair's second byte may be ASCII and may follow a line break.
        DocumentPageCase{"ShiftJisPairs",
                         "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 \\'83\\'41\\'93\r\n\\'fa\\'83A}",
                         u"\u30a2\u65e5\u30a2", std::nullopt},
        // A first byte whose second never comes is named, as any text that
        // cannot be read.
        DocumentPageCase{"LeadByteCutShort", "{\\rtf1\\ansicpg936 a\\'c4{\\b b}\\'c4}", u"a\ufffdb\ufffd",
                         "Text uses code page 936 or font charset null, which Tavro cannot decode."},
        // A Latin font's bytes in a document of a two-byte page are its own
        // set's, not halves of the page's characters; the page's own fonts,
        // fonts of no set and runs marked as two-byte characters keep it.
        DocumentPageCase{"LatinFontInDoubleBytePage",
                         "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil"
                         "\\fcharset136 MingLiU;}{\\f2\\fnil Ming;}}\\f0 Say \\'93Hi\\'94 now {\\f1 \\'a4\\'a4}"
                         "{\\f2 \\'a4\\'a4}{\\dbch \\'a4\\'a4}}",
                         u"Say \u201cHi\u201d now \u4e2d\u4e2d\u4e2d", std::nullopt},
        // A pair that is no character is named, and an ASCII byte after its
        // first byte is read on its own rather than lost with it.
        DocumentPageCase{"PairThatIsNoCharacter",
                         "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 a\\'93 b\\'93\\'fa}",
                         u"a\ufffd b\u65e5", "Text uses code page 932 or font charset 128, which Tavro cannot decode."},
        DocumentPageCase{"AsciiAlwaysPasses", "{\\rtf1\\ansicpg1251 plain}", u"plain", std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::rtf
