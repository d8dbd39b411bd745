/*
 * Turns a manuscript into the bytes of an EPUB 3 book. exportEpub groups the documents into
 * chapter files, renders each block to XHTML and hands the pages, navigation, style sheet and
 * package file to a ZipWriter. The parts refer to one another by name: chapterFile gives the file
 * names used in the archive, manifest and navigation, and docId gives the section ids that
 * navigation links point to, so both sides of each pair have to change together. Helpers return
 * markup as strings, and text from the manuscript is escaped at the point where it enters them.
 */
#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tavro_export/emphasis.hpp"
#include "tavro_export/epub.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_export/zip_writer.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::exporting {

// getrandom may deliver fewer bytes than asked for, so the loop asks again for the rest from where
// the last call stopped. A size of 0 returns without a call.
void systemRandomBytes(std::uint8_t* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = getrandom(buffer + filled, size - filled, 0);
    if (n < 0) throw std::runtime_error("The system's random source failed.");
    filled += static_cast<std::size_t>(n);
  }
}

namespace {

// An XML declaration may only stand at the very start of a file, so callers put this before
// anything else.
constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

struct Chapter {
  std::vector<std::size_t> positions;  // indices into the manuscript's documents
};

// A chapter becomes one XHTML file. The first document opens one even without startsChapter, so no
// chapter is ever without positions; exportEpub relies on this when it reads positions[0].
std::vector<Chapter> splitChapters(const ExportManuscript& manuscript) {
  std::vector<Chapter> chapters;
  for (std::size_t i = 0; i < manuscript.documents.size(); ++i) {
    if (chapters.empty() || manuscript.documents[i].startsChapter) chapters.emplace_back();
    chapters.back().positions.push_back(i);
  }
  return chapters;
}

// Index 0 gives "chapter-001.xhtml" and index 999 gives "chapter-1000.xhtml". The size check keeps
// the unsigned subtraction from wrapping for numbers longer than three digits.
std::string chapterFile(std::size_t index) {
  std::string number = std::to_string(index + 1);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return "chapter-" + number + ".xhtml";
}

std::string docId(std::size_t position) { return "doc-" + std::to_string(position + 1); }

// The names are looked up by the enum's numeric value, so their order has to follow
// ScriptElementKind. They also complete the "script-" class names that kScriptCss selects on.
std::string kebab(ScriptElementKind kind) {
  static const char* names[] = {"scene-heading", "action",     "character", "dialogue",
                                "parenthetical", "transition", "shot",      "act-heading"};
  return names[static_cast<int>(kind)];
}

// Escaped, with every line feed as an empty br element.
std::string escapeWithBreaks(std::u16string_view text) {
  std::vector<std::string> lines;
  // Each line is escaped before the breaks are put in, as escaping the joined text would turn the
  // br tags into visible text.
  for (const std::u16string& line : split(text, u"\n")) lines.push_back(xmlEscape(line));
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "<br/>" : "") + lines[i];
  return out;
}

std::string runsHtml(const std::vector<ExportRun>& runs) {
  std::string out;
  for (const ExportRun& run : normalizeRuns(runs)) {
    std::string piece = escapeWithBreaks(run.text);
    // Italic is wrapped first, so a run that is both reads "<strong><em>text</em></strong>",
    // properly nested.
    if (run.italic) piece = "<em>" + piece + "</em>";
    if (run.bold) piece = "<strong>" + piece + "</strong>";
    out += piece;
  }
  return out;
}

// The body is inserted as it is and must already be well-formed XHTML. An empty title falls back
// to the manuscript's, so that a chapter without a title still names its page.
std::string xhtml(const ExportManuscript& manuscript, std::u16string_view title, const std::string& body) {
  return std::string(kXmlDeclaration) + "<!DOCTYPE html>\n" +
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
         "xml:lang=\"en\" lang=\"en\"><head><meta charset=\"UTF-8\"/><title>" +
         xmlEscape(title.empty() ? std::u16string_view(manuscript.title) : title) +
         "</title><link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/></head><body>" + body +
         "</body></html>";
}

// The id comes from the position in the whole manuscript, not in the chapter, which keeps it
// unique across files and equal to the one nav links to.
std::string documentSection(const ExportManuscript& manuscript, std::size_t position, const ExportDocument& document) {
  std::string out =
      "<section id=\"" + docId(position) + "\"" + (document.depth == 0 ? " epub:type=\"chapter\"" : "") + ">";
  for (const ExportBlock& block : document.blocks) {
    if (const auto* p = std::get_if<ParagraphBlock>(&block)) {
      out += "<p>" + runsHtml(p->runs) + "</p>";
    } else if (const auto* h = std::get_if<HeadingBlock>(&block)) {
      const std::string tag = "h" + std::to_string(writtenLevel(*h));
      out += "<" + tag + ">" + xmlEscape(h->text) + "</" + tag + ">";
    } else if (const auto* s = std::get_if<ScriptBlock>(&block)) {
      out += "<p class=\"script-" + kebab(s->kind) + "\">" + escapeWithBreaks(displayScriptText(*s)) + "</p>";
    } else {
      // Every block that is not a paragraph, heading or script element ends up here, so a new kind
      // of block needs a branch of its own above.
      out += "<p class=\"scene-break\" role=\"separator\">" + xmlEscape(manuscript.sceneSeparator) + "</p>";
    }
  }
  return out + "</section>";
}

std::string titlePage(const ExportManuscript& manuscript) {
  std::string body = "<section class=\"titlepage\" epub:type=\"titlepage\"><h1 class=\"book-title\">" +
                     xmlEscape(manuscript.title) + "</h1>";
  if (manuscript.author) body += "<p class=\"author\">" + xmlEscape(*manuscript.author) + "</p>";
  return xhtml(manuscript, manuscript.title, body + "</section>");
}

// Builds a contents list of two levels. Depths 0, 1, 2, 0 for A, B, C, D give "A" holding "B" and
// "C" side by side, then "D": anything deeper than 0 shares one nested list. The open flags live
// across chapters, so a nested document stays under its parent even when it starts another file.
std::string nav(const ExportManuscript& manuscript, const std::vector<Chapter>& chapters) {
  std::string entries;
  bool outerOpen = false;
  bool nestedOpen = false;
  for (std::size_t c = 0; c < chapters.size(); ++c) {
    for (std::size_t position : chapters[c].positions) {
      const ExportDocument& document = manuscript.documents[position];
      const std::string link = "<a href=\"" + chapterFile(c) + "#" + docId(position) + "\">" +
                               (document.title.empty() ? "Untitled" : xmlEscape(document.title)) + "</a>";
      // With no outer item open yet, a first document of depth 1 or more takes the other branch
      // and is listed at the top level.
      if (document.depth > 0 && outerOpen) {
        if (!nestedOpen) entries += "<ol>";
        nestedOpen = true;
        entries += "<li>" + link + "</li>";
      } else {
        if (nestedOpen) entries += "</ol>";
        if (outerOpen) entries += "</li>";
        nestedOpen = false;
        outerOpen = true;
        // The item stays open because a nested list for the following documents belongs inside it;
        // the next outer entry or the end of the loop closes it.
        entries += "<li>" + link;
      }
    }
  }
  if (nestedOpen) entries += "</ol>";
  if (outerOpen) entries += "</li>";
  // A navigation list needs at least one item, so an empty manuscript links to its title page.
  if (manuscript.documents.empty())
    entries = "<li><a href=\"title.xhtml\">" + xmlEscape(manuscript.title) + "</a></li>";
  std::string body = "<nav epub:type=\"toc\" id=\"toc\"><h1>Contents</h1><ol>" + entries + "</ol></nav>" +
                     "<nav epub:type=\"landmarks\" hidden=\"\"><ol><li><a epub:type=\"titlepage\" "
                     "href=\"title.xhtml\">Title Page</a></li>";
  // The fixed name equals chapterFile(0).
  if (!chapters.empty()) body += "<li><a epub:type=\"bodymatter\" href=\"chapter-001.xhtml\">Start</a></li>";
  return xhtml(manuscript, manuscript.title, body + "</ol></nav>");
}

// The identifier and modified date are inserted without escaping. The hrefs are relative to
// content.opf, hence no "OEBPS/" in them.
std::string opf(const ExportManuscript& manuscript, std::size_t chapterCount, const std::string& identifier,
                const std::string& modified) {
  std::string out =
      std::string(kXmlDeclaration) +
      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"bookid\" xml:lang=\"en\">"
      "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"bookid\">" +
      identifier + "</dc:identifier><dc:title>" + xmlEscape(manuscript.title) + "</dc:title>";
  if (manuscript.author) out += "<dc:creator>" + xmlEscape(*manuscript.author) + "</dc:creator>";
  out += "<dc:language>" + xmlEscape(platform::toUtf16(manuscript.language)) + "</dc:language>" +
         "<meta property=\"dcterms:modified\">" + modified + "</meta></metadata><manifest>" +
         "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
         "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>"
         "<item id=\"title\" href=\"title.xhtml\" media-type=\"application/xhtml+xml\"/>";
  for (std::size_t i = 0; i < chapterCount; ++i) {
    out += "<item id=\"ch" + std::to_string(i + 1) + "\" href=\"" + chapterFile(i) +
           "\" media-type=\"application/xhtml+xml\"/>";
  }
  out += "</manifest><spine><itemref idref=\"title\"/>";
  // The spine sets the reading order, and its idrefs must repeat the manifest's ids, "ch1"
  // onwards. The navigation page is in the manifest only.
  for (std::size_t i = 0; i < chapterCount; ++i) out += "<itemref idref=\"ch" + std::to_string(i + 1) + "\"/>";
  return out + "</spine></package>";
}

std::string uuidUrn(const RandomBytes& random) {
  std::uint8_t bytes[16];
  random(bytes, sizeof bytes);
  // These two lines set the version 4 and variant bits of a random UUID: a byte 6 of 0xFF becomes
  // 0x4F, and a byte 8 of 0xFF becomes 0xBF.
  bytes[6] = (bytes[6] & 0x0F) | 0x40;
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  std::string out = "urn:uuid:";
  for (int i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the usual groups of 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    out += hex;
  }
  return out;
}

const char* kScriptCss =
    "body { font-family: \"Courier New\", Courier, monospace; margin: 0 5%; }\n"
    "h1, h2 { text-align: center; }\n"
    "p { margin: 0; }\n"
    ".script-scene-heading { font-weight: bold; margin-top: 1.5em; }\n"
    ".script-action, .script-shot { margin-top: 1em; }\n"
    ".script-character { margin: 1em 0 0 40%; }\n"
    ".script-parenthetical { margin-left: 30%; margin-right: 25%; }\n"
    ".script-dialogue { margin-left: 20%; margin-right: 20%; }\n"
    ".script-transition { text-align: right; margin-top: 1em; }\n"
    ".script-act-heading { text-align: center; text-decoration: underline; margin-top: 2em; }\n"
    ".scene-break { text-align: center; margin: 1em 0; }\n"
    ".titlepage { text-align: center; margin-top: 30%; }\n"
    ".author { text-align: center; }\n";

// Each h1 starts a new page, except the title page's: its book-title class outranks the plain h1
// rule. Paragraphs are indented unless they directly follow one of the listed headings or a scene
// break.
const char* kProseCss =
    "body { font-family: serif; line-height: 1.5; margin: 0 5%; }\n"
    "h1 { text-align: center; margin: 3em 0 1.5em; page-break-before: always; break-before: page; }\n"
    "h2 { text-align: center; margin: 2em 0 1em; }\n"
    "h3, h4, h5, h6 { margin: 1.5em 0 0.5em; }\n"
    "p { margin: 0; text-indent: 1.5em; }\n"
    "h1 + p, h2 + p, h3 + p, h4 + p, .scene-break + p { text-indent: 0; }\n"
    ".scene-break { text-align: center; text-indent: 0; margin: 1em 0; }\n"
    ".titlepage { text-align: center; margin-top: 30%; }\n"
    ".book-title { page-break-before: auto; break-before: auto; }\n"
    ".author { text-align: center; text-indent: 0; font-style: italic; }\n";

}  // namespace

std::string exportEpub(const ExportManuscript& manuscript, std::chrono::system_clock::time_point now,
                       const RandomBytes& random) {
  const std::vector<Chapter> chapters = splitChapters(manuscript);
  ZipWriter zip(now);
  // The EPUB container format requires this entry to come first and uncompressed, so that readers
  // can recognise the file by its opening bytes.
  zip.add("mimetype", "application/epub+zip", ZipWriter::Method::stored);
  zip.add("META-INF/container.xml",
          std::string(kXmlDeclaration) +
              "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
              "<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
              "</rootfiles></container>");
  zip.add("OEBPS/title.xhtml", titlePage(manuscript));
  for (std::size_t c = 0; c < chapters.size(); ++c) {
    std::string body;
    for (std::size_t position : chapters[c].positions) {
      body += documentSection(manuscript, position, manuscript.documents[position]);
    }
    // The page takes the title of the chapter's first document.
    zip.add("OEBPS/" + chapterFile(c), xhtml(manuscript, manuscript.documents[chapters[c].positions[0]].title, body));
  }
  zip.add("OEBPS/nav.xhtml", nav(manuscript, chapters));
  zip.add("OEBPS/style.css", manuscript.isScript() ? kScriptCss : kProseCss);
  // The identifier is drawn anew at each export, while the modified date shares its time with the
  // archive.
  zip.add("OEBPS/content.opf", opf(manuscript, chapters.size(), uuidUrn(random), isoSeconds(now)));
  return zip.finish();
}

}  // namespace tavro::exporting
