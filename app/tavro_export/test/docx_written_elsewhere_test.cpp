// Our DOCX reader on files that LibreOffice (from a generated flat ODT) and
// pandoc (from generated Markdown) write, against pandoc's own reading of
// the same files.
#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"
#include "tavro_export/docx.hpp"
#include "tavro_export/emphasis.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/testing/temp_folder.hpp"
#include "tool_support.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using platform::toUtf16;

// A block as both readers can tell it: a heading with its level, or a paragraph's runs.
struct Seen {
  // "H" with the level, such as "H2", or "P" for a paragraph.
  std::string kind;
  std::vector<ExportRun> runs;
  // Compares kind and runs, which lets whole lists be compared and one entry be found with
  // std::find.
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Seen.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Seen& seen, std::ostream* out) {
  *out << seen.kind << ":";
  for (const ExportRun& run : seen.runs) {
    *out << " ";
    exporting::PrintTo(run, out);
  }
}

// Declared ahead because the two functions call each other: a note among the inlines holds blocks,
// and those blocks hold inlines again.
std::u16string pandocText(const nlohmann::json& blocks);

// Pandoc's inlines as runs, with a note as our inline note text after its
// number, counted in notes.
void inlineRuns(const nlohmann::json& inlines, bool italic, bool bold, std::vector<ExportRun>& runs, int& notes) {
  // italic and bold are what the enclosing items have set, and going deeper only adds to them:
  // Strong inside Emph gives a run that is both.
  for (const nlohmann::json& item : inlines) {
    if (item["t"] == "Note") {
      // The counter goes up before it is written, so the first note reads "1 [Footnote: The
      // note.]". The run is plain even where emphasis surrounds it. As notes is a reference, the
      // numbers run on for as long as the caller passes the same counter.
      runs.push_back({toUtf16(std::to_string(++notes)) + u" [Footnote: " + pandocText(item["c"]) + u"]", false, false});
    } else if (item["t"] == "Emph") {
      inlineRuns(item["c"], true, bold, runs, notes);
    } else if (item["t"] == "Strong") {
      inlineRuns(item["c"], italic, true, runs, notes);
    } else if (item["t"] == "Link" || item["t"] == "Span") {
      // The content of links and spans begins with the attributes, so the inlines are at index 1.
      // A link's target is ignored and its text stays as part of the paragraph.
      inlineRuns(item["c"][1], italic, bold, runs, notes);
    } else {
      std::vector<ExportRun> one;
      // The helper takes a list, so the single item is wrapped. json::array says so outright,
      // because a single value in braces alone may be taken as the value and not as a list of one.
      collectPandocInlines(nlohmann::json::array({item}), italic, bold, one);
      runs.insert(runs.end(), one.begin(), one.end());
    }
  }
}

// Turns the blocks of a note into one line: the paragraphs are trimmed and joined with a space,
// and their emphasis is lost as just the text of the runs is kept.
std::u16string pandocText(const nlohmann::json& blocks) {
  std::vector<std::u16string> texts;
  for (const nlohmann::json& block : blocks) {
    std::vector<ExportRun> runs;
    // Starts again at 0 for each block, so a note inside a note does not disturb the numbering of
    // the main text.
    int notes = 0;
    // A block of another type leaves the text empty and is dropped by the check below, so it adds
    // no stray space to the join.
    if (block["t"] == "Para" || block["t"] == "Plain") inlineRuns(block["c"], false, false, runs, notes);
    std::u16string text;
    for (const ExportRun& run : runs) text += run.text;
    if (!trim(text).empty()) texts.push_back(trim(text));
  }
  return join(texts, u" ");
}

std::vector<Seen> pandocSeen(const std::string& docxPath) {
  int status = 0;
  const std::string json = run("pandoc -f docx -t json '" + docxPath + "'", &status);
  EXPECT_EQ(status, 0) << json;
  const nlohmann::json document = nlohmann::json::parse(json);
  std::vector<Seen> seen;
  // One counter for the whole file, so notes are numbered on from one block to the next.
  int notes = 0;
  // Pandoc moves a paragraph in the Title style out of the blocks into the metadata. It is put
  // back in front as H1, which is how our reader is expected to report it.
  if (document["meta"].contains("title")) seen.push_back({"H1", pandocRuns(document["meta"]["title"]["c"])});
  for (const nlohmann::json& block : document["blocks"]) {
    std::vector<ExportRun> runs;
    if (block["t"] == "Header") {
      inlineRuns(block["c"][2], false, false, runs, notes);
      // Both readers' paragraphs pass through tightenRuns, so a space that one puts inside the
      // emphasis and the other outside does not count as a difference.
      seen.push_back({"H" + std::to_string(block["c"][0].get<int>()), tightenRuns(runs)});
    } else if (block["t"] == "Para") {
      inlineRuns(block["c"], false, false, runs, notes);
      seen.push_back({"P", tightenRuns(runs)});
    }
  }
  return seen;
}

// Our reader splits the file into documents at the upper headings. This lays them out again as one
// flat list, a title before its blocks, to match the order in which pandoc gives them.
std::vector<Seen> ourSeen(const std::string& docx) {
  std::vector<Seen> seen;
  for (const ImportedDocument& document : importDocx(docx, u"fallback")) {
    // The title "fallback" stands for text under no heading of its own. Pandoc has no such entry,
    // so it is left out. It also means that a test file must not have a heading with this text.
    if (document.title != u"fallback") seen.push_back({"H" + std::to_string(document.level), {plain(document.title)}});
    for (const ExportBlock& block : document.blocks) {
      // Levels inside a document start again at 1 below the two title levels, so level 1 is the
      // file's Heading 3 and becomes "H3". The text comes as one plain run, so headings in the
      // test files must carry no emphasis.
      if (const auto* h = std::get_if<HeadingBlock>(&block))
        seen.push_back({"H" + std::to_string(h->level + 2), {plain(h->text)}});
      if (const auto* p = std::get_if<ParagraphBlock>(&block)) seen.push_back({"P", tightenRuns(p->runs)});
    }
  }
  return seen;
}

// Headings deeper than 5 are level 3 to us.
std::vector<Seen> withOurHeadingLevels(std::vector<Seen> seen) {
  // Applied to pandoc's list alone. "H6" and "H9" become "H5", as our deepest level 3 plus the two
  // title levels gives 5. "P" is passed over by the length test.
  for (Seen& s : seen) {
    if (s.kind.size() == 2 && s.kind[0] == 'H' && s.kind[1] > '5') s.kind = "H5";
  }
  return seen;
}

// Holds a title, emphasis, a link, a line break, a footnote, headings on both sides of the level
// limit and a style based on a heading. It also has one tracked insertion and one tracked
// deletion: "added" must be read as text and "gone" must not.
constexpr const char* kFodt = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:styles>
 <style:style style:name="Title" style:family="paragraph"/>
 <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph" style:default-outline-level="1"/>
 <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph" style:default-outline-level="2"/>
 <style:style style:name="Heading_20_3" style:display-name="Heading 3" style:family="paragraph" style:default-outline-level="3"/>
 <style:style style:name="Heading_20_4" style:display-name="Heading 4" style:family="paragraph" style:default-outline-level="4"/>
 <style:style style:name="Heading_20_5" style:display-name="Heading 5" style:family="paragraph" style:default-outline-level="5"/>
 <style:style style:name="Heading_20_6" style:display-name="Heading 6" style:family="paragraph" style:default-outline-level="6"/>
 <style:style style:name="Heading_20_7" style:display-name="Heading 7" style:family="paragraph" style:default-outline-level="7"/>
 <style:style style:name="Heading_20_8" style:display-name="Heading 8" style:family="paragraph" style:default-outline-level="8"/>
 <style:style style:name="Heading_20_9" style:display-name="Heading 9" style:family="paragraph" style:default-outline-level="9"/>
 <style:style style:name="My_20_Chapter" style:display-name="My Chapter" style:family="paragraph" style:parent-style-name="Heading_20_1" style:default-outline-level="1"/>
</office:styles>
<office:automatic-styles>
 <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
 <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
</office:automatic-styles>
<office:body><office:text>
 <text:tracked-changes>
  <text:changed-region text:id="c1"><text:insertion><office:change-info><dc:creator>A</dc:creator><dc:date>2026-01-01T00:00:00</dc:date></office:change-info></text:insertion></text:changed-region>
  <text:changed-region text:id="c2"><text:deletion><office:change-info><dc:creator>A</dc:creator><dc:date>2026-01-01T00:00:00</dc:date></office:change-info><text:p>gone </text:p></text:deletion></text:changed-region>
 </text:tracked-changes>
 <text:p text:style-name="Title">The Book</text:p>
 <text:p>Opening <text:span text:style-name="I">words</text:span> and <text:span text:style-name="B">more</text:span>.</text:p>
 <text:h text:style-name="Heading_20_1" text:outline-level="1">Part One</text:h>
 <text:h text:style-name="Heading_20_2" text:outline-level="2">Chapter Two</text:h>
 <text:p>Kept <text:change-start text:change-id="c1"/>added <text:change-end text:change-id="c1"/><text:change text:change-id="c2"/>text, a <text:a xlink:type="simple" xlink:href="https://example.org/">link</text:a>, a<text:line-break/>break and a note<text:note text:id="n1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>The note.</text:p></text:note-body></text:note> here.</text:p>
 <text:h text:style-name="Heading_20_3" text:outline-level="3">Three</text:h>
 <text:h text:style-name="Heading_20_4" text:outline-level="4">Four</text:h>
 <text:h text:style-name="Heading_20_5" text:outline-level="5">Five</text:h>
 <text:h text:style-name="Heading_20_6" text:outline-level="6">Six</text:h>
 <text:h text:style-name="Heading_20_9" text:outline-level="9">Nine</text:h>
 <text:h text:style-name="My_20_Chapter" text:outline-level="1">Custom Chapter</text:h>
 <text:p>Last.</text:p>
</office:text></office:body></office:document>
)";

// Much the same book as the ODT, less what Markdown has no way to write: tracked changes, headings
// below level 6 and a style of its own. The title comes from the metadata block at the top, and
// the backslash at the end of a line makes a hard line break.
constexpr const char* kMarkdown =
    "---\ntitle: The Book\n---\n\nOpening *words* and **more**.\n\n# Part One\n\n## Chapter Two\n\n"
    "Kept text, a [link](https://example.org/), a\\\nbreak and a note[^1] here.\n\n"
    "### Three\n\n#### Four\n\n##### Five\n\n###### Six\n\nLast.\n\n[^1]: The note.\n";

TEST(DocxWrittenElsewhere, LibreOfficeFromFlatOdt) {
  platform::testing::TempFolder temp;
  writeFile(temp / "book.fodt", kFodt);
  int status = 0;
  // "/" binds tighter than "+", so each path is built from temp first and then joined to the text
  // around it.
  const std::string out = run("soffice -env:UserInstallation=file://" + temp / "profile" +
                                  " --headless --convert-to 'docx:MS Word 2007 XML' --outdir '" + temp.path().string() +
                                  "' '" + temp / "book.fodt" + "'",
                              &status);
  ASSERT_EQ(status, 0) << out;
  const std::string docx = readFile(temp / "book.docx");
  // An exit status of 0 does not prove that a file was written. Stopping here shows LibreOffice's
  // output, which says more than a failed comparison further down.
  ASSERT_FALSE(docx.empty()) << out;
  std::vector<Seen> ours = ourSeen(docx);
  // pandoc passes over the paragraph in the style based on a heading; we
  // read it as the heading it is.
  const Seen custom{"H1", {plain(u"Custom Chapter")}};
  // Looks for the heading with its exact level and text, so this is also the check that the custom
  // style is read as level 1.
  const auto found = std::find(ours.begin(), ours.end(), custom);
  // Must end the test if nothing was found, because erasing the end iterator is undefined.
  ASSERT_NE(found, ours.end());
  // Taken out so that the rest can be compared entry by entry; the paragraph after the heading
  // stays in both lists.
  ours.erase(found);
  EXPECT_EQ(ours, withOurHeadingLevels(pandocSeen(temp / "book.docx")));
}

TEST(DocxWrittenElsewhere, PandocFromMarkdown) {
  platform::testing::TempFolder temp;
  writeFile(temp / "book.md", kMarkdown);
  int status = 0;
  const std::string out =
      run("pandoc -f markdown -t docx -o '" + temp / "book.docx" + "' '" + temp / "book.md" + "'", &status);
  ASSERT_EQ(status, 0) << out;
  const std::string docx = readFile(temp / "book.docx");
  // Nothing is taken out here: apart from the limit on heading levels, both readers must agree on
  // the whole file.
  EXPECT_EQ(ourSeen(docx), withOurHeadingLevels(pandocSeen(temp / "book.docx")));
}

}  // namespace
}  // namespace tavro::exporting
