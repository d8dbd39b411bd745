// What the Scrivener import's report sheet says, line by line.
#include "tavro/ui/library/scrivener_report_lines.hpp"

#include <gtest/gtest.h>

namespace tavro::ui::library {
namespace {

// The key is given without its prefix. The pointer leads into the vector passed in, so it is good
// only while that vector lives unchanged, and it is null when no line has the key.
const ScrivReportLine* lineOf(const std::vector<ScrivReportLine>& lines, const std::string& key) {
  for (const ScrivReportLine& line : lines) {
    if (line.key == "scriv.report." + key) return &line;
  }
  return nullptr;
}

// The prefix is cut off by length alone, so each key is expected to begin with it.
std::vector<std::string> keysOf(const std::vector<ScrivReportLine>& lines) {
  std::vector<std::string> keys;
  for (const ScrivReportLine& line : lines) keys.push_back(line.key.substr(std::string("scriv.report.").size()));
  return keys;
}

TEST(ScrivenerReportLines, APlainImportShowsItsCountsOnly) {
  scriv::ScrivImportReport report;
  report.documents = 1;
  report.folders = 2;
  // With equal counts the line leaves out the total in brackets. One document and one word also
  // check the singular forms, and the counts left at zero must give no line.
  report.draftWords = report.words = 1;
  const auto lines = scrivenerReportLines(report);
  EXPECT_EQ(keysOf(lines), (std::vector<std::string>{"documents", "words"}));
  EXPECT_EQ(lines[0].text, "1 document and 2 folders, in Contents as in Scrivener");
  EXPECT_EQ(lines[1].text, "1 word in the Draft");
}

// Counts are grouped in threes, as every count the program shows.
TEST(ScrivenerReportLines, ALargeImportsCountsAreGroupedInThrees) {
  scriv::ScrivImportReport report;
  report.documents = 2100;
  report.folders = 1000;
  report.draftWords = 42000;
  report.words = 1234567;
  const auto lines = scrivenerReportLines(report);
  EXPECT_EQ(lineOf(lines, "documents")->text, "2,100 documents and 1,000 folders, in Contents as in Scrivener");
  EXPECT_EQ(lineOf(lines, "words")->text, "42,000 words in the Draft (1,234,567 in all)");
  // The argument is the length of the whole list: the notes already shown are taken off, which
  // leaves 1,500, and that number is grouped as well.
  EXPECT_EQ(moreNotes(kShownNotes + 1500), "…and 1,500 more");
}

TEST(ScrivenerReportLines, EveryLineAppearsUnderItsConditionInOrder) {
  scriv::ScrivImportReport report;
  report.documents = 3;
  report.folders = 1;
  report.draftWords = 120;
  // More words than in the Draft, so the words line must add "(150 in all)".
  report.words = 150;
  report.notesCarried = 1;
  report.characters = 2;
  report.planNotes = 1;
  report.documentNotes = 1;
  // One note serves every list, as the lines depend on how many notes a list holds. The research
  // files get it twice, to bring out the plural.
  const scriv::ImportNote note{"Chapter", "a reason", "Files/Data/A/content.rtf"};
  report.images = {note};
  report.researchFiles = {note, note};
  report.moved = {note};
  report.placeholders = {note};
  report.skipped = {note};
  report.oddParagraphs = {note};
  report.unreadable = {note};
  report.objectsLeftOut = 2;
  report.snapshotsNotImported = 1;
  report.preflightWarnings = {"Close Scrivener first."};
  const auto lines = scrivenerReportLines(report);
  // The whole list is compared, so a line that is missing, extra or out of order fails here,
  // before the texts are looked at.
  EXPECT_EQ(keysOf(lines), (std::vector<std::string>{"documents", "words", "notes", "plan", "docNotes", "images",
                                                     "files", "moved", "placeholders", "skipped", "odd", "unreadable",
                                                     "objects", "snapshots", "warnings"}));
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case& c : {
           Case{"words", "120 words in the Draft (150 in all)"},
           Case{"notes", "1 note, comment or footnote moved to the documents’ notes, under “Notes from Scrivener”"},
           Case{"plan", "In Plan: 2 characters, 1 note, from Scrivener’s Characters, Places and Notes folders"},
           Case{"docNotes", "1 document’s notes kept"},
           Case{"files", "2 PDFs, pictures and other files stayed in Scrivener; a note in its place says where"},
           Case{"objects", "2 embedded objects left out"},
           Case{"snapshots", "Scrivener snapshots of 1 document weren’t imported; they’re still in Scrivener"},
           Case{"warnings", "1 warning before importing"},
       }) {
    // A missing line ends the test here with its key in the message, before the pointer is used.
    const ScrivReportLine* line = lineOf(lines, c.key);
    ASSERT_NE(line, nullptr) << c.key;
    EXPECT_EQ(line->text, c.text) << c.key;
  }
  // A warning is plain text in the report; the line turns it into a note titled "Warning" with the
  // text as its reason. It has no path, so its detail is the reason alone, without the dot that
  // joins the two parts for other notes.
  const ScrivReportLine* warnings = lineOf(lines, "warnings");
  ASSERT_EQ(warnings->notes.size(), 1u);
  EXPECT_EQ(warnings->notes[0].title, "Warning");
  EXPECT_EQ(warnings->notes[0].reason, "Close Scrivener first.");
  EXPECT_EQ(noteDetail(note), "a reason · Files/Data/A/content.rtf");
  EXPECT_EQ(noteDetail(warnings->notes[0]), "Close Scrivener first.");
}

// The numbers lie around the limit of 200: 250 leaves 50 and 201 leaves 1, while exactly 200 fits
// and gives no closing line at all, not "0 more".
TEST(ScrivenerReportLines, LongListsShowTheFirstTwoHundredNotes) {
  EXPECT_EQ(moreNotes(250), "…and 50 more");
  EXPECT_EQ(moreNotes(201), "…and 1 more");
  EXPECT_EQ(moreNotes(200), std::nullopt);
  EXPECT_EQ(moreNotes(150), std::nullopt);
}

}  // namespace
}  // namespace tavro::ui::library
