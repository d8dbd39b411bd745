// Our EPUB checked by epubcheck and read by pandoc.
#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"
#include "tavro_export/epub.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/testing/temp_folder.hpp"
#include "tool_support.hpp"

#include <tavro_testing/epubcheck.hpp>

namespace tavro::exporting {
namespace {

using namespace testing;
using platform::toUtf16;

// Fixed, so the exported books do not depend on the clock.
const auto kEpubNow = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2};

// The name becomes the file's stem and is used again to find its report, so it has to be unique.
struct Book {
  const char* name;
  ExportManuscript manuscript;
};

std::vector<Book> books() {
  ExportManuscript newPages = novel();
  newPages.chaptersOnNewPage = true;
  ExportManuscript onePage = novel();
  // No document starts a chapter here, which contrasts with the book above that puts its chapters
  // on new pages.
  for (ExportDocument& d : onePage.documents) d.startsChapter = false;
  // Markup characters, quotes and U+0001 stand in the book's title, a document's title or the
  // text, so each of these places has to escape or drop them for the file to stay valid XML.
  ExportManuscript hostile = manuscript({{u"A & <b> \"c\"\u0001", false, 0, {para(u"Text & <more>\u0001.")}}},
                                        u"Salt & Iron <1> \"\u0001", u"A & B");
  // The first document is at level 1 before any at level 0, so the nesting has to start without a
  // parent.
  ExportManuscript deepFirst =
      manuscript({{u"Scene", false, 1, {para(u"First.")}}, {u"Top", true, 0, {para(u"Next.")}}});
  return {{"empty", manuscript({})}, {"new-pages", newPages}, {"one-page", onePage},
          {"script", screenplay()},  {"hostile", hostile},    {"deep-first", deepFirst}};
}

// Every book in one epubcheck run: each start of Java and epubcheck costs
// seconds.
TEST(EpubTools, EpubcheckFindsNoErrorOrWarning) {
  platform::testing::TempFolder temp;
  const std::vector<Book> all = books();
  std::string command = test_rules::epubcheckEachCommand(TAVRO_EPUBCHECK_EACH);
  for (const Book& book : all) {
    const std::string path = temp / (std::string(book.name) + ".epub");
    writeFile(path, exportEpub(book.manuscript, kEpubNow));
    command += " '" + path + "'";
  }
  int status = 0;
  const std::string output = run(command, &status);
  ASSERT_EQ(status, 0) << output;
  const auto reports = test_rules::epubcheckEachReports(output);
  for (const Book& book : all) {
    // The reports are looked up by path, so this must build the same string that went into the
    // command above.
    const auto found = reports.find(temp / (std::string(book.name) + ".epub"));
    ASSERT_NE(found, reports.end()) << book.name << " was not checked\n" << output;
    const test_rules::EpubcheckReport& report = found->second;
    EXPECT_EQ(report.status, 0) << book.name << "\n" << report.text;
    // Looks at the text as well, since a status of 0 can go together with warnings.
    EXPECT_NE(report.text.find("No errors or warnings detected"), std::string::npos) << book.name << "\n"
                                                                                     << report.text;
  }
}

TEST(EpubTools, PandocReadsTheText) {
  platform::testing::TempFolder temp;
  const ExportManuscript m = novel();
  const std::string path = temp / "book.epub";
  writeFile(path, exportEpub(m, kEpubNow));
  int status = 0;
  // Without wrap=none pandoc would break long lines, and a block could then not be found as one
  // piece.
  const std::u16string text = toUtf16(run("pandoc -f epub -t plain --wrap=none '" + path + "'", &status));
  ASSERT_EQ(status, 0);
  std::size_t at = 0;
  for (const ExportDocument& d : m.documents) {
    for (const ExportBlock& block : d.blocks) {
      const std::u16string expected =
          std::holds_alternative<SceneBreakBlock>(block) ? m.sceneSeparator : plainText(block);
      // Searches from the end of the last match, so the blocks must appear in order and a repeated
      // text must be there again. After a miss the position stays, and the blocks that follow are
      // still checked.
      const std::size_t found = text.find(expected, at);
      EXPECT_NE(found, std::u16string::npos) << platform::toUtf8(expected) << "\n" << platform::toUtf8(text);
      if (found != std::u16string::npos) at = found + expected.size();
    }
  }
}

}  // namespace
}  // namespace tavro::exporting
