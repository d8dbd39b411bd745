/*
 * Exports small manuscripts with a fixed time, takes single parts out of the resulting zip in
 * memory and looks for exact pieces of XML in them; no outside program is run. Most tests go from
 * a manuscript through exportDocx and docxPart to a substring check, and documentXml shortens that
 * path for the main text. The expected strings are literal, so the order of elements and
 * attributes and the way text is split into runs are under test as well. A change in how the
 * writer lays out its XML therefore needs changes here even if a word processor would show the
 * same page.
 */
#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"
#include "tavro_export/docx.hpp"
#include "zip_reader.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using namespace std::chrono;
using K = ScriptElementKind;

// Month, day, hour, minute and second all have one digit, so the expected "2026-03-05T09:07:03Z"
// also shows that they are padded with zeros.
const system_clock::time_point kNow = sys_days{year{2026} / 3 / 5} + hours{9} + minutes{7} + seconds{3};

// Uses EXPECT because a fatal ASSERT needs a function returning void. A missing part is recorded
// as a failure and read as empty text; without that record, the checks that something is absent
// would pass on a part that does not exist.
std::string docxPart(const std::string& docx, const std::string& name) {
  auto bytes = ZipReader(docx).read(name);
  EXPECT_TRUE(bytes) << name;
  return bytes.value_or("");
}

std::string documentXml(const ExportManuscript& m) { return docxPart(exportDocx(m, kNow), "word/document.xml"); }

// Repeats "w " so that the text has exactly the given number of words, all in one paragraph.
ExportManuscript novelOfWords(int words, std::optional<std::u16string> author) {
  std::u16string text;
  for (int i = 0; i < words; ++i) text += u"w ";
  return manuscript({{u"D", false, 0, {para(text)}}}, u"The Road", std::move(author));
}

TEST(ExportDocx, TitleBlockAndHeader) {
  // 1249 lies just below the middle between 1,200 and 1,300, so the expected "about 1,200 words"
  // would catch a count that is rounded up.
  const std::string docx = exportDocx(novelOfWords(1249, u"Ann Lee"), kNow);
  const std::string document = docxPart(docx, "word/document.xml");
  // One unbroken string covers the word count, title and byline and the start of the next
  // paragraph. That proves their order, that nothing stands between them, and that the page break
  // belongs to the first paragraph of the text.
  EXPECT_TRUE(
      contains(document,
               "<w:body><w:p><w:pPr><w:pStyle w:val=\"TavroWordCount\"/></w:pPr><w:r><w:t xml:space=\"preserve\">"
               "about 1,200 words</w:t></w:r></w:p><w:p><w:pPr><w:pStyle w:val=\"TavroTitle\"/></w:pPr><w:r>"
               "<w:t xml:space=\"preserve\">The Road</w:t></w:r></w:p><w:p><w:pPr><w:pStyle w:val=\"TavroByline\"/>"
               "</w:pPr><w:r><w:t xml:space=\"preserve\">by Ann Lee</w:t></w:r></w:p><w:p><w:pPr><w:pageBreakBefore/>"))
      << document;
  // titlePg gives the first page a header of its own, so the running header does not appear above
  // the title block.
  EXPECT_TRUE(contains(document, "<w:titlePg/></w:sectPr></w:body></w:document>"));
  // The header takes "Lee" from "Ann Lee" and puts the title in capitals. The 1 inside the PAGE
  // field is its stored result, which a word processor replaces with the real page number.
  EXPECT_TRUE(contains(docxPart(docx, "word/header1.xml"),
                       "<w:r><w:t xml:space=\"preserve\">Lee / THE ROAD / </w:t></w:r><w:fldSimple w:instr=\" PAGE \">"
                       "<w:r><w:t xml:space=\"preserve\">1</w:t></w:r></w:fldSimple>"));
  EXPECT_TRUE(contains(docxPart(docx, "docProps/core.xml"),
                       "<dc:title>The Road</dc:title><dc:creator>Ann Lee</dc:creator><dc:language>en</dc:language>"
                       "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2026-03-05T09:07:03Z</dcterms:created>"));
}

// An absent author and a blank one differ. Without an author the byline and dc:creator are left
// out; a blank one counts as present and is written as it is. In both cases the header starts with
// the title, as there is no name to put before it.
TEST(ExportDocx, AuthorAbsentOrBlank) {
  const std::string none = exportDocx(novelOfWords(1, std::nullopt), kNow);
  EXPECT_FALSE(contains(docxPart(none, "word/document.xml"), "TavroByline"));
  EXPECT_TRUE(contains(docxPart(none, "word/header1.xml"), ">THE ROAD / <"));
  EXPECT_FALSE(contains(docxPart(none, "docProps/core.xml"), "dc:creator"));
  const std::string blank = exportDocx(novelOfWords(1, u"  "), kNow);
  // Three spaces follow "by": the one that belongs to the byline and the two of the author's name.
  EXPECT_TRUE(contains(docxPart(blank, "word/document.xml"), ">by   </w:t>"));
  EXPECT_TRUE(contains(docxPart(blank, "word/header1.xml"), ">THE ROAD / <"));
  EXPECT_TRUE(contains(docxPart(blank, "docProps/core.xml"), "<dc:creator>  </dc:creator>"));
}

int pageBreaks(const std::string& text) {
  int count = 0;
  // The search resumes one character after the start of a match, so no match is counted twice. The
  // assignment sits in the condition, so the loop ends at npos before the increment is reached.
  for (std::size_t at = 0; (at = text.find("<w:pageBreakBefore/>", at)) != std::string::npos; ++at) ++count;
  return count;
}

TEST(ExportDocx, PageBreaksBeforeTheTextAndNewChaptersWhenAsked) {
  ExportManuscript m = novel();
  // This document does not start a chapter, so it must add no page break even when chapters go on
  // new pages. With it the counts stay 1, the break before the text, and 2, that one and the one
  // at Chapter Two.
  m.documents.push_back({u"Three", false, 0, {para(u"No flag.")}});
  m.chaptersOnNewPage = false;
  EXPECT_EQ(pageBreaks(documentXml(m)), 1);
  m.chaptersOnNewPage = true;
  EXPECT_EQ(pageBreaks(documentXml(m)), 2);
  // The style comes before the page break because the schema fixes the order of the children of
  // w:pPr.
  EXPECT_TRUE(contains(documentXml(m),
                       "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:pageBreakBefore/></w:pPr><w:r><w:t "
                       "xml:space=\"preserve\">Chapter Two"));
}

TEST(ExportDocx, RunsTabsBreaksAndMergedFlags) {
  // One document holds several cases at once: a tab and a newline in a run, equal neighbours, a
  // heading that is too deep, a scene break and a heading with emphasis.
  const std::string document = documentXml(manuscript(
      {{u"D",
        false,
        0,
        {ParagraphBlock{{plain(u"one\ttwo\nthree")}}, ParagraphBlock{{italic(u"a"), italic(u"b"), bold(u"&<>\"'")}},
         HeadingBlock{8, u"Deep"}, kSceneBreak, headingBlock(2, {italic(u"Sea"), plain(u" change")})}}}));
  // Tab and newline become elements between the pieces of text, and all of them stay in one run:
  // "one", tab, "two", break, "three".
  EXPECT_TRUE(contains(document,
                       "<w:r><w:t xml:space=\"preserve\">one</w:t><w:tab/><w:t xml:space=\"preserve\">two</w:t><w:br/>"
                       "<w:t xml:space=\"preserve\">three</w:t></w:r>"));
  // The two italic runs "a" and "b" are written as one run "ab". The double quote is escaped
  // although it stands in element text, and the apostrophe is left alone.
  EXPECT_TRUE(contains(document,
                       "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">ab</w:t></w:r><w:r><w:rPr>"
                       "<w:b/></w:rPr><w:t xml:space=\"preserve\">&amp;&lt;&gt;&quot;'</w:t></w:r></w:p>"));
  // A heading in the text is written two levels deeper than its own number, up to Heading6: level
  // 2 below gives Heading4, and level 8 stops at 6.
  EXPECT_TRUE(contains(document, "<w:pStyle w:val=\"Heading6\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Deep"));
  EXPECT_TRUE(
      contains(document, "<w:pStyle w:val=\"TavroSceneBreak\"/></w:pPr><w:r><w:t xml:space=\"preserve\">\u2042"));
  // A heading keeps its emphasis; one of the text's own stands below the
  // titles' levels.
  EXPECT_TRUE(contains(document,
                       "<w:pStyle w:val=\"Heading4\"/></w:pPr><w:r><w:rPr><w:i/></w:rPr><w:t "
                       "xml:space=\"preserve\">Sea</w:t></w:r><w:r><w:t xml:space=\"preserve\"> change<"));
}

TEST(ExportDocx, ScriptStylesMarginsAndFonts) {
  const std::string script = exportDocx(screenplay(), kNow);
  const std::string styles = docxPart(script, "word/styles.xml");
  for (const char* id : {"TavroSceneHeading", "TavroAction", "TavroCharacter", "TavroDialogue", "TavroParenthetical",
                         "TavroTransition", "TavroShot", "TavroActHeading"}) {
    EXPECT_TRUE(contains(styles, std::string("w:styleId=\"") + id + "\"")) << id;
  }
  // Capitals come from the style and not from the text, which is why the character's name is still
  // written as "Anna" in the document.
  EXPECT_TRUE(contains(styles, "<w:rPr><w:b/><w:caps/></w:rPr>"));
  EXPECT_TRUE(contains(styles, "w:ascii=\"Courier New\""));
  const std::string document = docxPart(script, "word/document.xml");
  // Margins are in twentieths of a point, 1440 to the inch: a script has a left margin of 1.5
  // inches and prose, further down, one of 1 inch.
  EXPECT_TRUE(contains(document, "w:left=\"2160\""));
  EXPECT_TRUE(contains(document, "TavroParenthetical\"/></w:pPr><w:r><w:t xml:space=\"preserve\">(quietly)<"));
  EXPECT_TRUE(contains(document, "TavroCharacter\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Anna<"));
  const std::string prose = exportDocx(novel(), kNow);
  // Script styles are left out of a manuscript of prose, so its style list has none that its text
  // does not use.
  EXPECT_FALSE(contains(docxPart(prose, "word/styles.xml"), "TavroAction"));
  EXPECT_TRUE(contains(docxPart(prose, "word/styles.xml"), "w:ascii=\"Times New Roman\""));
  EXPECT_TRUE(contains(docxPart(prose, "word/document.xml"), "w:left=\"1440\""));
}

TEST(ExportDocx, HostileTitleIsEscapedEverywhereAndControlCharactersDropped) {
  const std::string docx = exportDocx(manuscript({{u"D", false, 0, {para(u"x\u0001y")}}}, u"A&B<C\u0001", u"Z"), kNow);
  EXPECT_TRUE(contains(docxPart(docx, "word/document.xml"), ">A&amp;B&lt;C</w:t>"));
  EXPECT_TRUE(contains(docxPart(docx, "word/document.xml"), ">xy</w:t>"));
  // The title must be put in capitals before it is escaped: the other way round, "&amp;" would
  // become "&AMP;", which XML does not know.
  EXPECT_TRUE(contains(docxPart(docx, "word/header1.xml"), ">Z / A&amp;B&lt;C / </w:t>"));
  EXPECT_TRUE(contains(docxPart(docx, "docProps/core.xml"), "<dc:title>A&amp;B&lt;C</dc:title>"));
}

// Two full exports with the same time are compared, so a clock reading, a random id or an unstable
// order in the zip would show up here.
TEST(ExportDocx, SameInputGivesTheSameBytes) { EXPECT_EQ(exportDocx(novel(), kNow), exportDocx(novel(), kNow)); }

}  // namespace
}  // namespace tavro::exporting
