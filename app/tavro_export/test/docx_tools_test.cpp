// Our DOCX read by LibreOffice, pandoc and xmllint.
#include <gtest/gtest.h>

#include <filesystem>

#include "sample_manuscripts.hpp"
#include "tavro_export/docx.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/testing/temp_folder.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tool_support.hpp"
#include "zip_reader.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using platform::toUtf16;
using platform::toUtf8;
using K = ScriptElementKind;

// A fixed time passed to exportDocx, so what is exported does not depend on the day the tests run.
const auto kDocxNow = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2};

// Needs novel() to have at least two documents. The two blocks go after the last block of the
// second one, which is why the expected list in the pandoc test ends with them.
ExportManuscript lineBreakNovel() {
  ExportManuscript m = novel();
  std::vector<ExportBlock>& blocks = m.documents[1].blocks;
  // The newline inside the run has to come back as a line break within one paragraph. The heading
  // of level 2 comes back from pandoc as level 4, since two levels are kept for titles.
  blocks.insert(blocks.end(), {ParagraphBlock{{plain(u"Line one\nline two")}}, HeadingBlock{2, u"A Part"}});
  return m;
}

ExportManuscript hostile() {
  return manuscript({{u"D", false, 0, {para(u"Text & <more> \"quoted\"\u0001.")}}}, u"&<\"\u0001 Title", u"A & B");
}

struct Sample {
  const char* name;
  ExportManuscript manuscript;
};

// Built on the first call and then kept, so the exported files and the text expected of them come
// from the same manuscripts. A name serves as the file's stem, so two samples must not share one.
const std::vector<Sample>& samples() {
  static const std::vector<Sample> all{{"novel", lineBreakNovel()}, {"script", screenplay()}, {"hostile", hostile()}};
  return all;
}

// What a reader of the text sees: the title block, then every block.
std::u16string expectedText(const ExportManuscript& m) {
  // The order matters, as the result is compared as one string: word count, title, then the byline
  // if presentAuthor gives an author.
  std::vector<std::u16string> lines{approximateWordCount(m), m.title};
  if (const std::u16string* author = m.presentAuthor()) lines.push_back(u"by " + *author);
  for (const ExportDocument& d : m.documents) {
    for (const ExportBlock& block : d.blocks) {
      if (std::holds_alternative<SceneBreakBlock>(block)) {
        lines.push_back(m.sceneSeparator);
      } else if (const auto* s = std::get_if<ScriptBlock>(&block); s && s->kind == K::parenthetical) {
        // The export puts the parentheses around a parenthetical, so the expected text has to add
        // them too.
        lines.push_back(wrapParens(s->text));
      } else {
        lines.push_back(plainText(block));
      }
    }
  }
  return join(lines, u"\n");
}

// Both sides of the comparison pass through here, so blank lines and line ends that the converter
// chooses do not count, but lost, added or reordered words do. For example "a\n\n b " becomes "a
// b". Characters that XML cannot hold are dropped first, because the manuscript still has them and
// the file does not.
std::u16string normalisedSpace(std::u16string_view text) {
  static const platform::Regex space(u"\\s+");
  return trim(space.replaceAll(stripInvalidXml(text), u" "));
}

class DocxTools : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the samples are exported a single time and
  // the tests share the files.
  static void SetUpTestSuite() {
    folder_ = new platform::testing::TempFolder();
    for (const Sample& s : samples())
      writeFile(file(std::string(s.name) + ".docx"), exportDocx(s.manuscript, kDocxNow));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // Dereferences folder_, so it may be called only between SetUpTestSuite and TearDownTestSuite.
  static std::string file(const std::string& name) { return *folder_ / name; }

  static inline platform::testing::TempFolder* folder_ = nullptr;
};

// LibreOffice starts here alone: each start costs over a second, and the
// other checks have no need of it.
TEST_F(DocxTools, LibreOfficeReadsTheManuscriptText) {
  // A profile inside the temporary folder keeps this run apart from the user's settings and from a
  // LibreOffice that is already open, which could otherwise take over the call.
  std::string command = "soffice -env:UserInstallation=file://" + file("profile") +
                        " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir '" + folder_->path().string() +
                        "'";
  // All samples go into one command, so LibreOffice starts once. It names each result after its
  // input: novel.docx gives novel.txt.
  for (const Sample& s : samples()) command += " '" + file(std::string(s.name) + ".docx") + "'";
  int status = 0;
  const std::string output = run(command, &status);
  ASSERT_EQ(status, 0) << output;
  for (const Sample& s : samples()) {
    const std::u16string text = toUtf16(readFile(file(std::string(s.name) + ".txt")));
    EXPECT_EQ(normalisedSpace(text), normalisedSpace(expectedText(s.manuscript))) << s.name;
  }
}

TEST_F(DocxTools, PandocReadsHeadingsEmphasisAndLineBreaks) {
  int status = 0;
  const std::string json = run("pandoc -f docx -t json '" + file("novel.docx") + "'", &status);
  ASSERT_EQ(status, 0) << json;
  // Holds "H" with the level, or "P", and the runs. Blocks of other types are passed over.
  std::vector<std::pair<std::string, std::vector<ExportRun>>> read;
  const nlohmann::json document = nlohmann::json::parse(json);
  for (const nlohmann::json& block : document["blocks"]) {
    // Pandoc writes a header's content as level, attributes and inlines, hence the indexes 0 and
    // 2. A paragraph's content is the list of inlines itself.
    if (block["t"] == "Header")
      read.emplace_back("H" + std::to_string(block["c"][0].get<int>()), pandocRuns(block["c"][2]));
    if (block["t"] == "Para") read.emplace_back("P", pandocRuns(block["c"]));
  }
  const std::vector<std::pair<std::string, std::vector<ExportRun>>> expected{
      {"P", {plain(u"about 100 words")}},
      {"P", {plain(u"The Road")}},
      {"P", {plain(u"by Lee")}},
      {"H1", {plain(u"Chapter One")}},
      {"P", {plain(u"It was "), italic(u"late"), plain(u".")}},
      {"P", {plain(u"\u2042")}},
      {"P", {bold(u"Morning"), plain(u" came.")}},
      {"H1", {plain(u"Chapter Two")}},
      {"P", {plain(u"The end.")}},
      {"P", {plain(u"Line one\nline two")}},
      // A heading of the chapter's text, below its title.
      {"H4", {plain(u"A Part")}},
  };
  // The word count is rounded: the novel has far fewer than 100 words.
  ASSERT_EQ(read.size(), expected.size()) << json;
  // Starts at 1: the entry for the word count keeps the positions of both lists in step but is not
  // compared. The size check above has to stop the test on a mismatch, or expected[i] could run
  // past the end.
  for (std::size_t i = 1; i < read.size(); ++i) EXPECT_EQ(read[i], expected[i]) << i;
}

TEST_F(DocxTools, EveryPartIsWellFormed) {
  for (const Sample& s : samples()) {
    const std::string docx = readFile(file(std::string(s.name) + ".docx"));
    ZipReader zip(docx);
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml",
                             "word/styles.xml", "word/header1.xml", "docProps/core.xml"}) {
      const std::string path = file("part.xml");
      // A missing part is written as an empty file, which xmllint rejects as not well formed, so
      // this check covers missing parts too. The same path is overwritten for the next part.
      writeFile(path, zip.read(name).value_or(""));
      int status = 0;
      const std::string output = run("xmllint --noout '" + path + "'", &status);
      EXPECT_EQ(status, 0) << s.name << " " << name << ": " << output;
    }
  }
}

}  // namespace
}  // namespace tavro::exporting
