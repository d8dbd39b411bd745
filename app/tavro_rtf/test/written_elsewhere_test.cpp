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

#include <optional>

namespace tavro::rtf {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = TAVRO_RTF_FIXTURES;

struct WrittenCase {
  const char* name;
  // A file under the fixtures, or the bytes themselves.
  std::optional<std::string> fixture;
  std::string rtf;
  // Absent: what LibreOffice makes of the same bytes.
  std::optional<std::string> expected;
};

WrittenCase fromFixture(const char* name) { return {name, std::string(name) + ".rtf", {}, std::nullopt}; }
WrittenCase fromBytes(const char* name, std::string rtf, std::string expected) {
  return {name, std::nullopt, std::move(rtf), std::move(expected)};
}

const WrittenCase kCases[] = {
    fromBytes("UnknownWordBeforeFontTable",
              "{\\rtf1\\ansi\\ansicpg1252\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset238 Calibri;}}\\f0 \\'c8esk\\'e1}",
              "Česká"),
    fromBytes("UnknownWordBeforeCodePage",
              "{\\rtf1\\fbidis\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Arial;}}\\f0 \\'cf\\'f0\\'e8}", "При"),
    fromBytes("CentralEuropeanMacFont",
              "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss\\fcharset238 Helvetica;}\\f0 doesn\\'92t}", "doesn’t"),
    fromBytes("ShiftJisPairs",
              "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b\\'8c\\'ea}", "日本語"),
    fromBytes("FontTableInsideUserProperties",
              "{\\rtf1\\ansi\\ansicpg1252{\\upr{\\fonttbl{\\f0\\fcharset204 Times;}}{\\*\\ud{\\fonttbl{\\f0\\fcharset204 "
              "Times;}}}}\\f0 \\'cf\\'f0\\'e8}",
              "При"),
    fromBytes("SpaceBeforeFontTableWord", "{\\rtf1\\ansi{ \\fonttbl{\\f0\\froman Times New Roman;}}\\f0 Hi}", "Hi"),
    fromBytes("StarWithoutBackslash", "{\\rtf1\\ansi{*\\generator Aspose.Words;}\\pard Text.\\par}", "Text."),
    fromBytes("ByteOrderMarkAndBlankLines", "\xEF\xBB\xBF\r\n  {\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0}", "Да"),
    fromFixture("wordpad"),
    fromFixture("word97"),
    fromFixture("word2007"),
    fromFixture("libreoffice"),
};

std::string bytesOf(const WrittenCase& c) { return c.fixture ? test::readFile(kFixtures / *c.fixture) : c.rtf; }

class WrittenElsewhere : public ::testing::TestWithParam<WrittenCase> {
 protected:
  static void SetUpTestSuite() {
    if (!test::officeInstalled()) return;
    folder_ = test::officeFolder("written");
    std::vector<fs::path> files;
    for (const WrittenCase& c : kCases) {
      if (c.fixture) files.push_back(kFixtures / *c.fixture);
    }
    converted_ = test::officeConvert(folder_, test::kOfficeText, files);
  }

  static void TearDownTestSuite() {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  static inline fs::path folder_;
  static inline bool converted_ = false;
};

TEST_P(WrittenElsewhere, DecodesToTheWrittenText) {
  const WrittenCase& c = GetParam();
  std::u16string expected;
  if (c.expected) {
    expected = fromUtf8(*c.expected);
  } else {
    ASSERT_FALSE(folder_.empty()) << "LibreOffice (soffice) is not installed; scripts/setup-deps installs it";
    ASSERT_TRUE(converted_) << "LibreOffice failed to convert the fixtures";
    expected = fromUtf8(test::readFile(folder_ / (std::string(c.name) + ".txt")));
    ASSERT_FALSE(test::withoutWhiteSpace(expected).empty());
  }
  const auto document = RtfDocument::parse(bytesOf(c));
  ASSERT_FALSE(document->refusal().has_value()) << document->refusal()->toString();
  std::u16string decoded;
  for (const RtfParagraph& paragraph : document->paragraphs()) decoded += paragraph.plainText() + u"\n";
  EXPECT_EQ(toUtf8(test::withoutWhiteSpace(decoded)), toUtf8(test::withoutWhiteSpace(expected)));
}

INSTANTIATE_TEST_SUITE_P(Files, WrittenElsewhere, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavro::rtf
