/*
 * Checks that manuscripts become plain text with the expected spacing, and that plain text is
 * divided into documents, paragraphs and scene breaks. Export tests compare the whole output, so
 * blank lines count as much as words. Import tests take a source text and a fallback title, used
 * for text that no heading opens. The last test feeds the export of the sample novel to the
 * importer, which ties the two formats together: a change to the spacing on one side can break the
 * other.
 */
#include "tavro_export/plain_text.hpp"

#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;

TEST(ExportPlainText, HeaderParagraphsChaptersAndSceneBreaks) {
  // Emphasis leaves no mark in the text. One blank line parts blocks, and two stand before each
  // chapter.
  EXPECT_EQ(exportPlainText(novel()),
            u"The Road\nby Lee\n\n\nChapter One\n\nIt was late.\n\n\u2042\n\nMorning came.\n\n\n"
            u"Chapter Two\n\nThe end.\n");
  // A missing author leaves out the "by" line, as an empty one does below, and a line break inside
  // a paragraph becomes a space.
  ExportManuscript noAuthor = manuscript({{u"D", false, 0, {para(u"a\nb")}}}, u"T", std::nullopt);
  EXPECT_EQ(exportPlainText(noAuthor), u"T\n\n\na b\n");
  EXPECT_EQ(exportPlainText(manuscript({}, u"T", u"")), u"T\n\n\n");
}

TEST(ExportPlainText, NeverMoreThanTwoBlankLines) {
  // The two empty paragraphs and the start of a new document would each add space; together they
  // still give two blank lines.
  const ExportManuscript m =
      manuscript({{u"A", true, 0, {para(u"a"), para(u""), para(u"")}}, {u"B", true, 0, {para(u"b")}}});
  EXPECT_EQ(exportPlainText(m), u"The Road\nby Lee\n\n\na\n\n\nb\n");
}

TEST(ExportPlainText, SpeechIsOneParagraph) {
  // The name, the direction in its added brackets and the speech follow each other without blank
  // lines, and headings and names come out in capitals.
  EXPECT_EQ(exportPlainText(screenplay()),
            u"The Road\nby Lee\n\n\nACT ONE\n\nINT. KITCHEN - NIGHT\n\nRain on the window.\n\n"
            u"ANNA\n(quietly)\nIs anyone there?\n\nCUT TO:\n\nEXT. YARD - DAY\n\nCLOSE ON THE DOOR\n\nTOM\nOnly me.\n");
}

TEST(ImportPlainText, EmptyAndLineByLine) {
  EXPECT_TRUE(importPlainText(u" \n\t\n", u"f").empty());
  // No blank line parts the text here, so each line is a paragraph of its own. Where blank lines
  // do part it, neighbouring lines are joined, as "The Road by Lee" shows in the last test.
  EXPECT_EQ(importPlainText(u"one\r\ntwo\n\n", u"f"),
            (std::vector<ImportedDocument>{{u"f", {para(u"one"), para(u"two")}, 1}}));
}

TEST(ImportPlainText, ChapterHeadingsOpenDocumentsWithLevels) {
  // Eleven characters and 70 more make 81, too long for a heading although it begins like one.
  const std::u16string longLine = u"Chapter 3: " + std::u16string(70, u'x');
  const std::u16string source =
      u"Before it all.\n\nPrologue\n\nPart One\n\nChapter 1\nIt began.\n\n* * *\n\n"
      u"More.\n\n\u2042\n\nChapter 3 begins here\n\n" +
      longLine + u"\n\nCHAPTER TWENTY-ONE\n\nChapter 3: The Road\n\nPart II\n\nBook 3\n\nEpilogue";
  const std::vector<ImportedDocument> docs = importPlainText(source, u"f");
  std::vector<std::pair<std::u16string, int>> titles;
  for (const ImportedDocument& d : docs) titles.emplace_back(d.title, d.level);
  // Text before the first heading goes to a document titled "f". A chapter is at level 1 until a
  // part or book has opened and at level 2 after it, which is why the prologue and the epilogue
  // differ.
  const std::vector<std::pair<std::u16string, int>> expected{{u"f", 1},
                                                             {u"Prologue", 1},
                                                             {u"Part One", 1},
                                                             {u"Chapter 1", 2},
                                                             {u"CHAPTER TWENTY-ONE", 2},
                                                             {u"Chapter 3: The Road", 2},
                                                             {u"Part II", 1},
                                                             {u"Book 3", 1},
                                                             {u"Epilogue", 2}};
  EXPECT_EQ(titles, expected);
  // "Chapter 3 begins here" stays text because words follow the number with no colon between, and
  // both ways of writing a scene break give the same block.
  EXPECT_EQ(docs[3].blocks, (std::vector<ExportBlock>{para(u"It began."), kSceneBreak, para(u"More."), kSceneBreak,
                                                      para(u"Chapter 3 begins here"), para(longLine)}));
  EXPECT_EQ(docs[0].blocks, std::vector<ExportBlock>{para(u"Before it all.")});
}

// Each word that opens a heading does, whatever its case; a line that
// starts with none stays text, however like a heading it reads.
TEST(ImportPlainText, EachHeadingWordOpensADocument) {
  const std::u16string headings[] = {u"chapter 2", u"PART IV",       u"book one",  u"Prologue",     u"EPILOGUE",
                                     u"preface",   u"Foreword: Why", u"afterword", u"INTRODUCTION", u"Chapter 1."};
  for (const std::u16string& heading : headings) {
    const std::vector<ImportedDocument> docs = importPlainText(u"Before.\n\n" + heading + u"\n\nAfter.", u"f");
    // Stops the test when the heading opened nothing, since docs[1] would not exist.
    ASSERT_EQ(docs.size(), 2u) << platform::toUtf8(heading);
    EXPECT_EQ(docs[1].title, heading);
    EXPECT_EQ(docs[1].blocks, std::vector<ExportBlock>{para(u"After.")});
  }
  // A plural, a word or number in front, and a line of blanks all fail to open a document, so the
  // text stays in one.
  for (const std::u16string text : {u"Chapters 2", u"The Chapter 2", u" ", u"2 Chapter", u"Dear Part 1"}) {
    EXPECT_EQ(importPlainText(u"Before.\n\n" + text + u"\n\nAfter.", u"f").size(), 1u) << platform::toUtf8(text);
  }
}

TEST(ImportPlainText, LeadingSceneBreaksAreNotAdded) {
  // The break at the end is dropped as well: a break is kept only with text on both sides.
  EXPECT_EQ(importPlainText(u"***\n\na\n\n***", u"f"), (std::vector<ImportedDocument>{{u"f", {para(u"a")}, 1}}));
}

TEST(PlainText, ExportThenImportKeepsTitlesAndParagraphs) {
  const std::vector<ImportedDocument> docs = importPlainText(exportPlainText(novel()), u"f");
  ASSERT_EQ(docs.size(), 3u);
  // The importer cannot tell the title lines from text, so they come back as one joined paragraph
  // in a document of their own.
  EXPECT_EQ(docs[0].blocks, (std::vector<ExportBlock>{para(u"The Road by Lee")}));
  EXPECT_EQ(docs[1],
            (ImportedDocument{u"Chapter One", {para(u"It was late."), kSceneBreak, para(u"Morning came.")}, 1, true}));
  EXPECT_EQ(docs[2], (ImportedDocument{u"Chapter Two", {para(u"The end.")}, 1, true}));
}

}  // namespace
}  // namespace tavro::exporting
