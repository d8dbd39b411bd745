// Our PDF checked with qpdf and read back with poppler's tools.
#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"
#include "tavro_export/pdf.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/testing/temp_folder.hpp"
#include "tool_support.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using K = ScriptElementKind;

const auto kNow = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2};

const StandardPdfFonts& standardFonts() {
  static const StandardPdfFonts fonts = StandardPdfFonts::load(TAVRO_EXPORT_FONTS);
  return fonts;
}

PdfFonts ownFonts() {
  const std::string folder = "/usr/share/fonts/truetype/liberation2/LiberationSans";
  return {readFile(folder + "-Regular.ttf"), readFile(folder + "-Italic.ttf"), "", ""};
}

ExportManuscript prose() {
  ExportManuscript m = novel();
  m.documents[1].blocks.push_back(ParagraphBlock{{plain(u"Dash \u2014 and \u20ac5 and \u03b1.")}});
  return m;
}

ExportManuscript longScript() {
  ExportManuscript m = screenplay();
  std::vector<ExportBlock>& blocks = m.documents[0].blocks;
  for (int i = 0; i < 60; ++i) {
    blocks.insert(blocks.end(), {script(K::action, u"Line " + platform::toUtf16(std::to_string(i)) + u" of action.")});
  }
  return m;
}

struct Pdf {
  std::string path;
  std::string run(const std::string& tool, const std::string& options = "") const {
    int status = 0;
    std::string out = testing::run(tool + " " + options + " '" + path + "'" + (tool == "pdftotext" ? " -" : ""), &status);
    EXPECT_EQ(status, 0) << tool << ": " << out;
    return out;
  }
};

class PdfTools : public ::testing::Test {
 protected:
  Pdf write(const std::string& name, const ExportManuscript& m, const std::optional<PdfFonts>& fonts) {
    Pdf pdf{temp_ / (name + ".pdf")};
    writeFile(pdf.path, renderPdf(m, fonts, standardFonts(), kNow));
    return pdf;
  }
  platform::testing::TempFolder temp_;
};

TEST_F(PdfTools, StructureInformationAndEmbeddedFonts) {
  for (const auto& [name, pdf] : {std::pair{"standard", write("standard", prose(), std::nullopt)},
                                  std::pair{"own", write("own", prose(), ownFonts())},
                                  std::pair{"script", write("script", longScript(), ownFonts())}}) {
    EXPECT_TRUE(contains(pdf.run("qpdf", "--check"), "No syntax or stream encoding errors")) << name;
    const std::string info = pdf.run("pdfinfo");
    EXPECT_TRUE(contains(info, "612 x 792 pts")) << name << info;
    EXPECT_TRUE(contains(info, "Title:           The Road")) << info;
    EXPECT_TRUE(contains(info, "Author:          Lee")) << info;
    EXPECT_TRUE(contains(info, "Creator:         Tavro")) << info;
    std::istringstream fonts(pdf.run("pdffonts"));
    std::string line;
    std::getline(fonts, line);
    std::getline(fonts, line);
    int count = 0;
    while (std::getline(fonts, line)) {
      ++count;
      EXPECT_TRUE(contains(line, "yes yes yes")) << name << ": " << line;
    }
    EXPECT_GT(count, 0);
  }
  // A script is set in the typewriter face whatever fonts are supplied.
  const std::string scriptFonts = write("script", longScript(), ownFonts()).run("pdffonts");
  EXPECT_TRUE(contains(scriptFonts, "LiberationMono"));
  EXPECT_FALSE(contains(scriptFonts, "LiberationSans"));
  EXPECT_TRUE(contains(write("own", prose(), ownFonts()).run("pdffonts"), "LiberationSans"));
  EXPECT_TRUE(contains(write("standard", prose(), std::nullopt).run("pdffonts"), "LiberationSerif"));
}

TEST_F(PdfTools, TextHeadersAndSubstitutions) {
  const std::string prosePages = write("standard", prose(), std::nullopt).run("pdftotext", "-layout");
  EXPECT_TRUE(contains(prosePages, "Lee / THE ROAD / 1")) << prosePages;
  EXPECT_TRUE(contains(prosePages, "Dash -- and EUR5 and ?.")) << prosePages;
  EXPECT_TRUE(contains(prosePages, "about 17 words")) << prosePages;
  EXPECT_TRUE(contains(prosePages, "THE ROAD"));
  const std::string own = write("own", prose(), ownFonts()).run("pdftotext", "-layout");
  EXPECT_TRUE(contains(own, "Dash \u2014 and \u20ac5 and \u03b1.")) << own;
  const std::string scriptPages = write("script", longScript(), std::nullopt).run("pdftotext", "-layout");
  const std::size_t second = scriptPages.find('\f', scriptPages.find('\f') + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_FALSE(contains(scriptPages.substr(0, second), "1.")) << scriptPages;
  EXPECT_TRUE(contains(scriptPages.substr(second, 200), "2.")) << scriptPages.substr(second, 200);
  EXPECT_TRUE(contains(scriptPages, "Written by"));
  EXPECT_FALSE(contains(scriptPages, "words"));
}

int pages(const Pdf& pdf) {
  const std::string info = pdf.run("pdfinfo");
  return std::stoi(info.substr(info.find("Pages:") + 6));
}

TEST_F(PdfTools, PageGroupsAndLongParagraphs) {
  ExportManuscript m = novel();
  m.chaptersOnNewPage = false;
  EXPECT_EQ(pages(write("flowing", m, std::nullopt)), 2);
  m.chaptersOnNewPage = true;
  EXPECT_EQ(pages(write("chapters", m, std::nullopt)), 3);
  std::u16string words;
  for (int i = 0; i < 1500; ++i) words += u"word ";
  const Pdf longPdf = write("long", manuscript({{u"D", false, 0, {para(words + u"end")}}}), std::nullopt);
  EXPECT_GE(pages(longPdf), 4);
  EXPECT_TRUE(contains(longPdf.run("pdftotext"), "end"));
}

TEST_F(PdfTools, ExportRunsOnTheWorkerAndGivesTheSameBytes) {
  platform::Worker worker("pdf");
  const std::string bytes = platform::testing::waitUntilDone(exportPdf(worker, novel(), std::nullopt, standardFonts(), kNow));
  EXPECT_EQ(bytes, renderPdf(novel(), std::nullopt, standardFonts(), kNow));
  EXPECT_TRUE(bytes.starts_with("%PDF-"));
}

double firstX(const std::string& bbox, const std::string& word) {
  const std::size_t at = bbox.find(">" + word + "</word>");
  if (at == std::string::npos) return -1;
  const std::size_t x = bbox.rfind("xMin=\"", at);
  return std::stod(bbox.substr(x + 6));
}

TEST_F(PdfTools, MarginsAndIndents) {
  const std::string proseBox = write("standard", prose(), std::nullopt).run("pdftotext", "-bbox");
  EXPECT_NEAR(firstX(proseBox, "Chapter"), 72, 0.5) << proseBox.substr(0, 2000);
  EXPECT_NEAR(firstX(proseBox, "It"), 108, 0.5);
  const std::string scriptBox = write("script", longScript(), std::nullopt).run("pdftotext", "-bbox");
  EXPECT_NEAR(firstX(scriptBox, "Rain"), 108, 0.5);
  EXPECT_NEAR(firstX(scriptBox, "Is"), 108 + 72, 0.5);
}

}  // namespace
}  // namespace tavro::exporting
