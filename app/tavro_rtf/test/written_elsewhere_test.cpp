// RTF as word processors and other writers put it on disk: headers full of
// words the reader does not know, fonts in other code pages, double-byte
// text, marks before the document. Each file decodes to the text its writer
// meant: LibreOffice's own text conversion of it, or where LibreOffice reads
// it otherwise (a stray "*" it keeps as text, a byte-order mark that makes it
// read the file as plain text) the text given here.
#include "office_support.hpp"
#include "tavro_rtf/document.hpp"
#include "tavro_rtf/utf.hpp"

#include <gtest/gtest.h>

namespace tavro::rtf {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = TAVRO_RTF_FIXTURES;

// Bytes whose meant text LibreOffice does not give.
struct WrittenCase {
  const char* name;
  std::string rtf;
  std::string expected;
};

WrittenCase fromBytes(const char* name, std::string rtf, std::string expected) {
  return {name, std::move(rtf), std::move(expected)};
}

// A fixture file whose meant text LibreOffice does not give.
WrittenCase fromFixture(const char* name, const char* file, std::string expected) {
  return {name, test::readFile(kFixtures / (std::string(file) + ".rtf")), std::move(expected)};
}

const WrittenCase kWrittenCases[] = {
    // Word's bullets and symbols are codes of the Symbol font, which
    // LibreOffice keeps as private-use characters.
    fromFixture("WordSymbolBullets", "word-symbol-bullets",
                "Before.\n• First item\n• Second item\nA symbol in the text: αβ."),
    // A table inside a table cell, as Word and the Cocoa text system write
    // it: the inner cells' text stays, in reading order.
    fromFixture("WordNestedTable", "word-nested-table", "Outer cell\nInner one\nInner two\nAfter."),
    fromFixture("CocoaNestedTable", "cocoa-nested-table", "Outer words\nInner words\nAfter."),
    // A writer that puts a nested row whole, cells and all, inside the row's
    // properties, which a reader that skips them loses.
    fromFixture("NestedTableInRowProperties", "nested-table-in-row-properties",
                "Cast list.\nPlayers\nMargaret Ellison\nThomas Whitcombe\nNotes\nEnd."),
    // List markers: older Word's paragraph numbers in Symbol and Wingdings,
    // and markers in starred groups, as some writers star them.
    fromFixture("Word95PnTextBullets", "word95-pntext-bullets", "• Anna\n• Bertram\n▪ Clara\n1. Dieter\nDone."),
    // LibreOffice writes Word's bullets as the Symbol font's private-use
    // codes, in no font of their own or in the text's.
    fromFixture("LibreOfficeWordBullets", "libreoffice-word-bullets",
                "• Pack the tent\n− Only the small one\n• Buy the stove\nDone."),
    // LibreOffice names its list levels' fonts by numbers its font table
    // lacks: each bullet reads in the font its code is usually set in, as
    // the Word file LibreOffice converted reads.
    fromFixture("LibreOfficeWordBulletsInFontsOutsideTheTable", "libreoffice-word-bullets-unlisted-fonts",
                "• Pack the tent\no Only the small one\n▪ Buy the stove\n➢ Check the map\n❖ Fill the flask\n"
                "✔ Lock the door\nDone."),
    fromFixture("StarredListMarkers", "starred-list-markers",
                "• Pack the tent\n• Buy the stove\n1. Leave at six\n2. Drive north\nDone."),
    // A field inside another's result shows its own result there: a page
    // number inside a link, and a table of contents' entries.
    fromBytes("FieldInsideALinkShowsItsResult",
              "{\\rtf1\\ansi Before {\\field{\\*\\fldinst HYPERLINK \\\\l \"_Toc1\"}{\\fldrslt {\\field{\\*\\fldinst "
              "PAGEREF _Toc1 \\\\h}{\\fldrslt 42}}}} after.\\par}",
              "Before 42 after."),
    fromBytes("TableOfContentsKeepsItsPageNumbers",
              "{\\rtf1\\ansi{\\field{\\*\\fldinst TOC \\\\o \"1-3\"}{\\fldrslt {\\field{\\*\\fldinst HYPERLINK \\\\l "
              "\"_Toc1\"}{\\fldrslt Arrival\\tab {\\field{\\*\\fldinst PAGEREF _Toc1 \\\\h}{\\fldrslt 3}}}}\\par "
              "{\\field{\\*\\fldinst HYPERLINK \\\\l \"_Toc2\"}{\\fldrslt Departure\\tab {\\field{\\*\\fldinst PAGEREF "
              "_Toc2 \\\\h}{\\fldrslt 17}}}}}}\\par Text.\\par}",
              "Arrival\t3\nDeparture\t17\nText."),
    // Bullets in OpenSymbol under the symbol character set, as bytes alone:
    // the bytes its writers give after each bullet's Unicode.
    fromBytes("OpenSymbolBulletBytes",
              "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f5\\fnil\\fprq0\\fcharset2 "
              "OpenSymbol{\\*\\falt Arial Unicode MS};}}\\pard\\f0{\\listtext\\f5 \\'95\\tab}Apple\\par "
              "{\\listtext\\f5 \\'96\\tab}Banana\\par {\\listtext\\f5 \\'b7\\tab}Cherry\\par}",
              "\u2022 Apple\n\u2013 Banana\n\u00b7 Cherry"),
    // A list's definition written outside the list table, in the header
    // and between paragraphs, as some writers put it: its level texts are
    // no text of the document.
    fromBytes("ListDefinitionOutsideTheListTable",
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext"
              "\\'01\\u8226 ?;}{\\levelnumbers;}}{\\listlevel\\levelnfc0{\\leveltext\\'02\\'01.;}{\\levelnumbers"
              "\\'01;}}\\listid7}{\\listoverride\\listid7\\listoverridecount0\\ls1}\\pard Apple\\par {\\list"
              "{\\listlevel{\\leveltext\\'02\\'00.;}}{\\listlevel{\\leveltext\\'02\\'01.;}}}Banana\\par}",
              "Apple\nBanana"),
    // List markers in OpenSymbol under another character set: a byte that
    // page reads as a dash, or as half of a Japanese character, and the
    // private-use code LibreOffice gives its bullet, are the bullet; the
    // same byte in the text is the page's.
    fromBytes("OpenSymbolMarkersUnderOtherSets",
              "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f3\\fnil\\fcharset0 "
              "OpenSymbol;}{\\f4\\fnil\\fcharset128 OpenSymbol;}}\\pard\\f0{\\listtext\\f3 \\'96\\tab}Apple\\par "
              "{\\listtext\\f4 \\'96\\tab}Banana\\par {\\listtext\\pard\\plain \\f3 \\u61623\\'b7\\tab}Cherry"
              "\\par A dash\\f3 \\'96 stays.\\par}",
              "\u2022 Apple\n\u2022 Banana\n\u2022 Cherry\nA dash \u2013 stays."),
    fromBytes("UnknownWordBeforeFontTable",
              "{\\rtf1\\ansi\\ansicpg1252\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset238 Calibri;}}\\f0 \\'c8esk\\'e1}",
              "Česká"),
    fromBytes("UnknownWordBeforeCodePage",
              "{\\rtf1\\fbidis\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Arial;}}\\f0 \\'cf\\'f0\\'e8}", "При"),
    fromBytes("CentralEuropeanMacFont",
              "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss\\fcharset238 Helvetica;}\\f0 doesn\\'92t}", "doesn’t"),
    fromBytes("ShiftJisPairs",
              "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b\\'8c\\'ea}",
              "日本語"),
    fromBytes(
        "FontTableInsideUserProperties",
        "{\\rtf1\\ansi\\ansicpg1252{\\upr{\\fonttbl{\\f0\\fcharset204 Times;}}{\\*\\ud{\\fonttbl{\\f0\\fcharset204 "
        "Times;}}}}\\f0 \\'cf\\'f0\\'e8}",
        "При"),
    fromBytes("SpaceBeforeFontTableWord", "{\\rtf1\\ansi{ \\fonttbl{\\f0\\froman Times New Roman;}}\\f0 Hi}", "Hi"),
    fromBytes("StarWithoutBackslash", "{\\rtf1\\ansi{*\\generator Aspose.Words;}\\pard Text.\\par}", "Text."),
    fromBytes("ByteOrderMarkAndBlankLines", "\xEF\xBB\xBF\r\n  {\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0}", "Да"),
};

// Files under the fixtures, whose meant text is LibreOffice's.
const char* const kFixtureNames[] = {"wordpad", "word97", "word2007", "libreoffice"};

void expectDecodesTo(const std::string& rtf, const std::u16string& expected) {
  const auto document = RtfDocument::parse(rtf);
  ASSERT_FALSE(document->refusal().has_value()) << document->refusal()->toString();
  std::u16string decoded;
  for (const RtfParagraph& paragraph : document->paragraphs()) decoded += paragraph.plainText() + u"\n";
  EXPECT_EQ(toUtf8(test::withoutWhiteSpace(decoded)), toUtf8(test::withoutWhiteSpace(expected)));
}

class WrittenElsewhere : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenElsewhere, DecodesToTheWrittenText) {
  const WrittenCase& c = GetParam();
  expectDecodesTo(c.rtf, fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Files, WrittenElsewhere, ::testing::ValuesIn(kWrittenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One LibreOffice start for every fixture: the start costs over a second,
// the conversion of a few small files next to nothing.
TEST(WrittenElsewhereFixtures, DecodeToOfficeTextConversion) {
  // The setup installs LibreOffice, so its absence is a fault of the machine, not a reason to pass.
  ASSERT_TRUE(test::officeInstalled()) << "LibreOffice (soffice) is not installed; scripts/setup-deps installs it";
  const fs::path folder = test::officeFolder("written");
  std::vector<fs::path> files;
  for (const char* name : kFixtureNames) files.push_back(kFixtures / (std::string(name) + ".rtf"));
  ASSERT_TRUE(test::officeConvert(folder, test::kOfficeText, files)) << "LibreOffice failed to convert the fixtures";
  for (const char* name : kFixtureNames) {
    SCOPED_TRACE(name);
    const std::u16string expected = fromUtf8(test::readFile(folder / (std::string(name) + ".txt")));
    EXPECT_FALSE(test::withoutWhiteSpace(expected).empty());
    expectDecodesTo(test::readFile(kFixtures / (std::string(name) + ".rtf")), expected);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tavro::rtf
