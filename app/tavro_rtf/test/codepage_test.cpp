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
      {CodePage::cp1252(), 0x41, u'A'},        {CodePage::cp1252(), 0x80, 0x20AC},
      {CodePage::cp1252(), 0x81, 0x0081},      {CodePage::cp1252(), 0x8D, 0x008D},
      {CodePage::cp1252(), 0x93, 0x201C},      {CodePage::cp1252(), 0x9F, 0x0178},
      {CodePage::cp1252(), 0xE9, 0x00E9},      {CodePage::macRoman(), 0xE9, 0x00C8},
      {CodePage::macRoman(), 0x8E, 0x00E9},    {CodePage::macRoman(), 0xDB, 0x20AC},
      {CodePage::macRoman(), 0xBD, 0x03A9},    {CodePage::macRoman(), 0xC6, 0x2206},
      {CodePage::macRoman(), 0xCA, 0x00A0},    {CodePage::macRoman(), 0xD7, 0x25CA},
      {CodePage::macRoman(), 0xDE, 0xFB01},    {CodePage::macRoman(), 0xDF, 0xFB02},
      {CodePage::macRoman(), 0xF0, 0xF8FF},    {CodePage::macRoman(), 0xFF, 0x02C7},
      {CodePage::iso8859_15(), 0xA4, 0x20AC},  {CodePage::iso8859_15(), 0xBD, 0x0153},
      {CodePage::iso8859_15(), 0xE9, 0x00E9},  {CodePage::iso8859_15(), 0x80, 0x0080},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.page.lookup(c.byte)), static_cast<int>(c.expected)) << "byte " << int(c.byte);
  }
}

TEST(CodePageChoice, ByNumberAndByCharset) {
  EXPECT_EQ(CodePage::forNumber(1252), &CodePage::cp1252());
  EXPECT_EQ(CodePage::forNumber(10000), &CodePage::macRoman());
  EXPECT_EQ(CodePage::forNumber(1251), nullptr);
  EXPECT_EQ(CodePage::forNumber(437), nullptr);
  const CodePage* ansi = &CodePage::macRoman();
  EXPECT_EQ(CodePage::forCharset(0, ansi), ansi);
  EXPECT_EQ(CodePage::forCharset(1, ansi), ansi);
  EXPECT_EQ(CodePage::forCharset(77, &CodePage::cp1252()), &CodePage::macRoman());
  EXPECT_EQ(CodePage::forCharset(238, ansi), nullptr);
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
        DocumentPageCase{"UnsupportedNumber", "{\\rtf1\\ansi\\ansicpg1251 ab\\'e9c\xe0}", u"ab\ufffdc\ufffd",
                         "Text uses code page 1251 or font charset null, which Tavro cannot decode."},
        DocumentPageCase{"UnsupportedFontCharset",
                         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fcharset0 A;\\f1\\fcharset238 B;}"
                         "\\f0 \\'e9{\\f1 \\'e9}}",
                         u"\u00e9\ufffd", "Text uses code page 1252 or font charset 238, which Tavro cannot decode."},
        DocumentPageCase{"MacFontInWindowsDocument",
                         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f2\\fcharset77 M;}\\f2 \\'8f}", u"\u00e8",
                         std::nullopt},
        DocumentPageCase{"PcRefusesEvenMacFonts", "{\\rtf1\\pc{\\fonttbl\\f2\\fcharset77 M;}\\f2 \\'e9}", u"\ufffd",
                         "Text uses code page 437 or font charset 77, which Tavro cannot decode."},
        DocumentPageCase{"AsciiAlwaysPasses", "{\\rtf1\\ansicpg1251 plain}", u"plain", std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::rtf
