// The converter's text against LibreOffice's reading of the same RTF: our
// fixture content files as Scrivener writes them, and RTF that LibreOffice
// itself wrote. White space is left out of the comparison, since the two
// place paragraph breaks and tabs differently; scene-break marks become
// scene breaks here and list bullets are numbering, so neither is text.
#include "tavro_scriv_import/convert.hpp"

#include "office_support.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

namespace fs = std::filesystem;
using rtf::test::kOfficeText;
using rtf::test::officeConvert;
using rtf::test::withoutWhiteSpace;

// Content files in the shape Scrivener writes them.
struct Fixture {
  const char* name;
  const char* rtf;
};
constexpr Fixture kScrivenerContent[] = {
    {"plain",
     "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n{\\fonttbl\\f0\\froman\\fcharset0 TimesNewRomanPSMT;}\n"
     "\\pard\\tx560\\pardirnatural\\partightenfactor0\n\\f0\\fs24 \\cf0 The river ran high that spring.\\\n"
     "Nobody crossed it.}"},
    {"styled",
     "{\\rtf1\\ansi\\ansicpg1252\n{\\fonttbl\\f0\\fnil Palatino;}\n\\pard\\fi720\\sl360\\slmult1\n"
     "\\f0\\fs26 She said {\\i never}, and {\\b meant} it.\\par\n\\pard\\qc *\\par\n"
     "\\pard\\fi720 Morning came.}"},
    {"unicode",
     "{\\rtf1\\ansi\\uc1\n\\pard She didn\\u8217 ?t wait \\'96 not for \\u8220 ?anyone\\u8221 ?.\\par\n"
     "Caf\\'e9 au lait, \\u20320 ?\\u22909 ?.}"},
    {"tabs", "{\\rtf1\\ansi\n\\pard\\tx720\\tx1440 Name\\tab Age\\par\nMary\\tab 40\\par\n}"},
};

class OfficeText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!rtf::test::officeInstalled()) return;
    folder_ = rtf::test::officeFolder("scriv-import-office");
  }
  static void TearDownTestSuite() {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // LibreOffice's text of the file, converted to text before, without white space.
  static std::u16string officeText(const fs::path& file) {
    const fs::path text = folder_ / (file.stem().string() + ".txt");
    std::string bytes = rtf::test::readFile(text);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    return withoutWhiteSpace(asDocumentText(platform::toUtf16(bytes)));
  }

  // LibreOffice's lines as the document model holds them: a scene-break mark
  // becomes a scene break (no text), and list bullets are numbering, not text.
  static std::u16string asDocumentText(const std::u16string& office) {
    std::u16string kept;
    std::size_t start = 0;
    while (start <= office.size()) {
      std::size_t end = office.find(u'\n', start);
      if (end == std::u16string::npos) end = office.size();
      std::u16string line = withoutWhiteSpace(office.substr(start, end - start));
      if (line.starts_with(u"•")) line.erase(0, 1);
      if (!isSceneBreakMark(line)) kept += line + u"\n";
      start = end + 1;
    }
    return kept;
  }

  static bool isSceneBreakMark(const std::u16string& line) {
    for (std::u16string_view mark : {u"#", u"*", u"**", u"***", u"---", u"⁂", u"§"}) {
      if (line == mark) return true;
    }
    return false;
  }

  static std::u16string ourText(const std::string& rtf) {
    const ConvertedText converted = ScrivRtfConverter::convert(Bytes(rtf.begin(), rtf.end()));
    return withoutWhiteSpace(converted.toDocument().plainText());
  }

  static inline fs::path folder_;
};

TEST_F(OfficeText, ScrivenerContentFilesReadAsLibreOfficeReadsThem) {
  ASSERT_FALSE(folder_.empty()) << "LibreOffice (soffice) is not installed; scripts/setup-deps installs it";
  // One LibreOffice start for every file: each start costs over a second,
  // its conversion of a few small files next to nothing.
  std::vector<fs::path> files;
  for (const Fixture& fixture : kScrivenerContent) {
    files.push_back(folder_ / (std::string(fixture.name) + ".rtf"));
    std::ofstream(files.back(), std::ios::binary) << fixture.rtf;
  }
  ASSERT_TRUE(officeConvert(folder_, kOfficeText, files)) << "LibreOffice failed to convert the files";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Fixture& fixture = kScrivenerContent[i];
    EXPECT_EQ(platform::toUtf8(ourText(fixture.rtf)), platform::toUtf8(officeText(files[i]))) << fixture.name;
  }
}

TEST_F(OfficeText, RtfWrittenByLibreOfficeReadsAsLibreOfficeReadsIt) {
  ASSERT_FALSE(folder_.empty()) << "LibreOffice (soffice) is not installed; scripts/setup-deps installs it";
  // LibreOffice writes the RTF from an HTML page with the styles a chapter has.
  const fs::path page = folder_ / "chapter.html";
  std::ofstream(page, std::ios::binary)
      << "<html><head><meta charset=\"utf-8\"></head><body>"
         "<h1>Chapter One</h1><p>The <b>river</b> ran <i>high</i> that spring – “too high”, she said.</p>"
         "<p style=\"text-align:center\">* * *</p><ul><li>boats</li><li>nets</li></ul>"
         "<p>Café, naïve, 你好 and ½ a loaf.</p></body></html>";
  const std::string command = "soffice -env:UserInstallation=file://" + (folder_ / "profile").string() +
                              " --headless --infilter='HTML (StarWriter)' --convert-to 'rtf:Rich Text Format'" +
                              " --outdir '" + folder_.string() + "' '" + page.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const fs::path written = folder_ / "chapter.rtf";
  const std::string rtf = rtf::test::readFile(written);
  ASSERT_FALSE(rtf.empty());
  // Under a name of its own, so its text file is not the page's.
  const fs::path copy = folder_ / "chapter-written.rtf";
  fs::copy_file(written, copy, fs::copy_options::overwrite_existing);
  // The list's bullets stay as text, where LibreOffice's text leaves them out.
  std::u16string ours = ourText(rtf);
  EXPECT_NE(ours.find(u"\u2022boats\u2022nets"), std::u16string::npos) << platform::toUtf8(ours);
  std::erase(ours, u'\u2022');
  ASSERT_TRUE(officeConvert(folder_, kOfficeText, {copy})) << "LibreOffice failed to convert its RTF";
  EXPECT_EQ(platform::toUtf8(ours), platform::toUtf8(officeText(copy)));
}

}  // namespace
}  // namespace tavro::scriv
