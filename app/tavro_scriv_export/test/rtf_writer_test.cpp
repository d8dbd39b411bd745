/*
 * Checks the RTF that the writer makes, from the escaping of single characters through prose to
 * script paragraphs. Where the exact controls matter the tests compare strings; for prose they
 * also pass the file to the import's converter and to LibreOffice and compare what each reads.
 * Expected strings are written out in full, so a change to the writer's header, fonts or layout
 * has to be made here as well.
 */
#include "tavro_scriv_export/rtf_writer.hpp"

#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_scriv_import/convert.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavro::scriv_export {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::ParagraphKind;
using TextRun = format::Run;

// What stands before the first paragraph of any prose. RTF measures the page in twips, 1440 to the
// inch, so 12240 by 15840 is 8.5 by 11 inches, and \fs in half points, so \fs24 is 12 points. The
// outer brace opened here is closed at the very end of the file.
const std::string kProseHead =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Sitka Text;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red128\\green128\\blue128;}\n"
    "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\f0\\fs24\\cf0\n";
const std::string kBodyControls =
    "\\pard\\plain \\tx0\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2880\\tx3600\\tx4320\\fi360\\ltrch\\loch ";

// All paragraphs get the same id, as nothing here is compared by it.
Paragraph paragraph(std::vector<TextRun> runs, ParagraphKind kind = ParagraphKind::body) {
  return Paragraph("p1", std::move(runs), kind);
}

TextRun plain(std::u16string text) { return TextRun{std::move(text)}; }

// LibreOffice's plain text of the file, as UTF-8 lines ending in "\n".
std::string officeTextOf(const std::filesystem::path& folder, const std::filesystem::path& file) {
  const std::string command = "soffice -env:UserInstallation=file://" + (folder / "profile").string() +
                              " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir '" +
                              (folder / "text").string() + "' '" + file.string() + "' >/dev/null 2>&1";
  // A failed conversion comes back as text that no test expects, so it shows up in the
  // comparison's message.
  if (std::system(command.c_str()) != 0) return "(LibreOffice failed)";
  std::ifstream in(folder / "text" / file.filename().replace_extension(".txt"), std::ios::binary);
  // The extra parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::erase(text, '\r');
  return text;
}

TEST(RtfEscapeTest, WritesSevenBitTextOnly) {
  struct Case {
    std::u16string text;
    std::string rtf;
  };
  const Case cases[] = {
      {u"a\\b{c}", "a\\\\b\\{c\\}"},
      {u"one\ttwo", "one\\tab two"},
      {u"line\nbreak\u2028end", "line\\line break\\line end"},
      {u"carriage\rreturn\x01", "carriagereturn"},
      {u"caf\u00e9 \u20ac", "caf\\u233? \\u8364?"},
      {u"\U0001F600", "\\u-10179?\\u-8704?"},
      {u"~\u007f", "~\x7f"},
  };
  ScrivRtfWriter writer;
  for (const auto& c : cases) EXPECT_EQ(writer.escape(c.text), c.rtf);
}

// The prose as a reader of the RTF sees it: the import's reader gives the
// body's runs and the scene break back, and a heading as the bold text it
// is in the file (its level is in Scrivener's heading marks and its size);
// LibreOffice's text shows the marks as they stand.
TEST(RtfProseTest, ParagraphKindsAndRuns) {
  ScrivRtfWriter writer;
  // The first flag of a run is italic and the second bold: "Bold" below is expected as \b1\i0.
  const std::vector<TextRun> body{TextRun{u"Bold", false, true}, TextRun{u" and ", false, false},
                                  TextRun{u"both", true, true}};
  DocumentText document({
      paragraph({plain(u"Part One")}, ParagraphKind::heading1),
      paragraph(body),
      paragraph({}, ParagraphKind::sceneBreak),
      paragraph({TextRun{u"Sub", true, false}, plain(u"head")}, ParagraphKind::heading3),
  });
  const std::string rtf = writer.prose(document);
  const scriv::ConvertedText back = scriv::ScrivRtfConverter::convert(scriv::Bytes(rtf.begin(), rtf.end()));
  // The reason is dereferenced only when the check fails, that is when there is one.
  EXPECT_FALSE(back.refusalReason) << *back.refusalReason;
  // A heading's own bold replaces the formatting of its runs: the italic "Sub" and the plain
  // "head" come back as one bold run.
  const std::vector<std::pair<ParagraphKind, std::vector<TextRun>>> read{
      {ParagraphKind::body, {TextRun{u"Part One", false, true}}},
      {ParagraphKind::body, body},
      {ParagraphKind::sceneBreak, {}},
      {ParagraphKind::body, {TextRun{u"Subhead", false, true}}},
  };
  EXPECT_EQ(back.paragraphs, read);
  platform::testing::TempFolder folder;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // LibreOffice opens it.
  std::ofstream(folder / "prose.rtf", std::ios::binary) << rtf;
  // The number in the mark is not the number in the kind's name: heading1 is marked 1, but
  // heading3 is marked 2.
  EXPECT_EQ(officeTextOf(folder.path(), folder / "prose.rtf"),
            "<$Scr_H::1>Part One<!$Scr_H::1>\nBold and both\n#\n<$Scr_H::2>Subhead<!$Scr_H::2>\n");
  // What neither reader shows: each kind's size and layout in the file.
  ASSERT_TRUE(rtf.starts_with(kProseHead));
  std::vector<std::string> paragraphs;
  const std::string rest = rtf.substr(kProseHead.size());
  const std::string next = "\n\\par";  // ends every paragraph but the last
  // When no separator is left, end is the size of the text and the next start lies beyond it,
  // which ends the loop. A separator at the very end would add an empty last paragraph, and the
  // count below would catch it.
  for (std::size_t start = 0, end; start <= rest.size(); start = end + next.size()) {
    end = rest.find(next, start);
    if (end == std::string::npos) end = rest.size();
    paragraphs.push_back(rest.substr(start, end - start));
  }
  // The loop below indexes paragraphs by the position of the controls, so a wrong count has to
  // stop the test here.
  ASSERT_EQ(paragraphs.size(), 4u);
  // In half points, 36, 24 and 26 are 18, 12 and 13 points. The strings are searched for within
  // each paragraph, so other controls may stand around them.
  const std::vector<std::vector<std::string>> controls{
      {"\\sb260", "\\fs36\\b1"},                                    // a part's heading, larger
      {"\\fi360", "\\fs24\\b1\\i0 Bold}", "\\fs24\\b1\\i1 both}"},  // a body paragraph, indented
      {"\\qc", "#}"},                                               // the scene break, centred
      {"\\sb260", "\\fs26\\b1"},                                    // a lower heading, smaller
  };
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (const std::string& control : controls[i]) {
      EXPECT_NE(paragraphs[i].find(control), std::string::npos) << "paragraph " << i << " lacks " << control;
    }
  }
}

TEST(RtfProseTest, AnEmptyDocumentStillHasOneParagraph) {
  // With no paragraphs the writer still gives one bare \pard, without a body's indent or any run,
  // and then the brace that closes the file.
  EXPECT_EQ(ScrivRtfWriter().prose(DocumentText()), kProseHead + "\\pard\\plain \\ltrch\\loch }");
}

TEST(RtfScriptTest, LinesTakeTheirElementsLayout) {
  ScrivRtfWriter writer;
  // The formats are held by address, so they have to outlive the table.
  struct Case {
    const ScriptFormat* format;
    Paragraph paragraph;
    std::string rtf;
  };
  // Indents are in twips, so \li3600 is 2.5 inches. Character and transition text is put in
  // capitals. A parenthetical gets its brackets on its first and last run, "(un" and "sure)", but
  // one that already starts with "(" is left as it is, even without a closing bracket. A heading3
  // is bracketed in the stage play and not in the screenplay.
  const Case cases[] = {
      {&stagePlayUsFormat(), paragraph({plain(u"Hello")}, ParagraphKind::dialogue),
       "\\pard\\plain \\li720\\ri0\\ql\\ltrch\\loch {\\f1\\fs24\\b0\\i0 Hello}"},
      {&screenplayFormat(), paragraph({plain(u"anna")}, ParagraphKind::character),
       "\\pard\\plain \\li3600\\ri-360\\sb240\\sl-240\\slmult0\\ql\\ltrch\\loch {\\f1\\fs24 <$ScrKeepWithNext>}"
       "{\\f1\\fs24\\b0\\i0 ANNA}"},
      {&screenplayFormat(), paragraph({plain(u"beat")}, ParagraphKind::parenthetical),
       "\\pard\\plain \\li2880\\ri2160\\sl-240\\slmult0\\ql\\ltrch\\loch {\\f1\\fs24\\b0\\i0 (beat)}"},
      {&screenplayFormat(), paragraph({plain(u"(beat")}, ParagraphKind::parenthetical),
       "\\pard\\plain \\li2880\\ri2160\\sl-240\\slmult0\\ql\\ltrch\\loch {\\f1\\fs24\\b0\\i0 (beat}"},
      {&screenplayFormat(), paragraph({plain(u"un"), TextRun{u"sure", true}}, ParagraphKind::parenthetical),
       "\\pard\\plain \\li2880\\ri2160\\sl-240\\slmult0\\ql\\ltrch\\loch {\\f1\\fs24\\b0\\i0 (un}"
       "{\\f1\\fs24\\b0\\i1 sure)}"},
      {&stagePlayUsFormat(), paragraph({plain(u"fade out")}, ParagraphKind::transition),
       "\\pard\\plain \\li5040\\sb240\\qr\\ltrch\\loch {\\f1\\fs24\\b0\\i0 FADE OUT}"},
      {&screenplayFormat(), paragraph({plain(u"Later")}, ParagraphKind::heading3),
       "\\pard\\plain \\li720\\ri-720\\sb240\\sl-240\\slmult0\\ql\\ltrch\\loch {\\f1\\fs24\\b0\\i0 Later}"},
      {&stagePlayUsFormat(), paragraph({plain(u"Later")}, ParagraphKind::heading3),
       "\\pard\\plain \\li2880\\ri0\\sb240\\ql\\ltrch\\loch {\\f1\\fs24\\b0\\i0 (Later)}"},
  };
  for (const auto& c : cases) {
    std::string rtf = writer.script(DocumentText({c.paragraph}), *c.format);
    auto body = rtf.find("\\pard");
    // substr would throw if no paragraph were found, so the test stops here first.
    ASSERT_NE(body, std::string::npos);
    // Everything before the first \pard is the header, which the next test looks at; the added
    // brace closes the file.
    EXPECT_EQ(rtf.substr(body), c.rtf + "}") << toString(c.paragraph);
  }
}

TEST(RtfScriptTest, ScriptFontJoinsTheTableAndSceneBreaksVanish) {
  std::string rtf = ScrivRtfWriter().script(DocumentText({paragraph({plain(u"INT. HALL")}, ParagraphKind::sceneHeading),
                                                          paragraph({}, ParagraphKind::sceneBreak)}),
                                            screenplayFormat());
  // The script font comes second in the table, as \f1, and the prose font stays \f0.
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Sitka Text;}{\\f1\\fmodern\\fcharset0\\fprq2 "
                     "CourierPrime;}}"),
            std::string::npos);
  EXPECT_EQ(rtf.find("\\par"), rtf.find("\\pard"));  // one paragraph: no "\par" between two
  // In prose a scene break is a centred "#"; in a script no such mark may be left.
  EXPECT_EQ(rtf.find('#'), std::string::npos);
}

TEST(RtfScriptTest, AnEmptyParentheticalGetsNoBrackets) {
  std::string rtf =
      ScrivRtfWriter().script(DocumentText({paragraph({}, ParagraphKind::parenthetical)}), screenplayFormat());
  // Brackets go only around text: the layout controls are followed directly by the file's closing
  // brace.
  EXPECT_TRUE(rtf.ends_with("\\ql\\ltrch\\loch }"));
}

TEST(RtfScriptTest, ElementsOfEachKind) {
  ScrivRtfWriter writer;
  struct Case {
    ParagraphKind kind;
    const char* screenplay;
    const char* stagePlay;
  };
  // Several kinds share an element, and the two formats differ: a shot has an element of its own
  // only in the screenplay, and a parenthetical is a "Stage Direction" in the stage play. heading3
  // counts as action in both, unlike heading1 and heading2.
  const Case cases[] = {
      {ParagraphKind::sceneHeading, "Scene Heading", "Scene Heading"},
      {ParagraphKind::heading1, "Scene Heading", "Scene Heading"},
      {ParagraphKind::heading2, "Scene Heading", "Scene Heading"},
      {ParagraphKind::heading3, "Action", "Scene Action"},
      {ParagraphKind::body, "Action", "Scene Action"},
      {ParagraphKind::action, "Action", "Scene Action"},
      {ParagraphKind::character, "Character", "Character"},
      {ParagraphKind::dialogue, "Dialogue", "Dialogue"},
      {ParagraphKind::parenthetical, "Parenthetical", "Stage Direction"},
      {ParagraphKind::transition, "Transition", "Transition"},
      {ParagraphKind::shot, "Shot", "Scene Action"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(writer.elementFor(c.kind, screenplayFormat()), c.screenplay);
    EXPECT_EQ(writer.elementFor(c.kind, stagePlayUsFormat()), c.stagePlay);
  }
}

}  // namespace
}  // namespace tavro::scriv_export
