/*
 * Exports manuscripts to EPUB in memory and checks the resulting archive, first by raw byte
 * offsets for the leading entry and then by the text of single parts. The sample builders supply
 * manuscripts, and epubPart unpacks one part for substring checks. Most tests pass a fixed time
 * and a fixed byte source, so identifiers and timestamps can be compared literally; the last test
 * leaves the byte source at its default to see what varies. The expected strings are exact markup,
 * so a change of attribute order or whitespace in the exporter shows up here.
 */
#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"
#include "tavro_export/epub.hpp"
#include "zip_reader.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using K = ScriptElementKind;

// Nine hours past midnight on the system clock, which counts in UTC, so the package must print
// T09:00:00Z whatever the local time zone is.
const std::chrono::system_clock::time_point kModified =
    std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours{9};

// With each bit set, the bits that the UUID format fixes stand out: the version digit turns f into
// 4 and the variant bits turn f into b, giving ffffffff-ffff-4fff-bfff-ffffffffffff.
void fixedRandom(std::uint8_t* buffer, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) buffer[i] = 0xFF;
}

// A missing part records a failure naming it and yields an empty string, so the test carries on
// and its later checks still report.
std::string epubPart(const std::string& epub, const std::string& name) {
  auto bytes = ZipReader(epub).read(name);
  EXPECT_TRUE(bytes) << name;
  return bytes.value_or("");
}

TEST(ExportEpub, MimetypeComesFirstStoredWithoutExtraField) {
  const std::string epub = exportEpub(novel(), kModified, fixedRandom);
  // The first local header: signature, version, flags, method 0 (stored),
  // then at offset 26 the name length 8 and the extra field length 0.
  ASSERT_GT(epub.size(), 38u);
  EXPECT_EQ(epub.substr(0, 4), std::string("PK\x03\x04", 4));
  // Bytes 8 and 9 are the compression method in little-endian order, so both must be zero.
  EXPECT_EQ(epub[8], 0);
  EXPECT_EQ(epub[9], 0);
  EXPECT_EQ(epub[26], 8);
  EXPECT_EQ(epub[28], 0);
  EXPECT_EQ(epub[29], 0);
  // The fixed header takes 30 bytes, then come 8 bytes of name and 20 of content. They touch only
  // when the extra field is empty and the content is stored uncompressed.
  EXPECT_EQ(epub.substr(30, 28), "mimetypeapplication/epub+zip");
}

TEST(ExportEpub, OneChapterWhenNoDocumentStartsOne) {
  ExportManuscript m = novel();
  // With the flag cleared on both documents they share chapter-001, and their links differ only in
  // the fragment after "#".
  for (ExportDocument& d : m.documents) d.startsChapter = false;
  const std::string epub = exportEpub(m, kModified, fixedRandom);
  EXPECT_FALSE(ZipReader(epub).contains("OEBPS/chapter-002.xhtml"));
  const std::string nav = epubPart(epub, "OEBPS/nav.xhtml");
  EXPECT_TRUE(contains(nav,
                       "<ol><li><a href=\"chapter-001.xhtml#doc-1\">One</a></li>"
                       "<li><a href=\"chapter-001.xhtml#doc-2\">Two</a></li></ol>"))
      << nav;
  const std::string opf = epubPart(epub, "OEBPS/content.opf");
  EXPECT_TRUE(
      contains(opf, "<dc:identifier id=\"bookid\">urn:uuid:ffffffff-ffff-4fff-bfff-ffffffffffff</dc:identifier>"));
  EXPECT_TRUE(contains(opf, "<meta property=\"dcterms:modified\">2026-03-05T09:00:00Z</meta>"));
}

TEST(ExportEpub, EmptyManuscript) {
  const std::string epub = exportEpub(manuscript({}), kModified, fixedRandom);
  const std::string opf = epubPart(epub, "OEBPS/content.opf");
  // The title page is the last manifest item and the whole spine, so no chapter file is listed.
  EXPECT_TRUE(contains(opf,
                       "<item id=\"title\" href=\"title.xhtml\" media-type=\"application/xhtml+xml\"/></manifest>"
                       "<spine><itemref idref=\"title\"/></spine>"));
  const std::string nav = epubPart(epub, "OEBPS/nav.xhtml");
  // A navigation list needs at least one entry, so the title page stands in, labelled with the
  // manuscript's title.
  EXPECT_TRUE(contains(nav, "<ol><li><a href=\"title.xhtml\">The Road</a></li></ol>"));
  EXPECT_FALSE(contains(nav, "Start"));
}

TEST(ExportEpub, NestedNavigationUntitledAndChapterTitles) {
  // The first document has depth 1 but no parent before it, so it is listed at the top level. The
  // third, also depth 1, nests under "Top" and shares its chapter file because it doesn't start a
  // chapter.
  ExportManuscript m = manuscript({{u"Deep first", false, 1, {para(u"a")}},
                                   {u"Top", true, 0, {para(u"b")}},
                                   {u"", false, 1, {para(u"c")}},
                                   {u"", true, 0, {para(u"d")}}});
  m.chaptersOnNewPage = true;
  const std::string epub = exportEpub(m, kModified, fixedRandom);
  EXPECT_TRUE(contains(epubPart(epub, "OEBPS/nav.xhtml"),
                       "<ol><li><a href=\"chapter-001.xhtml#doc-1\">Deep first</a></li>"
                       "<li><a href=\"chapter-002.xhtml#doc-2\">Top</a><ol><li><a href=\"chapter-002.xhtml#doc-3\">"
                       "Untitled</a></li></ol></li><li><a href=\"chapter-003.xhtml#doc-4\">Untitled</a></li></ol>"));
  // The document opening chapter 3 has no title, so the page title falls back to the manuscript's,
  // while the navigation says "Untitled".
  EXPECT_TRUE(contains(epubPart(epub, "OEBPS/chapter-003.xhtml"), "<title>The Road</title>"));
  // Only the section that opens the chapter carries the chapter type; the one nested after it is a
  // plain section.
  EXPECT_TRUE(contains(epubPart(epub, "OEBPS/chapter-002.xhtml"),
                       "<section id=\"doc-2\" epub:type=\"chapter\"><p>b</p></section><section id=\"doc-3\"><p>c</p>"));
}

TEST(ExportEpub, EscapesTheTitleEverywhere) {
  // The same text is both document title and manuscript title, so each of the four parts has a
  // reason to contain it.
  const std::string epub = exportEpub(manuscript({{u"Salt & Iron <1>", false, 0, {para(u"x")}}}, u"Salt & Iron <1>"),
                                      kModified, fixedRandom);
  for (const char* name : {"OEBPS/title.xhtml", "OEBPS/nav.xhtml", "OEBPS/content.opf", "OEBPS/chapter-001.xhtml"}) {
    const std::string text = epubPart(epub, name);
    EXPECT_TRUE(contains(text, "Salt &amp; Iron &lt;1&gt;")) << name;
    // The space after the ampersand matters: the escaped form "Salt &amp; Iron" has "a" there and
    // so doesn't match.
    EXPECT_FALSE(contains(text, "Salt & ")) << name;
  }
}

TEST(ExportEpub, BlocksRunsAndScriptClasses) {
  ExportManuscript m = screenplay();
  // Covers three conversions at once: a line feed inside a run becomes a br element, bold italic
  // nests em inside strong, and heading level 9 is held to h6.
  m.documents[0].blocks.insert(m.documents[0].blocks.end(),
                               {ParagraphBlock{{plain(u"a\nb "), italic(u"i"), ExportRun{u"bi", true, true}}},
                                HeadingBlock{9, u"H"}, kSceneBreak});
  const std::string chapter = epubPart(exportEpub(m, kModified, fixedRandom), "OEBPS/chapter-001.xhtml");
  for (const char* cls :
       {"scene-heading", "action", "character", "parenthetical", "dialogue", "transition", "shot", "act-heading"}) {
    EXPECT_TRUE(contains(chapter, std::string("<p class=\"script-") + cls + "\">")) << cls;
  }
  EXPECT_TRUE(contains(chapter, "<p class=\"script-parenthetical\">(quietly)</p>"));
  EXPECT_TRUE(contains(chapter,
                       "<p>a<br/>b <em>i</em><strong><em>bi</em></strong></p><h6>H</h6>"
                       "<p class=\"scene-break\" role=\"separator\">\u2042</p>"));
}

TEST(ExportEpub, TwoExportsDifferOnlyInIdentifierAndTime) {
  // No byte source is passed, so each export draws its own identifier. The second is also one
  // second later, which is the smallest step the modified stamp can show.
  const std::string a = epubPart(exportEpub(novel(), kModified), "OEBPS/content.opf");
  const std::string b = epubPart(exportEpub(novel(), kModified + std::chrono::seconds(1)), "OEBPS/content.opf");
  EXPECT_NE(a, b);
  // Everything before the identifier and everything from the first closing meta tag on must match,
  // which confines the differences to the span between them.
  EXPECT_EQ(a.substr(0, a.find("urn:uuid:")), b.substr(0, b.find("urn:uuid:")));
  EXPECT_EQ(a.substr(a.find("</meta>")), b.substr(b.find("</meta>")));
}

}  // namespace
}  // namespace tavro::exporting
