/*
 * Builds a Word file as a zip of XML parts, each part put together by string concatenation from
 * one manuscript. exportDocx drives it: the fixed content types and relationships go in first,
 * then the body, styles, header and core properties made for this manuscript. Body text passes
 * from blocks through paragraph to run, where it is cleaned and escaped. The parts refer to each
 * other by plain strings (part names, relationship ids, style ids), so a change to one of these
 * has to be made wherever it is repeated.
 */
#include <algorithm>

#include "docx_names.hpp"
#include "tavro_export/docx.hpp"
#include "tavro_export/emphasis.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_export/zip_writer.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::exporting {

namespace {

constexpr const char* kStandaloneXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Part names here start at the package root with a slash and must match the entries exportDocx
// adds. Without its Override a part would fall back to the plain application/xml of the xml
// Default and not be known as a document, styles or header part.
const std::string kContentTypes =
    std::string(kStandaloneXmlDeclaration) +
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/header1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

// Targets resolve from the package root, since this is the relationship part of the package
// itself.
const std::string kPackageRels =
    std::string(kStandaloneXmlDeclaration) +
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"" +
    docx::kOfficeDocumentRel +
    "\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"" +
    docx::kCorePropertiesRel +
    "\" Target=\"docProps/core.xml\"/>"
    "</Relationships>";

// Targets resolve from the word folder, where document.xml lies, so "styles.xml" means
// word/styles.xml. documentXml names the header by the id rId2; renumbering here has to reach its
// headerReference too.
const std::string kDocumentRels =
    std::string(kStandaloneXmlDeclaration) +
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"" +
    docx::kStylesRel +
    "\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"" +
    docx::kHeaderRel +
    "\" Target=\"header1.xml\"/>"
    "</Relationships>";

const std::string kWordNamespaces =
    std::string(" xmlns:w=\"") + docx::kWordNs + "\" xmlns:r=\"" + docx::kRelationshipsNs + "\"";

// Compiled once, on first use. The pattern has no quantifier, so two line feeds in a row are two
// matches and give two breaks.
const platform::Regex& tabOrLineFeed() {
  static const platform::Regex re(u"[\\t\\n]");
  return re;
}

// Splits the text at tabs and line feeds, which WordprocessingML writes as elements of their own:
// "a\tb" becomes a w:t with "a", a w:tab and a w:t with "b". Bold comes before italic in the
// parameters, the reverse of ExportRun's field order; as both are bool, a swap would compile.
std::string run(std::u16string_view text, bool bold = false, bool italic = false) {
  std::string out = "<w:r>";
  if (bold || italic) out += std::string("<w:rPr>") + (bold ? "<w:b/>" : "") + (italic ? "<w:i/>" : "") + "</w:rPr>";
  // Cleaned before the search, because the match positions index this string and not the one
  // passed in.
  const std::u16string clean = stripInvalidXml(text);
  std::size_t start = 0;
  auto writeText = [&](std::size_t end) {
    // Skips the empty stretch before a leading tab or between two breaks. The preserve attribute
    // keeps spaces at the ends of the text, which matter where a sentence is split over runs of
    // different emphasis.
    if (end > start) out += "<w:t xml:space=\"preserve\">" + xmlEscape(clean.substr(start, end - start)) + "</w:t>";
  };
  for (const auto& match : tabOrLineFeed().allMatches(clean)) {
    writeText(match.span.start);
    out += clean[match.span.start] == u'\t' ? "<w:tab/>" : "<w:br/>";
    start = match.span.end;
  }
  // Writes what follows the last match, or the whole text when there was none.
  writeText(clean.size());
  return out + "</w:r>";
}

// A null styleId leaves out w:pStyle, so the paragraph takes the default style, Normal.
// Normalizing first drops empty runs and joins neighbours of equal emphasis; with no text left,
// the paragraph is still written, and still carries its style and page break.
std::string paragraph(const char* styleId, const std::vector<ExportRun>& runs, bool pageBreak) {
  std::string out = "<w:p>";
  if (styleId || pageBreak) {
    out += "<w:pPr>";
    if (styleId) out += std::string("<w:pStyle w:val=\"") + styleId + "\"/>";
    if (pageBreak) out += "<w:pageBreakBefore/>";
    out += "</w:pPr>";
  }
  for (const ExportRun& r : normalizeRuns(runs)) out += run(r.text, r.bold, r.italic);
  return out + "</w:p>";
}

std::string plainParagraph(const char* styleId, std::u16string text, bool pageBreak) {
  return paragraph(styleId, {ExportRun{std::move(text)}}, pageBreak);
}

// Picks the style and runs by the kind of block. Whatever is not a paragraph, heading or script
// element ends up as the scene separator, so a new kind of block needs a branch of its own above
// the last line.
std::string blockParagraph(const ExportManuscript& manuscript, const ExportBlock& block, bool pageBreak) {
  if (const auto* p = std::get_if<ParagraphBlock>(&block)) return paragraph(nullptr, p->runs, pageBreak);
  if (const auto* h = std::get_if<HeadingBlock>(&block)) {
    // Levels count from 1 and the array from 0.
    return paragraph(docx::kHeadingStyles[writtenLevel(*h) - 1], headingRuns(*h), pageBreak);
  }
  if (const auto* s = std::get_if<ScriptBlock>(&block)) {
    // The styles set names and headings in capitals, so the runs keep the author's case.
    std::vector<ExportRun> runs = scriptRuns(*s);
    if (s->kind == ScriptElementKind::parenthetical) runs = displayScriptRuns(*s);
    return paragraph(docx::scriptStyleId(s->kind), runs, pageBreak);
  }
  return plainParagraph(docx::kSceneBreakStyle, manuscript.sceneSeparator, pageBreak);
}

std::string documentXml(const ExportManuscript& manuscript) {
  std::string out = std::string(kStandaloneXmlDeclaration) + "<w:document" + kWordNamespaces + "><w:body>";
  out += plainParagraph(docx::kWordCountStyle, approximateWordCount(manuscript), false);
  out += plainParagraph(docx::kTitleStyle, manuscript.title, false);
  if (const std::u16string* author = manuscript.presentAuthor()) {
    out += plainParagraph(docx::kBylineStyle, u"by " + *author, false);
  }
  // Starts true so that the first block leaves the title page. The flag is cleared only once a
  // block is written, so a chapter without blocks hands its break on to the next block, even one
  // in a later document.
  bool pendingBreak = true;
  for (std::size_t i = 0; i < manuscript.documents.size(); ++i) {
    const ExportDocument& document = manuscript.documents[i];
    if (i > 0 && document.startsChapter && manuscript.chaptersOnNewPage) pendingBreak = true;
    for (const ExportBlock& block : document.blocks) {
      out += blockParagraph(manuscript, block, pendingBreak);
      pendingBreak = false;
    }
  }
  // Section properties have to be the last child of the body. Lengths are in twentieths of a
  // point, 1440 to the inch: the page is 8.5 by 11 inches, with a left margin of 1.5 inches for a
  // script and 1 inch otherwise. titlePg gives the first page a header of its own, and as none is
  // defined the title page shows none.
  out +=
      "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId2\"/>"
      "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
      "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"" +
      std::string(manuscript.isScript() ? "2160" : "1440") +
      "\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/><w:titlePg/></w:sectPr>";
  return out + "</w:body></w:document>";
}

// Writes the children in the order the schema sets: name, basedOn, next, qFormat, pPr, rPr. The
// two property strings go in as raw XML, so callers must keep the schema's order inside them as
// well.
std::string style(const std::string& id, const std::string& name, const std::string& paragraphProperties,
                  bool isDefault, const std::string& runProperties) {
  std::string out = "<w:style w:type=\"paragraph\"" + std::string(isDefault ? " w:default=\"1\"" : "") +
                    " w:styleId=\"" + id + "\"><w:name w:val=\"" + name + "\"/>";
  // Normal is the root and cannot be based on itself. The others inherit its spacing and indent
  // unless they set their own.
  if (id != "Normal") out += "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/>";
  out += "<w:qFormat/>";
  if (!paragraphProperties.empty()) out += "<w:pPr>" + paragraphProperties + "</w:pPr>";
  if (!runProperties.empty()) out += "<w:rPr>" + runProperties + "</w:rPr>";
  return out + "</w:style>";
}

std::string scriptStyleDefs() {
  const std::string before = "<w:spacing w:before=\"240\"/>";
  // The schema orders run properties b before caps: strict readers refuse
  // the other order.
  return style("TavroSceneHeading", "Scene Heading", "<w:keepNext/>" + before, false, "<w:b/><w:caps/>") +
         style("TavroAction", "Action", before, false, "") +
         style("TavroCharacter", "Character",
               "<w:keepNext/>" + before + "<w:ind w:left=\"3168\" w:right=\"0\" w:firstLine=\"0\"/>", false,
               "<w:caps/>") +
         style("TavroParenthetical", "Parenthetical",
               "<w:keepNext/><w:ind w:left=\"2304\" w:right=\"3456\" w:firstLine=\"0\"/>", false, "") +
         style("TavroDialogue", "Dialogue", "<w:ind w:left=\"1440\" w:right=\"2160\" w:firstLine=\"0\"/>", false, "") +
         style("TavroTransition", "Transition", before + "<w:jc w:val=\"right\"/>", false, "<w:caps/>") +
         style("TavroShot", "Shot", "<w:keepNext/>" + before, false, "<w:caps/>") +
         style("TavroActHeading", "Act Heading", "<w:keepNext/>" + before + "<w:jc w:val=\"center\"/>", false,
               "<w:caps/><w:u w:val=\"single\"/>");
}

// The ids are spelled out here, while the body takes its ids from the docx constants; the two must
// agree for a paragraph to find its style.
std::string stylesXml(bool script) {
  const std::string font = script ? "Courier New" : "Times New Roman";
  const std::string fontElement = "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\" w:cs=\"" + font + "\"/>";
  // Sizes are in half-points, so 24 is 12 point.
  const std::string size = "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>";
  // Undoes the half-inch first-line indent that prose styles inherit from Normal; centred text
  // would otherwise sit off centre.
  const std::string noIndent = "<w:ind w:firstLine=\"0\"/>";
  const std::string centre = "<w:jc w:val=\"center\"/>";
  std::string out = std::string(kStandaloneXmlDeclaration) + "<w:styles xmlns:w=\"" + docx::kWordNs + "\">" +
                    "<w:docDefaults><w:rPrDefault><w:rPr>" + fontElement + size +
                    "<w:lang w:val=\"en-US\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>";
  // A line value of 240 is single spacing and 480 double, so scripts are set single and prose
  // double.
  out += style("Normal", "Normal",
               script ? "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
                      : "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"480\" w:lineRule=\"auto\"/>"
                        "<w:ind w:firstLine=\"720\"/>",
               true, fontElement + size);
  out += style(
      "Heading1", "heading 1",
      "<w:keepNext/><w:spacing w:before=\"2880\" w:after=\"480\"/>" + noIndent + centre + "<w:outlineLvl w:val=\"0\"/>",
      false, "");
  out += style(
      "Heading2", "heading 2",
      "<w:keepNext/><w:spacing w:before=\"480\" w:after=\"240\"/>" + noIndent + centre + "<w:outlineLvl w:val=\"1\"/>",
      false, "");
  // Outline levels count from 0, so Heading3 gets level 2. Level 3 is bold, and 4 to 6 are bold
  // italic.
  for (int level = 3; level <= 6; ++level) {
    out += style("Heading" + std::to_string(level), "heading " + std::to_string(level),
                 "<w:keepNext/><w:spacing w:before=\"240\"/>" + noIndent + "<w:outlineLvl w:val=\"" +
                     std::to_string(level - 1) + "\"/>",
                 false, level == 3 ? "<w:b/>" : "<w:b/><w:i/>");
  }
  out += style("TavroSceneBreak", "Tavro Scene Break", noIndent + centre, false, "");
  out += style("TavroTitle", "Tavro Title", "<w:spacing w:before=\"4320\"/>" + noIndent + centre, false, "<w:caps/>");
  out += style("TavroByline", "Tavro Byline", noIndent + centre, false, "");
  out += style("TavroWordCount", "Tavro Word Count",
               "<w:spacing w:line=\"240\" w:lineRule=\"auto\"/>" + noIndent + "<w:jc w:val=\"right\"/>", false, "");
  if (script) out += scriptStyleDefs();
  return out + "</w:styles>";
}

// Gives "Last / TITLE / " and the page number for an author "First Last". With no author, or one
// of white space alone, the line starts at the title.
std::string headerXml(const ExportManuscript& manuscript) {
  std::vector<std::u16string> parts;
  if (manuscript.author) {
    // Trimming comes first because a trailing space would be the last match, and the text after
    // it, taken as the surname, would be empty.
    const std::u16string trimmed = trim(*manuscript.author);
    if (!trimmed.empty()) {
      static const platform::Regex space(u"\\s+");
      const auto matches = space.allMatches(trimmed);
      parts.push_back(matches.empty() ? trimmed : trimmed.substr(matches.back().span.end));
    }
  }
  parts.push_back(platform::toUpperCase(manuscript.title));
  // An empty last part makes join end with the separator, just before the page number.
  parts.emplace_back();
  // The paragraph has no style, so it sets its own spacing and indent over Normal's. The "1" is
  // the field's stored result, shown until the reader works out the real page.
  return std::string(kStandaloneXmlDeclaration) + "<w:hdr" + kWordNamespaces +
         "><w:p><w:pPr><w:spacing w:line=\"240\" w:lineRule=\"auto\"/><w:ind w:firstLine=\"0\"/>"
         "<w:jc w:val=\"right\"/></w:pPr>" +
         run(join(parts, u" / ")) + "<w:fldSimple w:instr=\" PAGE \">" + run(u"1") + "</w:fldSimple></w:p></w:hdr>";
}

// The stamp goes in unescaped and must already be a W3CDTF date and time; it serves as both
// creation and modification time.
std::string coreXml(const ExportManuscript& manuscript, const std::string& stamp) {
  std::string out = std::string(kStandaloneXmlDeclaration) +
                    "<cp:coreProperties "
                    "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                    "<dc:title>" +
                    xmlEscape(manuscript.title) + "</dc:title>";
  if (manuscript.author) out += "<dc:creator>" + xmlEscape(*manuscript.author) + "</dc:creator>";
  out += "<dc:language>" + xmlEscape(platform::toUtf16(manuscript.language)) + "</dc:language>";
  out += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + stamp + "</dcterms:created>";
  out += "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + stamp + "</dcterms:modified>";
  return out + "</cp:coreProperties>";
}

}  // namespace

// The one time passed in goes to the zip writer and the core properties alike, so the output does
// not depend on a clock read here. isScript picks the styles just as it picks the margin in
// documentXml.
std::string exportDocx(const ExportManuscript& manuscript, std::chrono::system_clock::time_point now) {
  ZipWriter zip(now);
  zip.add("[Content_Types].xml", kContentTypes);
  zip.add("_rels/.rels", kPackageRels);
  zip.add("word/_rels/document.xml.rels", kDocumentRels);
  zip.add("word/document.xml", documentXml(manuscript));
  zip.add("word/styles.xml", stylesXml(manuscript.isScript()));
  zip.add("word/header1.xml", headerXml(manuscript));
  zip.add("docProps/core.xml", coreXml(manuscript, isoSeconds(now)));
  return zip.finish();
}

}  // namespace tavro::exporting
