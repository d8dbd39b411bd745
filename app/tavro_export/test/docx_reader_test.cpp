#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "docx_numbering.hpp"
#include "sample_manuscripts.hpp"
#include "tavro_export/docx.hpp"
#include "tavro_export/zip_writer.hpp"
#include "tavro_platform/text/paragraph_length.hpp"
#include "zip_reader.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using K = ScriptElementKind;

const std::chrono::system_clock::time_point kEpoch{};
const std::string kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const std::string kRelsNs = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";

std::string documentXml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + kW + "><w:body>" + body + "</w:body></w:document>";
}

std::string stylesXml(const std::string& styles) { return "<w:styles " + kW + ">" + styles + "</w:styles>"; }

std::string zipOf(const std::map<std::string, std::string>& parts) {
  ZipWriter zip(kEpoch);
  for (const auto& [name, data] : parts) zip.add(name, data);
  return zip.finish();
}

std::string docxOf(const std::string& body, const std::string& styles = "") {
  std::map<std::string, std::string> parts{{"word/document.xml", documentXml(body)}};
  if (!styles.empty()) parts["word/styles.xml"] = stylesXml(styles);
  return zipOf(parts);
}

std::string p(const std::string& text, const std::string& style = "", const std::string& pPrExtra = "") {
  std::string pPr = style.empty() ? "" : "<w:pStyle w:val=\"" + style + "\"/>";
  pPr += pPrExtra;
  return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") + "<w:r><w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r></w:p>";
}

std::vector<std::pair<std::u16string, int>> titles(const std::vector<ImportedDocument>& docs) {
  std::vector<std::pair<std::u16string, int>> out;
  for (const ImportedDocument& d : docs) out.emplace_back(d.title, d.level);
  return out;
}

TEST(ImportDocx, ReadsWhatTheWriterWrites) {
  ExportManuscript m = novel();
  m.documents.insert(m.documents.begin(), ExportDocument{u"Part", true, 0, {testing::title(1, u"Part One")}});
  m.documents[1].blocks[0] = testing::title(2, u"Chapter One");
  m.documents[2].blocks.push_back(ParagraphBlock{{plain(u"a\tb\nc "), italic(u"d")}});
  m.documents[2].blocks.push_back(kSceneBreak);
  const std::vector<ImportedDocument> docs = importDocx(exportDocx(m, kEpoch), u"file");
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0], (ImportedDocument{u"Part One", {}, 1, true}));
  EXPECT_EQ(docs[1], (ImportedDocument{u"Chapter One",
                                       {ParagraphBlock{{plain(u"It was "), italic(u"late"), plain(u".")}}, kSceneBreak,
                                        ParagraphBlock{{bold(u"Morning"), plain(u" came.")}}},
                                       2,
                                       true}));
  EXPECT_EQ(docs[2],
            (ImportedDocument{
                u"Chapter Two", {para(u"The end."), ParagraphBlock{{plain(u"a\tb\nc "), italic(u"d")}}}, 1, true}));
}

TEST(ImportDocx, ReadsScriptParagraphsByStyle) {
  const std::vector<ImportedDocument> docs = importDocx(exportDocx(screenplay(), kEpoch), u"file");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].title, u"file");
  const std::vector<ExportBlock> expected{
      script(K::actHeading, u"Act One"),         script(K::sceneHeading, u"int. kitchen - night"),
      script(K::action, u"Rain on the window."), script(K::character, u"Anna"),
      script(K::parenthetical, u"quietly"),      script(K::dialogue, u"Is anyone there?"),
      script(K::transition, u"cut to:"),         script(K::sceneHeading, u"EXT. YARD - DAY"),
      script(K::shot, u"CLOSE ON THE DOOR"),     script(K::character, u"TOM"),
      script(K::dialogue, u"Only me.")};
  EXPECT_EQ(docs[0].blocks, expected);
}

TEST(ImportDocx, HeadingLevelsFromStylesChainsAndOutlineLevels) {
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
      "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Custom\"><w:name w:val=\"My Chapter\"/><w:basedOn w:val=\"Heading1\"/>"
      "</w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Deep\"><w:name w:val=\"Deep\"/>"
      "<w:pPr><w:outlineLvl w:val=\"3\"/></w:pPr></w:style>";
  std::string body = p("Before") + p("The Title", "Title") + p("One", "Heading1") + p("Two", "Heading2") +
                     p("Custom", "Custom") + p("Own outline", "", "<w:outlineLvl w:val=\"0\"/>") +
                     p("Body text", "Heading1", "<w:outlineLvl w:val=\"9\"/>") + p("  ", "Heading2") + p(" ", "") +
                     p("Deep", "Deep");
  for (int level = 3; level <= 9; ++level) body += p("H" + std::to_string(level), "Heading" + std::to_string(level));
  const std::vector<ImportedDocument> docs = importDocx(docxOf(body, styles), u"file");
  const std::vector<std::pair<std::u16string, int>> expected{{u"file", 1}, {u"The Title", 1}, {u"One", 1},
                                                             {u"Two", 2},  {u"Custom", 1},    {u"Own outline", 1}};
  EXPECT_EQ(titles(docs), expected);
  EXPECT_EQ(docs[0].blocks, std::vector<ExportBlock>{para(u"Before")});
  const std::vector<ExportBlock> last{para(u"Body text"),     HeadingBlock{2, u"Deep"}, HeadingBlock{1, u"H3"},
                                      HeadingBlock{2, u"H4"}, HeadingBlock{3, u"H5"},   HeadingBlock{3, u"H6"},
                                      HeadingBlock{3, u"H7"}, HeadingBlock{3, u"H8"},   HeadingBlock{3, u"H9"}};
  EXPECT_EQ(docs.back().blocks, last);
}

// Headings numbered from 0: by their outline levels when the styles give
// them, else "Heading 0" counts as the top level.
TEST(ImportDocx, HeadingsThatStartAtLevelZero) {
  const std::string withOutline =
      "<w:style w:type=\"paragraph\" w:styleId=\"H0\"><w:name w:val=\"Heading 0\"/>"
      "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"H1\"><w:name w:val=\"Heading 1\"/>"
      "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>";
  const std::string body = p("Part", "H0") + p("Chapter", "H1") + p("Text.");
  EXPECT_EQ(titles(importDocx(docxOf(body, withOutline), u"f")),
            (std::vector<std::pair<std::u16string, int>>{{u"Part", 1}, {u"Chapter", 2}}));
  const std::string named = "<w:style w:type=\"paragraph\" w:styleId=\"H0\"><w:name w:val=\"Heading 0\"/></w:style>";
  const std::vector<ImportedDocument> docs = importDocx(docxOf(p("Part", "H0") + p("Text."), named), u"f");
  EXPECT_EQ(docs, (std::vector<ImportedDocument>{{u"Part", {para(u"Text.")}, 1, true}}));
}

TEST(ImportDocx, SceneBreakParagraphs) {
  const std::vector<ImportedDocument> docs = importDocx(
      docxOf(p("* * *") + p("a") + p("\u2042") + p("b") + p("x", "TavroSceneBreak") + p("c") + p("***")), u"file");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks, (std::vector<ExportBlock>{para(u"a"), kSceneBreak, para(u"b"), kSceneBreak, para(u"c")}));
}

TEST(ImportDocx, RunFormattingFromStylesAndToggles) {
  const std::string styles =
      "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"BoldStyle\"><w:name w:val=\"B\"/><w:rPr><w:b/></w:rPr></w:style>";
  const std::string body =
      "<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>strong</w:t></w:r>"
      "<w:r><w:rPr><w:rStyle w:val=\"BoldStyle\"/><w:b w:val=\"0\"/></w:rPr><w:t> off</w:t></w:r>"
      "<w:r><w:rPr><w:i/></w:rPr><w:t> it</w:t></w:r>"
      "<w:r><w:rPr><w:rStyle w:val=\"Emphasis\"/></w:rPr><w:t> em</w:t></w:r>"
      "<w:r><w:rPr><w:b w:val=\"false\"/><w:i w:val=\"on\"/></w:rPr><w:t> on</w:t></w:r></w:p>";
  const std::vector<ImportedDocument> docs = importDocx(docxOf(body, styles), u"file");
  ASSERT_EQ(docs.size(), 1u);
  const std::vector<ExportBlock> expected{ParagraphBlock{{bold(u"strong"), plain(u" off"), italic(u" it em on")}}};
  EXPECT_EQ(docs[0].blocks, expected);
}

TEST(ImportDocx, WrappersChangesAndBreaks) {
  const std::string body =
      "<w:p><w:ins><w:r><w:t>new</w:t></w:r></w:ins><w:del><w:r><w:delText>old</w:delText></w:r></w:del>"
      "<w:hyperlink><w:r><w:t xml:space=\"preserve\"> link</w:t></w:r></w:hyperlink>"
      "<w:moveFrom><w:r><w:t>gone</w:t></w:r></w:moveFrom>"
      "<w:r><w:br w:type=\"page\"/><w:t>a</w:t><w:br/><w:t>b</w:t><w:br w:type=\"textWrapping\"/><w:cr/>"
      "<w:noBreakHyphen/><w:tab/></w:r></w:p>"
      "<w:p><w:r><w:t>outer</w:t><w:pict><w:p><w:r><w:t>inner</w:t></w:r></w:p></w:pict></w:r></w:p>";
  const std::vector<ImportedDocument> docs = importDocx(docxOf(body), u"file");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks, (std::vector<ExportBlock>{para(u"new linka\nb\n\n-\t"), para(u"outer")}));
}

// Word wraps right-to-left words and numbers in a direction embedding or
// override, nested in each other and around links; their words, and their
// emphasis, are the paragraph's.
TEST(ImportDocx, WordsInsideDirectionRunsAreRead) {
  const std::string body =
      "<w:p><w:r><w:t xml:space=\"preserve\">She wrote: </w:t></w:r><w:dir w:val=\"rtl\"><w:r><w:t>"
      "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd</w:t></w:r></w:dir>"
      "<w:r><w:t xml:space=\"preserve\"> and left.</w:t></w:r></w:p>"
      "<w:p><w:r><w:t xml:space=\"preserve\">Call </w:t></w:r><w:bdo w:val=\"ltr\"><w:r><w:t>+972 3 555 0101"
      "</w:t></w:r></w:bdo><w:r><w:t>.</w:t></w:r></w:p>"
      "<w:p><w:dir w:val=\"rtl\"><w:r><w:t xml:space=\"preserve\">\u0645\u0631\u062d\u0628\u0627 </w:t></w:r>"
      "<w:bdo w:val=\"rtl\"><w:hyperlink><w:r><w:rPr><w:i/></w:rPr><w:t>\u0639\u0627\u0644\u0645</w:t></w:r>"
      "</w:hyperlink></w:bdo></w:dir></w:p>";
  const std::vector<ImportedDocument> docs = importDocx(docxOf(body), u"file");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks,
            (std::vector<ExportBlock>{
                para(u"She wrote: \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd and left."),
                para(u"Call +972 3 555 0101."),
                ParagraphBlock{{plain(u"\u0645\u0631\u062d\u0628\u0627 "), italic(u"\u0639\u0627\u0644\u0645")}}}));
}

TEST(ImportDocx, FootnotesAndEndnotesStayAsText) {
  const std::string rels = "<Relationships " + kRelsNs +
                           "><Relationship Id=\"rId1\" Type=\"http://x/footnotes\" Target=\"footnotes.xml\"/>"
                           "<Relationship Id=\"rId2\" Type=\"http://x/endnotes\" Target=\"/word/endnotes.xml\"/>"
                           "</Relationships>";
  const std::string footnotes =
      "<w:footnotes " + kW +
      "><w:footnote w:id=\"0\" w:type=\"separator\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
      "<w:footnote w:id=\"1\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> First </w:t></w:r>"
      "</w:p><w:p><w:r><w:rPr><w:i/></w:rPr><w:t>second.</w:t></w:r></w:p></w:footnote>"
      "<w:footnote w:id=\"2\"><w:p><w:r><w:t>Starred.</w:t></w:r></w:p></w:footnote>"
      "<w:footnote w:id=\"3\"><w:p><w:r><w:t>Third.</w:t></w:r></w:p></w:footnote></w:footnotes>";
  const std::string endnotes =
      "<w:endnotes " + kW + "><w:endnote w:id=\"1\"><w:p><w:r><w:t>End.</w:t></w:r></w:p></w:endnote></w:endnotes>";
  const std::string body =
      "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>Text</w:t><w:footnoteReference w:id=\"1\"/><w:t>more</w:t></w:r>"
      "<w:r><w:endnoteReference w:id=\"1\"/></w:r><w:r><w:footnoteReference w:customMarkFollows=\"1\" "
      "w:id=\"2\"/><w:t>*</w:t></w:r><w:r><w:t xml:space=\"preserve\"> after</w:t>"
      "<w:footnoteReference w:id=\"3\"/></w:r></w:p>";
  // Word numbers the notes of each kind as its settings say: footnotes in
  // figures and endnotes in small roman ones unless they say otherwise.
  struct Case {
    std::string settings;
    std::u16string footnote, endnote, last;
  };
  const Case cases[] = {
      {"", u"1", u"i", u"2"},
      {"<w:footnotePr><w:numFmt w:val=\"upperLetter\"/><w:numStart w:val=\"3\"/></w:footnotePr>"
       "<w:endnotePr><w:numFmt w:val=\"decimal\"/></w:endnotePr>",
       u"C", u"1", u"D"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> parts{{"word/document.xml", documentXml(body)},
                                             {"word/_rels/document.xml.rels", rels},
                                             {"word/footnotes.xml", footnotes},
                                             {"word/endnotes.xml", endnotes}};
    if (!c.settings.empty()) parts["word/settings.xml"] = "<w:settings " + kW + ">" + c.settings + "</w:settings>";
    const std::vector<ImportedDocument> docs = importDocx(zipOf(parts), u"file");
    ASSERT_EQ(docs.size(), 1u);
    const std::vector<ExportBlock> expected{ParagraphBlock{
        {italic(u"Text" + c.footnote), plain(u" [Footnote: First second.]"), italic(u"more"),
         plain(c.endnote + u" [Endnote: End.]* [Footnote: Starred.] after" + c.last + u" [Footnote: Third.]")}}};
    EXPECT_EQ(docs[0].blocks, expected) << c.settings;
  }
}

TEST(ImportDocx, MainPartFromThePackageRelationships) {
  const std::string rels = "<Relationships " + kRelsNs +
                           "><Relationship Id=\"rId1\" Type=\"http://x/officeDocument\" Target=\"/doc/main.xml\"/>"
                           "</Relationships>";
  const std::string styles = "<w:style w:type=\"paragraph\" w:styleId=\"H\"><w:name w:val=\"heading 1\"/></w:style>";
  const std::vector<ImportedDocument> docs = importDocx(zipOf({{"_rels/.rels", rels},
                                                               {"doc/main.xml", documentXml(p("Head", "H"))},
                                                               {"doc/styles.xml", stylesXml(styles)}}),
                                                        u"file");
  EXPECT_EQ(titles(docs), (std::vector<std::pair<std::u16string, int>>{{u"Head", 1}}));
}

TEST(ImportDocx, MalformedStylesAndRelationshipsAreNoError) {
  const std::vector<ImportedDocument> docs = importDocx(
      zipOf({{"_rels/.rels", "<broken"}, {"word/document.xml", documentXml(p("a"))}, {"word/styles.xml", "<x"}}), u"f");
  EXPECT_EQ(docs, (std::vector<ImportedDocument>{{u"f", {para(u"a")}, 1}}));
}

TEST(ImportDocx, DocumentTypeDeclarationsAndEntitiesAreNotExpanded) {
  const std::string document = "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY boom \"BOOM\">]><w:document " +
                               kW + "><w:body>" + p("a &boom; &amp; &#65;") + "</w:body></w:document>";
  const std::vector<ImportedDocument> docs = importDocx(zipOf({{"word/document.xml", document}}), u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(plainText(docs[0].blocks[0]).find(u"BOOM"), std::u16string::npos);
  EXPECT_NE(plainText(docs[0].blocks[0]).find(u"& A"), std::u16string::npos);
}

// A reference to a character that XML forbids leaves out that character
// alone: a NUL once ended its run there, and the words after it were lost.
// Other references read as their characters, and a CDATA section keeps its
// text as written.
TEST(ImportDocx, AReferenceToACharacterXmlForbidsLeavesOutThatCharacterAlone) {
  const struct {
    const char* written;
    const char16_t* read;
  } cases[] = {
      {"She said j1&#0; j2 here.", u"She said j1 j2 here."},
      {"j1&#x0; j2&#x00000;", u"j1 j2"},
      {"a&#1;b&#x1F;c&#11;", u"abc"},
      {"a&#xD800;b&#xdfff;", u"ab"},
      {"a&#xFFFE;b&#65535;c", u"abc"},
      {"a&#x110000;b&#99999999999;c", u"abc"},
      {"a&#9;b&#65;&#x1F600;&#xfffd;", u"a\tbA\U0001F600\uFFFD"},
      {"<![CDATA[j1&#0; j2]]>", u"j1&#0; j2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const std::vector<ImportedDocument> docs = importDocx(docxOf(p(c.written)), u"f");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].blocks, (std::vector<ExportBlock>{para(c.read)}));
  }
}

// A line break written in a paragraph outside a run, as older converters
// write it, breaks the line: the words either side were once glued.
TEST(ImportDocx, ABreakOutsideARunBreaksTheLine) {
  const std::string body =
      "<w:p><w:r><w:t>Application</w:t></w:r><w:br/><w:r><w:t>I want to</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>a</w:t></w:r><w:hyperlink><w:br w:type=\"textWrapping\"/></w:hyperlink>"
      "<w:r><w:t>b</w:t></w:r><w:br w:type=\"column\"/></w:p>";
  const std::vector<ImportedDocument> docs = importDocx(docxOf(body), u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks, (std::vector<ExportBlock>{para(u"Application\nI want to"), para(u"a\nb")}));
}

std::string errorOf(const std::string& bytes) {
  try {
    importDocx(bytes, u"f");
  } catch (const ImportFormatError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ImportDocx, FormatErrors) {
  EXPECT_TRUE(errorOf("plain text, no zip").starts_with("Not a DOCX (zip) file: ")) << errorOf("plain text, no zip");
  EXPECT_EQ(errorOf(zipOf({{"other.xml", "<a/>"}})), "DOCX has no main document part (word/document.xml)");
  EXPECT_TRUE(errorOf(zipOf({{"word/document.xml", "<w:document"}})).starts_with("Malformed document.xml: "));
}

TEST(ImportDocx, TooManyEntriesIsTooLarge) {
  ZipWriter zip(kEpoch);
  zip.add("word/document.xml", documentXml(p("a")));
  for (int i = 0; i < 10'000; ++i) zip.add("junk/" + std::to_string(i), "", ZipWriter::Method::stored);
  EXPECT_EQ(errorOf(zip.finish()), "This DOCX is too large to import.");
}

// The count of entries is checked as the archive opens; the sizes of an
// entry as it is read, so that entries never read cost nothing.
TEST(ZipReader, ChecksDeclaredSizesAsEachEntryIsRead) {
  const std::string archive = zipOf({{"a", std::string(10, 'a')}, {"b", std::string(10, 'b')}});
  EXPECT_THROW(ZipReader(archive, {.maxEntries = 1}), ZipTooLargeError);
  const std::string unequal = zipOf({{"a", std::string(10, 'a')}, {"b", std::string(9, 'b')}});
  ZipReader entries(unequal, {.maxEntrySize = 9});
  EXPECT_THROW(entries.read("a"), ZipTooLargeError);
  EXPECT_EQ(entries.read("b"), std::string(9, 'b'));
  ZipReader total(archive, {.maxTotalSize = 19});
  EXPECT_EQ(total.read("a"), std::string(10, 'a'));
  EXPECT_THROW(total.read("b"), ZipTooLargeError);
  ZipReader again(archive, {.maxTotalSize = 25});
  EXPECT_EQ(again.read("a"), std::string(10, 'a'));
  EXPECT_EQ(again.read("b"), std::string(10, 'b'));
  EXPECT_THROW(again.read("a"), ZipTooLargeError);
  EXPECT_EQ(ZipReader(archive, {.maxEntries = 2, .maxEntrySize = 10, .maxTotalSize = 20}).read("b"),
            std::string(10, 'b'));
}

// A 348 KB file of 120 MB of document.xml once took 21 s and 2 GB to read.
TEST(ZipReader, RefusesAnEntryThatInflatesTooFar) {
  std::string emptyParagraphs;
  while (emptyParagraphs.size() < (2u << 20)) emptyParagraphs += "<w:p/>";
  EXPECT_EQ(errorOf(docxOf(emptyParagraphs)), "This DOCX is too large to import.");

  // Small parts and stored parts may inflate as far as they like.
  const std::string small = zipOf({{"a", std::string(1u << 20, 'a')}});
  EXPECT_EQ(ZipReader(small).read("a")->size(), 1u << 20);
  const std::string ratio = zipOf({{"a", std::string(3u << 20, 'a')}});
  EXPECT_THROW(ZipReader(ratio, {.maxRatio = 100}).read("a"), ZipTooLargeError);
  EXPECT_EQ(ZipReader(ratio, {.maxRatio = 10'000}).read("a")->size(), 3u << 20);
  ZipWriter stored(kEpoch);
  stored.add("word/document.xml", documentXml(emptyParagraphs), ZipWriter::Method::stored);
  EXPECT_EQ(importDocx(stored.finish(), u"f").size(), 0u);
}

// Rewrites the uncompressed size of the one stored entry in both headers.
std::string withDeclaredSize(std::string archive, std::uint32_t size) {
  auto patch = [&](const std::string& signature, std::size_t offset) {
    for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 1)) {
      for (int i = 0; i < 4; ++i) archive[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
  };
  patch(std::string("PK\x03\x04", 4), 22);
  patch(std::string("PK\x01\x02", 4), 24);
  return archive;
}

// Sizes that are not those of the entry are damage, not size: the author
// is told the file is damaged.
TEST(ZipReader, RefusesAnEntryWhoseSizesAreWrongAsDamaged) {
  ZipWriter zip(kEpoch);
  zip.add("word/document.xml", documentXml(p(std::string(5000, 'x'))));
  const std::string archive = zip.finish();
  struct Case {
    std::uint32_t declared;
    std::string error;
  };
  const Case cases[] = {
      {100, "This DOCX is damaged: word/document.xml does not hold what the archive says it holds."},
      {6000, "This DOCX is damaged: word/document.xml does not hold what the archive says it holds."},
      {0xF0000000u, "This DOCX is damaged: the sizes given for word/document.xml cannot be right."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declared);
    const std::string damaged = withDeclaredSize(archive, c.declared);
    ZipReader reader(damaged);
    EXPECT_THROW(reader.read("word/document.xml"), ZipDamagedError);
    EXPECT_EQ(errorOf(damaged), c.error);
  }
}

}  // namespace
}  // namespace tavro::exporting

namespace tavro::exporting {
namespace {

using namespace testing;

std::string fixtureBytes(const std::string& name) {
  std::ifstream in(std::string(TAVRO_DOCX_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) ADD_FAILURE() << "missing fixture " << name;
  return bytes.str();
}

// Written as a stream: sizes and checksums follow each entry in data
// descriptors, the first entry's local header already holds its checksum
// (the central directory has it too), and the main part is not at
// word/document.xml. unzip, Python's zipfile and pandoc read it.
TEST(ImportDocx, ArchiveWithDataDescriptorsAndItsOwnMainPath) {
  const std::vector<ImportedDocument> docs = importDocx(fixtureBytes("data-descriptors-and-own-main-path.docx"), u"f");
  EXPECT_EQ(docs, (std::vector<ImportedDocument>{{u"f", {para(u"Streamed words.")}, 1}}));
}

const std::string kMc = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

std::string textBox(const std::string& paragraphs) { return "<w:txbxContent>" + paragraphs + "</w:txbxContent>"; }

TEST(ImportDocx, TextInShapesAndTextBoxesFollowsItsParagraph) {
  // A drawing shape offers its text twice: the drawing, and a fallback
  // picture for older readers. It reads once.
  const std::string shape = "<w:r><mc:AlternateContent " + kMc + "><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor " +
                            "xmlns:wp=\"http://x/wp\"><wps:wsp xmlns:wps=\"http://x/wps\"><wps:txbx>" +
                            textBox(p("In the shape.") + p("Second line.")) +
                            "</wps:txbx></wps:wsp></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict>" +
                            "<v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox>" +
                            textBox(p("In the shape.") + p("Second line.")) + "</v:textbox></v:shape></w:pict>" +
                            "</mc:Fallback></mc:AlternateContent></w:r>";
  const std::string oldBox = "<w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox>" +
                             textBox(p("Old box.")) + "</v:textbox></v:shape></w:pict></w:r>";
  const std::string body =
      "<w:p><w:r><w:t>Before.</w:t></w:r>" + shape + "</w:p>" + "<w:p>" + oldBox + "</w:p>" + p("After.");
  const std::vector<ImportedDocument> docs = importDocx(docxOf(body), u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks, (std::vector<ExportBlock>{para(u"Before."), para(u"In the shape."), para(u"Second line."),
                                                      para(u"Old box."), para(u"After.")}));
}

TEST(ImportDocx, CommentsStayAsTextWhereTheyWereMade) {
  const std::string rels = "<Relationships " + kRelsNs +
                           "><Relationship Id=\"rId1\" Type=\"http://x/comments\" Target=\"comments.xml\"/>"
                           "</Relationships>";
  const std::string comments = "<w:comments " + kW +
                               "><w:comment w:id=\"3\" w:author=\"Ann\"><w:p><w:r><w:t>Check this.</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t>Really.</w:t></w:r></w:p></w:comment></w:comments>";
  const std::string body =
      "<w:p><w:commentRangeStart w:id=\"3\"/><w:r><w:t>The river</w:t></w:r><w:commentRangeEnd w:id=\"3\"/>"
      "<w:r><w:commentReference w:id=\"3\"/></w:r><w:r><w:t xml:space=\"preserve\"> ran.</w:t></w:r></w:p>";
  const std::string docx = zipOf({{"word/document.xml", documentXml(body)},
                                  {"word/_rels/document.xml.rels", rels},
                                  {"word/comments.xml", comments}});
  const std::vector<ImportedDocument> docs = importDocx(docx, u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks, (std::vector<ExportBlock>{para(u"The river [Comment by Ann: Check this. Really.] ran.")}));
}

// The notes parts of a file whose one paragraph refers to each note of the
// given kind once per id in references.
std::string docxWithNotes(const std::string& kind, const std::string& noteText,
                          const std::vector<std::string>& references) {
  const std::string part = kind + "s";
  const std::string rels = "<Relationships " + kRelsNs + "><Relationship Id=\"rId1\" Type=\"http://x/" + part +
                           "\" Target=\"" + part + ".xml\"/></Relationships>";
  const std::string notes = "<w:" + part + " " + kW + "><w:" + kind + " w:id=\"1\" w:author=\"Ann\"><w:p><w:r><w:t>" +
                            noteText + "</w:t></w:r></w:p></w:" + kind + ">" + "<w:" + kind +
                            " w:id=\"2\" w:author=\"Bo\"><w:p><w:r><w:t>Other.</w:t></w:r></w:p></w:" + kind +
                            "></w:" + part + ">";
  std::string body = "<w:p><w:r><w:t>Text</w:t>";
  for (const std::string& id : references) body += "<w:" + kind + "Reference w:id=\"" + id + "\"/>";
  body += "</w:r></w:p>";
  return zipOf({{"word/document.xml", documentXml(body)},
                {"word/_rels/document.xml.rels", rels},
                {"word/" + part + ".xml", notes}});
}

TEST(ImportDocx, ANoteReferredToAgainIsWrittenWholeOnlyOnce) {
  const std::string note = "A long note that runs on past the first words of it.";
  struct Case {
    std::string kind;
    std::u16string expected;
  };
  const Case cases[] = {
      {"footnote",
       u"Text1 [Footnote: A long note that runs on past the first words of it.]2 [Footnote: Other.]"
       u"3 [See footnote: A long note that runs on past the first\u2026]4 [See footnote: Other.]"},
      {"endnote",
       u"Texti [Endnote: A long note that runs on past the first words of it.]ii [Endnote: Other.]"
       u"iii [See endnote: A long note that runs on past the first\u2026]iv [See endnote: Other.]"},
      {"comment",
       u"Text [Comment by Ann: A long note that runs on past the first words of it.] [Comment by Bo: Other.]"
       u" [See comment by Ann: A long note that runs on past the\u2026] [See comment by Bo: Other.]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::vector<ImportedDocument> docs = importDocx(docxWithNotes(c.kind, note, {"1", "2", "1", "2"}), u"f");
    ASSERT_EQ(docs.size(), 1u);
    ASSERT_EQ(docs[0].blocks.size(), 1u);
    EXPECT_EQ(plainText(docs[0].blocks[0]), c.expected);
  }
}

TEST(ImportDocx, AShortFileReferringToALongNoteHundredsOfTimesImportsWhatItHolds) {
  // Twenty thousand characters of note and hundreds of references to it:
  // a file of a few kilobytes, compressed. A thousand make a paragraph
  // longer than one laid out, and the file is refused.
  std::string note;
  while (note.size() < 20000) note += "word ";
  note.pop_back();
  for (const std::string kind : {"footnote", "endnote", "comment"}) {
    SCOPED_TRACE(kind);
    const std::string docx = docxWithNotes(kind, note, std::vector<std::string>(300, "1"));
    ASSERT_LT(docx.size(), 8000u);
    const std::vector<ImportedDocument> docs = importDocx(docx, u"f");
    ASSERT_EQ(docs.size(), 1u);
    ASSERT_EQ(docs[0].blocks.size(), 1u);
    const std::u16string text = plainText(docs[0].blocks[0]);
    EXPECT_LT(text.size(), note.size() + 300 * 64);
    EXPECT_NE(text.find(std::u16string(note.begin(), note.end()) + u"]"), std::u16string::npos);
    EXPECT_THROW(importDocx(docxWithNotes(kind, note, std::vector<std::string>(1000, "1")), u"f"), ImportFormatError);
  }
}

// Counts the checkpoints of a reading and keeps what it hands over; throws
// Stop at checkpoint stopAt when one is given.
struct CountingSink final : ImportSink {
  struct Stop {};
  void begin(std::u16string title, int level, bool headed) override {
    documents.push_back({std::move(title), {}, level, headed});
  }
  void add(ExportBlock block) override { documents.back().blocks.push_back(std::move(block)); }
  void checkpoint() override {
    if (++checkpoints == stopAt) throw Stop{};
  }
  void leftOut(std::u16string notice) override { notices.push_back(std::move(notice)); }
  std::vector<ImportedDocument> documents;
  std::vector<std::u16string> notices;
  std::size_t checkpoints = 0;
  std::size_t stopAt = 0;
};

// Wrappers nested far deeper than Word nests them, or ruby bases inside
// ruby bases, are passed over, and the author is told that their text was
// not imported, where it went without a word; down to 64 of them read. A
// footnote's text is told the same.
TEST(ImportDocx, TextNestedPastTheWrappersReadIsToldLeftOut) {
  const auto nested = [](const std::string& open, const std::string& inner, const std::string& close, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += open;
    text += inner;
    for (int i = 0; i < times; ++i) text += close;
    return text;
  };
  const std::string word = "<w:r><w:t>\u05e9\u05dc\u05d5\u05dd</w:t></w:r>";
  const std::string rubyOpen = "<w:r><w:ruby><w:rt><w:r><w:t>x</w:t></w:r></w:rt><w:rubyBase>";
  const std::string rubyClose = "</w:rubyBase></w:ruby></w:r>";
  const std::string dir = "<w:dir w:val=\"rtl\">";
  struct Case {
    const char* name;
    std::string inner;
    bool read;  // the word is read, and nothing is told
  };
  const Case cases[] = {
      {"64 direction embeddings", nested(dir, word, "</w:dir>", 64), true},
      {"65 direction embeddings", nested(dir, word, "</w:dir>", 65), false},
      {"5,000 overrides and embeddings", nested("<w:bdo w:val=\"ltr\">" + dir, word, "</w:dir></w:bdo>", 5000), false},
      {"100 rubies in their bases", nested(rubyOpen, word, rubyClose, 100), false},
      {"65 embeddings holding no text", nested(dir, "<w:r/>", "</w:dir>", 65), true},
  };
  const std::u16string notice =
      u"Some text of this Word file lies inside more than 64 direction runs, links or other wrappers nested in each "
      u"other, deeper than Tavro reads, and was not imported.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = "<w:p><w:r><w:t xml:space=\"preserve\">She wrote: </w:t></w:r>" + c.inner +
                             "<w:r><w:t xml:space=\"preserve\"> and left.</w:t></w:r></w:p>";
    CountingSink sink;
    importDocxTo(docxOf(body), u"file", sink);
    ASSERT_EQ(sink.documents.size(), 1u);
    const bool holdsWord = c.inner.find("\u05e9") != std::string::npos;
    const std::u16string read =
        c.read && holdsWord ? u"She wrote: \u05e9\u05dc\u05d5\u05dd and left." : u"She wrote:  and left.";
    EXPECT_EQ(sink.documents[0].blocks, (std::vector<ExportBlock>{para(read)}));
    const std::vector<std::u16string> told =
        c.read ? std::vector<std::u16string>{} : std::vector<std::u16string>{notice};
    EXPECT_EQ(sink.notices, told);

    const std::map<std::string, std::string> inANote{
        {"word/document.xml", documentXml("<w:p><w:r><w:t>Text</w:t><w:footnoteReference w:id=\"1\"/></w:r></w:p>")},
        {"word/_rels/document.xml.rels",
         "<Relationships " + kRelsNs +
             "><Relationship Id=\"rId1\" Type=\"http://x/footnotes\" Target=\"footnotes.xml\"/></Relationships>"},
        {"word/footnotes.xml",
         "<w:footnotes " + kW + "><w:footnote w:id=\"1\">" + body + "</w:footnote></w:footnotes>"}};
    CountingSink noted;
    importDocxTo(zipOf(inANote), u"file", noted);
    ASSERT_EQ(noted.documents.size(), 1u);
    EXPECT_EQ(noted.documents[0].blocks, (std::vector<ExportBlock>{para(u"Text1 [Footnote: " + read + u"]")}));
    EXPECT_EQ(noted.notices, told) << "in a footnote";
  }
}

// One notes part holding footnotes and endnotes, named by the main part's
// relationships the given number of times as footnotes and as endnotes.
std::string docxNamingOneNotesPart(int asFootnotes, int asEndnotes) {
  std::string rels = "<Relationships " + kRelsNs + ">";
  for (int i = 0; i < asFootnotes + asEndnotes; ++i) {
    rels += "<Relationship Id=\"r" + std::to_string(i) + "\" Type=\"http://x/" +
            (i < asFootnotes ? "footnotes" : "endnotes") + "\" Target=\"notes.xml\"/>";
  }
  rels += "</Relationships>";
  std::string notes = "<w:footnotes " + kW + ">";
  for (int id = 1; id <= 2000; ++id) {
    for (const std::string kind : {"footnote", "endnote"}) {
      notes += "<w:" + kind + " w:id=\"" + std::to_string(id) + "\"><w:p><w:r><w:t>" + kind + " " + std::to_string(id) +
               "</w:t></w:r></w:p></w:" + kind + ">";
    }
  }
  notes += "</w:footnotes>";
  const std::string body =
      "<w:p><w:r><w:t>Text</w:t><w:footnoteReference w:id=\"7\"/><w:endnoteReference w:id=\"9\"/></w:r></w:p>";
  return zipOf(
      {{"word/document.xml", documentXml(body)}, {"word/_rels/document.xml.rels", rels}, {"word/notes.xml", notes}});
}

// A 54 KB file naming a 1 MB notes part 6,000 times once took 132 s.
TEST(ImportDocx, ANotesPartNamedThousandsOfTimesIsReadOnce) {
  CountingSink once;
  importDocxTo(docxNamingOneNotesPart(1, 1), u"f", once);
  ASSERT_EQ(once.documents.size(), 1u);
  EXPECT_EQ(plainText(once.documents[0].blocks.at(0)), u"Text1 [Footnote: footnote 7]i [Endnote: endnote 9]");
  CountingSink often;
  importDocxTo(docxNamingOneNotesPart(6000, 3000), u"f", often);
  EXPECT_EQ(often.documents, once.documents);
  // The part is read as often as it was read when named once; the 9,000
  // relationships themselves take a checkpoint each 256.
  EXPECT_LE(often.checkpoints, once.checkpoints + 9000 / 256 + 1);
}

// Every few hundred elements the reading asks its sink whether to go on,
// wherever they are: in one paragraph of many runs, among elements that
// give no text, in the notes.
TEST(ImportDocx, TheReadingCanBeStoppedBetweenAnyFewHundredElements) {
  const int kCount = 20'000;
  std::string runs, empties, noteRuns;
  for (int i = 0; i < kCount; ++i) {
    runs += "<w:r><w:t>a</w:t></w:r>";
    empties += "<w:bookmarkEnd w:id=\"1\"/>";
    noteRuns += "<w:r><w:t>n</w:t></w:r>";
  }
  const std::string rels = "<Relationships " + kRelsNs +
                           "><Relationship Id=\"r\" Type=\"http://x/footnotes\" Target=\"footnotes.xml\"/>"
                           "</Relationships>";
  const std::string note =
      "<w:footnotes " + kW + "><w:footnote w:id=\"1\"><w:p>" + noteRuns + "</w:p></w:footnote></w:footnotes>";
  struct Case {
    const char* name;
    std::map<std::string, std::string> parts;
  };
  const Case cases[] = {
      {"one paragraph of many runs", {{"word/document.xml", documentXml("<w:p>" + runs + "</w:p>")}}},
      {"elements that give no text", {{"word/document.xml", documentXml(empties + p("a"))}}},
      {"a note of many runs",
       {{"word/document.xml", documentXml(p("a"))},
        {"word/_rels/document.xml.rels", rels},
        {"word/footnotes.xml", note}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string docx = zipOf(c.parts);
    CountingSink counted;
    importDocxTo(docx, u"f", counted);
    EXPECT_GE(counted.checkpoints, static_cast<std::size_t>(kCount / 256));
    // Stopped at its middle checkpoint, the reading ends there.
    CountingSink stopped;
    stopped.stopAt = counted.checkpoints / 2;
    EXPECT_THROW(importDocxTo(docx, u"f", stopped), CountingSink::Stop);
    EXPECT_EQ(stopped.checkpoints, counted.checkpoints / 2);
  }
}

// Tavro's own files read back, however far their text compresses.
TEST(ImportDocx, OwnFilesWhosePartsCompressFarReadBack) {
  // 1.3 million characters in paragraphs as long as one laid out.
  std::u16string longParagraph;
  while (longParagraph.size() + 11 <= platform::kMaxParagraphLength) longParagraph += u"It rained. ";
  std::vector<ExportBlock> longParagraphs(33, para(longParagraph));
  std::vector<ExportBlock> sameParagraphs(30'000, para(u"Rain fell."));
  const std::vector<std::vector<ExportBlock>> cases = {longParagraphs, sameParagraphs};
  for (const std::vector<ExportBlock>& blocks : cases) {
    SCOPED_TRACE(blocks.size());
    ExportManuscript m = novel();
    m.documents = {ExportDocument{u"Chapter", false, 1, blocks}};
    const std::vector<ImportedDocument> docs = importDocx(exportDocx(m, kEpoch), u"f");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].blocks, blocks);
  }
}

// A reference to a note that is not there, or that holds nothing, adds
// nothing where it stands.
TEST(ImportDocx, AReferenceToNoNoteGivesNothing) {
  for (const std::string kind : {"footnote", "endnote", "comment"}) {
    SCOPED_TRACE(kind);
    std::vector<std::string> references(2000, "404");
    references.push_back("");
    const std::vector<ImportedDocument> docs = importDocx(docxWithNotes(kind, "", references), u"f");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(plainText(docs[0].blocks.at(0)), u"Text");
  }
  const std::vector<ImportedDocument> docs = importDocx(docxWithNotes("footnote", "", {"1", "404", "2"}), u"f");
  ASSERT_EQ(docs.size(), 1u);
  // Word numbers the references to missing and empty notes all the same.
  EXPECT_EQ(plainText(docs[0].blocks.at(0)), u"Text3 [Footnote: Other.]");
}

// Only the parts read count: a large picture, never read, refuses nothing.
TEST(ImportDocx, PartsThatAreNotReadAreNotMeasured) {
  ZipWriter zip(kEpoch);
  zip.add("word/document.xml", documentXml(p("Words.")));
  zip.add("word/media/image1.png", std::string(3u << 20, '\0'));
  EXPECT_EQ(importDocx(zip.finish(), u"f"), (std::vector<ImportedDocument>{{u"f", {para(u"Words.")}, 1}}));
}

TEST(ImportDocx, SymbolFontCharactersReadAsWhatTheyShow) {
  const std::string body =
      "<w:p><w:r><w:t xml:space=\"preserve\">Angle </w:t></w:r><w:r><w:sym w:font=\"Symbol\" w:char=\"F061\"/></w:r>"
      "<w:r><w:t xml:space=\"preserve\"> and </w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Symbol\" "
      "w:hAnsi=\"Symbol\"/></w:rPr><w:t>p\xef\x82\xa3"
      "D</w:t></w:r><w:r><w:t xml:space=\"preserve\"> and </w:t>"
      "<w:sym w:font=\"Wingdings\" w:char=\"F04A\"/></w:r></w:p>";
  const std::vector<ImportedDocument> docs = importDocx(docxOf(body), u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(plainText(docs[0].blocks[0]), u"Angle \u03b1 and \u03c0\u2264\u0394 and \uf04a");
}

}  // namespace
}  // namespace tavro::exporting

namespace tavro::exporting {
namespace {

using namespace testing;

// The fixture folder's files, by their paths in it.
std::map<std::string, std::string> partsOf(const std::string& folder) {
  const std::filesystem::path root = std::filesystem::path(TAVRO_DOCX_FIXTURES) / folder;
  std::map<std::string, std::string> parts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    parts[std::filesystem::relative(entry.path(), root).generic_string()] = bytes.str();
  }
  if (parts.empty()) ADD_FAILURE() << "missing fixture " << folder;
  return parts;
}

std::string packageOf(const std::string& folder) { return zipOf(partsOf(folder)); }

std::vector<std::u16string> paragraphTexts(const std::vector<ImportedDocument>& documents) {
  std::vector<std::u16string> texts;
  for (const ImportedDocument& document : documents) {
    for (const ExportBlock& block : document.blocks) texts.push_back(plainText(block));
  }
  return texts;
}

// Each list item keeps its number or bullet as text at its start, as Word
// draws it from numbering.xml.
TEST(ImportDocx, ListNumbersAndBulletsStayAsText) {
  struct Case {
    const char* folder;
    std::vector<std::u16string> texts;
  };
  const Case cases[] = {
      {"lists/numbered-and-bulleted", {u"Shopping:", u"1. A", u"2. B", u"\u2022 C", u"o C one", u"\u2022 D"}},
      {"lists/multilevel", {u"1. One", u"1.1 One one", u"1.2 One two", u"(i) deep", u"2. Two", u"2.1 Two one"}},
      {"lists/starts-and-restarts",
       {u"c) c", u"d) d", u"a) again a", u"b) again b", u"IV. IV", u"1. one", u"V. V", u"2. two"}},
      {"lists/style-numbering", {u"\u25aa Square", u"\u27a2 Arrow", u"Not an item", u"Unknown list"}},
      {"lists/empty-items-and-suffixes", {u"01.first", u"03.third"}},
      // A list that defines a level of its own draws that level, its
      // bullet or its number, where the others of the same kind count on.
      {"lists/level-override",
       {u"A. Steps", u"1. one", u"2. two", u"3. three", u"4. four", u"B. Notes", u"\u2022 a", u"\u2022 b", u"\u2022 c",
        u"\u2022 d", u"\u2022 e", u"\u2022 f", u"\u2022 g", u"\u2022 h", u"C. Restarted", u"i) first"}},
      // A list through a numbering style takes its levels from the list the
      // style names, or else from the list that defines the style; so do
      // headings. The birds' style is named by no list's own link: only the
      // list it names leads to their levels.
      {"lists/through-list-styles",
       {u"1. Orchard", u"\u2022 Apple", u"\u2022 Banana", u"D. Dog", u"E. Eel", u"2. Market", u"i) Wren", u"ii) Yak"}},
      // A level that names no start counts from 0.
      {"lists/no-start", {u"0. Apple", u"1. Banana"}},
      {"lists/ordinal", {u"1st prize", u"12th floor", u"13th floor"}},
      // Counts in words and ordinal endings are those of the document's
      // language; a custom format pads decimals with zeros; Chinese
      // numerals count in tens and thousands, and the ten stems are ten.
      {"lists/words-in-the-documents-language",
       {u"Premier. Chapitre", u"Deuxième. Chapitre", u"Vingt) vingt", u"Vingt-et-un) vingt et un", u"1ᵉʳ prix",
        u"2ᵉ prix"}},
      {"lists/zero-padded", {u"001. one", u"002. two", u"00009 nine", u"00010 ten", u"VII. seven"}},
      {"lists/chinese-and-stems", {u"十、 十", u"十一、 十一", u"三千四百八十二 千", u"癸. 癸", u"11. 甲甲"}},
      // Bullets of a symbol font's codes that Unicode has no character for
      // are bullets; numbers in circles are circled; a bullet drawn as a
      // picture is a bullet, not the character given for readers without
      // pictures (a Symbol lambda).
      {"lists/private-bullets-and-circles",
       {u"\u2022 Symbol", u"\u2022 Wingdings", u"\u2022 Known", u"\u2472 Nineteen", u"\u2473 Twenty",
        u"\u3251 Twenty-one", u"\u2022 Picture"}},
      // An item deeper than any before it counts one item of each level
      // above it that has had none.
      {"lists/skipped-level", {u"1.1. Apple", u"2. Banana", u"2.1. Cherry"}},
      // An item moved away with tracked changes, or deleted with its mark,
      // is no item of the text as its changes are accepted, and counts none.
      {"lists/tracked-changes", {u"1. First", u"2. Second", u"3. Third runs on", u"4. Moved"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paragraphTexts(importDocx(packageOf(c.folder), u"f")), c.texts) << c.folder;
  }
}

// Lists counted in ordinal words, in words and in ordinal figures, in a
// document of each language: its own words where they are known, else
// figures with its ordinal ending, never English words.
TEST(ImportDocx, ListCountsAreInTheDocumentsLanguage) {
  struct Case {
    const char* language;  // the w:lang of the document's defaults
    std::vector<std::u16string> texts;
  };
  const Case cases[] = {
      {"it-IT",
       {u"Primo. a", u"Secondo. b", u"Terzo. c", u"Uno. a", u"Due. b", u"Tre. c", u"1º. a", u"2º. b", u"3º. c"}},
      {"pt-BR",
       {u"Primeiro. a", u"Segundo. b", u"Terceiro. c", u"Um. a", u"Dois. b", u"Três. c", u"1.º. a", u"2.º. b",
        u"3.º. c"}},
      {"nl-NL",
       {u"Eerste. a", u"Tweede. b", u"Derde. c", u"Een. a", u"Twee. b", u"Drie. c", u"1ste. a", u"2de. b", u"3de. c"}},
      {"pl-PL", {u"1.. a", u"2.. b", u"3.. c", u"1. a", u"2. b", u"3. c", u"1.. a", u"2.. b", u"3.. c"}},
      {"sv-SE", {u"1:a. a", u"2:a. b", u"3:e. c", u"1. a", u"2. b", u"3. c", u"1:a. a", u"2:a. b", u"3:e. c"}},
      // Japanese counts in Chinese numerals, its ordinals in figures.
      {"ja-JP", {u"1. a", u"2. b", u"3. c", u"\u4e00. a", u"\u4e8c. b", u"\u4e09. c", u"1. a", u"2. b", u"3. c"}},
      {"fi-FI", {u"1. a", u"2. b", u"3. c", u"1. a", u"2. b", u"3. c", u"1. a", u"2. b", u"3. c"}},
      {"en-US",
       {u"First. a", u"Second. b", u"Third. c", u"One. a", u"Two. b", u"Three. c", u"1st. a", u"2nd. b", u"3rd. c"}},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> parts = partsOf("lists/counts-by-language");
    parts["word/styles.xml"] = stylesXml("<w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"" +
                                         std::string(c.language) + "\"/></w:rPr></w:rPrDefault></w:docDefaults>");
    EXPECT_EQ(paragraphTexts(importDocx(zipOf(parts), u"f")), c.texts) << c.language;
  }
}

// A numbered paragraph counts in the language it is marked in: its own
// mark's, else its style's or the style that one is based on, else the
// document's (English here).
TEST(ImportDocx, ListCountsAreInTheParagraphsLanguage) {
  const std::string styles = stylesXml(
      "<w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"en-US\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:styleId=\"Italiano\"><w:rPr><w:lang w:val=\"it-IT\"/></w:rPr></w:style>"
      "<w:style w:styleId=\"Citazione\"><w:basedOn w:val=\"Italiano\"/></w:style>"
      "<w:style w:styleId=\"Plain\"><w:rPr><w:b/></w:rPr></w:style>");
  const auto marked = [](const char* tag) { return "<w:rPr><w:lang w:val=\"" + std::string(tag) + "\"/></w:rPr>"; };
  struct Case {
    const char* name;
    std::string style;
    std::string mark;  // the paragraph mark's properties
    std::string list;  // 1 counts in ordinal words, 2 in words
    std::u16string text;
    std::string runs = "";  // the runs' properties
  };
  const Case cases[] = {
      {"its own mark", "", marked("it-IT"), "1", u"Primo. a"},
      {"Dutch", "", marked("nl-NL"), "1", u"Eerste. a"},
      {"Portuguese", "", marked("pt-BR"), "1", u"Primeiro. a"},
      {"French", "", marked("fr-FR"), "2", u"Un. a"},
      {"German", "", marked("de-DE"), "2", u"Eins. a"},
      {"Japanese", "", marked("ja-JP"), "2", u"\u4e00. a"},
      {"its style", "Italiano", "", "1", u"Primo. a"},
      {"the style it is based on", "Citazione", "", "1", u"Primo. a"},
      {"its mark before its style", "Italiano", marked("nl-NL"), "1", u"Eerste. a"},
      {"a style that marks none", "Plain", "", "1", u"First. a"},
      {"its runs", "", "", "1", u"Primo. a", marked("it-IT")},
      {"its runs before its style", "Italiano", "", "1", u"Eerste. a", marked("nl-NL")},
      {"its mark before its runs", "", marked("nl-NL"), "1", u"Eerste. a", marked("it-IT")},
      {"none", "", "", "1", u"First. a"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> parts = partsOf("lists/counts-by-language");
    const std::string numbered = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + c.list + "\"/></w:numPr>";
    std::string paragraph = p("a", c.style, numbered + c.mark);
    paragraph.insert(paragraph.find("<w:r>") + 5, c.runs);
    parts["word/document.xml"] = documentXml(paragraph);
    parts["word/styles.xml"] = styles;
    EXPECT_EQ(paragraphTexts(importDocx(zipOf(parts), u"f")), std::vector<std::u16string>{c.text}) << c.name;
  }
}

// A list counted in letters runs "a" to "z", then doubles the letter from
// "aa" to "zz", then triples it, in lower and in upper case; an ordinal
// list's numbers take their English endings.
TEST(ImportDocx, LetterAndOrdinalListsSpellTheirCounts) {
  struct Case {
    const char* format;
    int count;
    std::u16string marker;
    const char* language = "en";
  };
  const Case cases[] = {
      {"lowerLetter", 1, u"a. "},
      {"lowerLetter", 25, u"y. "},
      {"lowerLetter", 26, u"z. "},
      {"lowerLetter", 27, u"aa. "},
      {"lowerLetter", 52, u"zz. "},
      {"lowerLetter", 53, u"aaa. "},
      {"upperLetter", 26, u"Z. "},
      {"upperLetter", 27, u"AA. "},
      {"upperLetter", 52, u"ZZ. "},
      {"upperLetter", 53, u"AAA. "},
      {"ordinal", 1, u"1st. "},
      {"ordinal", 2, u"2nd. "},
      {"ordinal", 3, u"3rd. "},
      {"ordinal", 4, u"4th. "},
      {"ordinal", 11, u"11th. "},
      {"ordinal", 12, u"12th. "},
      {"ordinal", 13, u"13th. "},
      {"ordinal", 21, u"21st. "},
      {"ordinal", 22, u"22nd. "},
      {"ordinal", 111, u"111th. "},
      {"ordinal", 0, u"0th. "},
      {"decimalEnclosedCircle", 1, u"\u2460. "},
      {"decimalEnclosedCircle", 35, u"\u325f. "},
      {"decimalEnclosedCircle", 36, u"\u32b1. "},
      {"decimalEnclosedCircle", 50, u"\u32bf. "},
      {"decimalEnclosedCircle", 51, u"51. "},
      {"decimalEnclosedCircle", 0, u"0. "},
      {"ordinalText", 1, u"First. "},
      {"ordinalText", 12, u"Twelfth. "},
      {"ordinalText", 21, u"Twenty-first. "},
      {"ordinalText", 40, u"Fortieth. "},
      {"ordinalText", 101, u"One hundred first. "},
      {"ordinalText", 3482, u"Three thousand four hundred eighty-second. "},
      {"cardinalText", 1000, u"One thousand. "},
      {"cardinalText", 1001, u"One thousand and one. "},
      // "And" comes only before a rest below a hundred.
      {"cardinalText", 1099, u"One thousand and ninety-nine. "},
      {"cardinalText", 1100, u"One thousand one hundred. "},
      {"ordinalText", 1099, u"One thousand and ninety-ninth. "},
      {"ordinalText", 1100, u"One thousand one hundredth. "},
      {"cardinalText", 3482, u"Three thousand four hundred eighty-two. "},
      {"cardinalText", 1, u"\u4e00. ", "ja"},
      {"cardinalText", 21, u"Ventuno. ", "it"},
      {"cardinalText", 23, u"Ventitré. ", "it"},
      {"cardinalText", 108, u"Centotto. ", "it"},
      {"cardinalText", 180, u"Centottanta. ", "it"},
      {"cardinalText", 1001, u"Milleuno. ", "it"},
      {"cardinalText", 21000, u"Ventunmila. ", "it"},
      {"cardinalText", 3482, u"Tremilaquattrocentottantadue. ", "it"},
      {"ordinalText", 10, u"Decimo. ", "it"},
      {"ordinalText", 11, u"Undicesimo. ", "it"},
      {"ordinalText", 21, u"Ventunesimo. ", "it"},
      {"ordinalText", 23, u"Ventitreesimo. ", "it"},
      {"ordinalText", 26, u"Ventiseiesimo. ", "it"},
      {"ordinalText", 100, u"Centesimo. ", "it"},
      {"ordinalText", 1000, u"Millesimo. ", "it"},
      {"ordinalText", 2000, u"Duemillesimo. ", "it"},
      {"cardinalText", 21, u"Vinte e um. ", "pt"},
      {"cardinalText", 100, u"Cem. ", "pt"},
      {"cardinalText", 101, u"Cento e um. ", "pt"},
      {"cardinalText", 1001, u"Mil e um. ", "pt"},
      {"cardinalText", 1100, u"Mil e cem. ", "pt"},
      {"cardinalText", 1201, u"Mil duzentos e um. ", "pt"},
      {"cardinalText", 3482, u"Três mil quatrocentos e oitenta e dois. ", "pt"},
      {"ordinalText", 21, u"Vigésimo primeiro. ", "pt"},
      {"ordinalText", 300, u"Trecentésimo. ", "pt"},
      {"ordinalText", 1001, u"Milésimo primeiro. ", "pt"},
      {"cardinalText", 22, u"Tweeëntwintig. ", "nl"},
      {"cardinalText", 31, u"Eenendertig. ", "nl"},
      {"cardinalText", 3482, u"Drieduizendvierhonderdtweeëntachtig. ", "nl"},
      {"ordinalText", 8, u"Achtste. ", "nl"},
      {"ordinalText", 12, u"Twaalfde. ", "nl"},
      {"ordinalText", 21, u"Eenentwintigste. ", "nl"},
      {"ordinalText", 101, u"Honderdeerste. ", "nl"},
      {"ordinalText", 103, u"Honderdderde. ", "nl"},
      {"ordinalText", 1000, u"Duizendste. ", "nl"},
      {"ordinal", 8, u"8ste. ", "nl"},
      {"ordinal", 12, u"12de. ", "nl"},
      {"ordinal", 21, u"21ste. ", "nl"},
      {"ordinal", 100, u"100ste. ", "nl"},
      {"ordinal", 11, u"11:e. ", "sv"},
      {"ordinal", 22, u"22:a. ", "sv"},
      {"ordinalText", 0, u"0. ", "it"},
      {"cardinalText", 1, u"Un. ", "fr"},
      {"cardinalText", 71, u"Soixante-et-onze. ", "fr"},
      {"cardinalText", 80, u"Quatre-vingts. ", "fr"},
      {"cardinalText", 99, u"Quatre-vingt-dix-neuf. ", "fr"},
      {"cardinalText", 200, u"Deux-cents. ", "fr"},
      {"cardinalText", 20000, u"Vingt-mille. ", "fr"},
      {"cardinalText", 3482, u"Trois-mille-quatre-cent-quatre-vingt-deux. ", "fr"},
      {"ordinalText", 1, u"Premier. ", "fr"},
      {"ordinalText", 3, u"Troisième. ", "fr"},
      {"ordinalText", 5, u"Cinquième. ", "fr"},
      {"ordinalText", 9, u"Neuvième. ", "fr"},
      {"ordinalText", 21, u"Vingt-et-unième. ", "fr"},
      {"ordinalText", 80, u"Quatre-vingtième. ", "fr"},
      {"ordinalText", 1000, u"Millième. ", "fr"},
      {"ordinalText", 200, u"Deux-centième. ", "fr"},
      {"ordinal", 1, u"1ᵉʳ. ", "fr"},
      {"ordinal", 2, u"2ᵉ. ", "fr"},
      {"cardinalText", 1, u"Eins. ", "de"},
      {"cardinalText", 21, u"Einundzwanzig. ", "de"},
      {"cardinalText", 101, u"Einhunderteins. ", "de"},
      {"cardinalText", 3482, u"Dreitausendvierhundertzweiundachtzig. ", "de"},
      {"ordinalText", 1, u"Erste. ", "de"},
      {"ordinalText", 3, u"Dritte. ", "de"},
      {"ordinalText", 7, u"Siebte. ", "de"},
      {"ordinalText", 19, u"Neunzehnte. ", "de"},
      {"ordinalText", 20, u"Zwanzigste. ", "de"},
      {"ordinalText", 100, u"Einhundertste. ", "de"},
      {"ordinalText", 1001, u"Eintausenderste. ", "de"},
      {"ordinal", 3, u"3.. ", "de"},
      {"cardinalText", 1, u"Uno. ", "es"},
      {"cardinalText", 16, u"Dieciséis. ", "es"},
      {"cardinalText", 100, u"Cien. ", "es"},
      {"cardinalText", 101, u"Ciento uno. ", "es"},
      {"cardinalText", 3482, u"Tres mil cuatrocientos ochenta y dos. ", "es"},
      {"cardinalText", 21000, u"Veintiún mil. ", "es"},
      {"ordinalText", 1, u"Primero. ", "es"},
      {"ordinalText", 11, u"Decimoprimero. ", "es"},
      {"ordinalText", 18, u"Decimoctavo. ", "es"},
      {"ordinalText", 21, u"Vigesimoprimero. ", "es"},
      {"ordinalText", 31, u"Trigésimo primero. ", "es"},
      {"ordinalText", 28, u"Vigesimooctavo. ", "es"},
      {"ordinalText", 21000, u"Veintiún milésimo. ", "es"},
      {"ordinal", 1, u"1.º. ", "es"},
      {"cardinalText", 1, u"Один. ", "ru"},
      {"cardinalText", 2000, u"Две тысячи. ", "ru"},
      {"cardinalText", 5000, u"Пять тысяч. ", "ru"},
      {"ordinalText", 1, u"Первый. ", "ru"},
      {"ordinalText", 11, u"Одиннадцатый. ", "ru"},
      {"ordinalText", 40, u"Сороковой. ", "ru"},
      {"ordinalText", 200, u"Двухсотый. ", "ru"},
      {"ordinalText", 3000, u"Трёхтысячный. ", "ru"},
      {"ordinalText", 3482, u"Три тысячи четыреста восемьдесят второй. ", "ru"},
      {"ordinal", 1, u"1-й. ", "ru"},
      {"ordinal", 0, u"0. ", "ru"},
      {"chineseCounting", 1, u"一. "},
      {"chineseCounting", 20, u"二十. "},
      {"chineseCounting", 101, u"一百零一. "},
      {"chineseCounting", 110, u"一百一十. "},
      {"chineseCountingThousand", 1010, u"一千零一十. "},
      {"chineseCountingThousand", 10010, u"一万零一十. "},
      {"ideographTraditional", 1, u"甲. "},
      {"ideographTraditional", 10, u"癸. "},
  };
  for (const Case& c : cases) {
    const std::string part =
        "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"" +
        std::to_string(c.count) + "\"/><w:numFmt w:val=\"" + c.format +
        "\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
    docx::ListNumbering numbering(part);
    EXPECT_EQ(numbering.next("1", 0, c.language), c.marker) << c.format << " " << c.count << " " << c.language;
  }
}

}  // namespace
}  // namespace tavro::exporting

namespace tavro::exporting {
namespace {

using namespace testing;

// Word's paragraphs as the author accepted them: a drop cap starts the
// paragraph after it, a deleted paragraph mark joins two paragraphs, and a
// list item with an outline level of its own stays an item with its bold.
TEST(ImportDocx, DropCapsDeletedParagraphMarksAndOutlinedListItems) {
  struct Case {
    const char* folder;
    std::vector<ImportedDocument> documents;
  };
  const Case cases[] = {
      {"faults/drop-cap", {{u"f", {para(u"Drop cap."), para(u"Next."), para(u"L")}, 1}}},
      {"faults/deleted-paragraph-mark",
       {{u"f", {para(u"One sentence runs on."), para(u"Another."), para(u"Kept."), kSceneBreak, para(u"After.")}, 1}}},
      {"faults/bold-list-items",
       {{u"f",
         {ParagraphBlock{{plain(u"1. "), bold(u"Bold item")}},
          ParagraphBlock{{plain(u"2. Plain item, "), bold(u"bold end")}}},
         1},
        {u"A heading", {}, 1, true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(importDocx(packageOf(c.folder), u"f"), c.documents) << c.folder;
}

// Text that Word writes in shapes of its own reads as the text it shows:
// ruby's base without its reading, in a paragraph and as a whole document,
// and a document in the Strict form of the standard.
TEST(ImportDocx, TextWrittenInWordsOwnShapesReads) {
  struct Case {
    const char* folder;
    std::vector<ImportedDocument> documents;
  };
  const Case cases[] = {
      {"faults/ruby",
       {{u"f",
         {para(u"\u6771\u4eac\u306b\u884c\u304f\u3002"),
          ParagraphBlock{{plain(u"The "), bold(u"\u5bcc\u58eb"), plain(u" mountain.")}}},
         1}}},
      {"faults/all-ruby", {{u"f", {para(u"\u5c71\u5ddd")}, 1}}},
      // A Strict document: its main namespace and its relationships' are
      // the standard's other ones.
      {"faults/strict",
       {{u"Soup",
         {para(u"\u2022 Salt"), para(u"\u2022 Pepper"), para(u"1. Boil"), para(u"2. Serve"), para(u"North"),
          para(u"South"), para(u"East"), para(u"West"), ParagraphBlock{{italic(u"Ends here.")}}},
         1,
         true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(importDocx(packageOf(c.folder), u"f"), c.documents) << c.folder;
}

// A heading numbered through its style or its own numbering keeps its
// number in its title, in the figures of legal numbering where a level
// asks for them; a heading taken out of its list has none.
TEST(ImportDocx, NumberedHeadingsKeepTheirNumbers) {
  const std::vector<ImportedDocument> expected{
      {u"Article I. Definitions", {}, 1, true},
      {u"Section 1.01 Terms",
       {HeadingBlock{1, u"(a) Scope"}, para(u"Words mean what they say."), HeadingBlock{1, u"(b) Limits"}},
       2,
       true},
      {u"Section 1.02 More", {}, 2, true},
      {u"Article II. Duties", {}, 1, true},
      {u"1. Introduction", {}, 1, true},
      {u"2. Background", {}, 1, true},
      {u"\u7b2c1\u6761 \u7dcf\u5247", {para(u"Text.")}, 1, true},
      {u"Plain again", {}, 1, true},
  };
  EXPECT_EQ(importDocx(packageOf("lists/numbered-headings"), u"f"), expected);
}

}  // namespace
}  // namespace tavro::exporting
