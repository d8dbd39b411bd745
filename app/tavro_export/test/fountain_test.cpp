/*
 * Checks the Fountain writer and reader separately, then against each other. The early tests
 * compare exported text and imported blocks with literals; a table of fixture files then drives a
 * direct read and a round trip for each file. Round trips flatten the imported documents to their
 * blocks, because the writer puts out elements and not document titles. One test also sends
 * imported emphasis through DOCX and back. Imports pass "f" as the name to use when the source
 * offers no title, which is why it recurs in the expected documents.
 */
#include "tavro_export/fountain.hpp"

#include "tavro_export/docx.hpp"
#include "zip_reader.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sample_manuscripts.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using K = ScriptElementKind;

// The title page ends at the first blank line, and adding 2 steps over its two line feeds. The
// manuscript must have something to write: an empty one exports only "Title: T\nCredit: Written
// by\n", with no blank line to find.
std::u16string fountainBody(const ExportManuscript& m) {
  const std::u16string out = exportFountain(m);
  return out.substr(out.find(u"\n\n") + 2);
}

// Without an author the title page is just the title and credit lines. The document title "D" is
// not expected in any output, since the writer leaves it out.
ExportManuscript oneDocument(std::vector<ExportBlock> blocks) {
  return manuscript({{u"D", false, 0, std::move(blocks)}}, u"T", std::nullopt);
}

TEST(ExportFountain, TitlePageAndElements) {
  EXPECT_EQ(exportFountain(manuscript({}, u"T", std::nullopt)), u"Title: T\nCredit: Written by\n");
  // Blank lines separate elements, but a cue, its parenthetical and its dialogue follow each other
  // on single line feeds, because a blank line would end the speech. "Anna" gets "@" since a cue
  // in mixed case would read as action, while "TOM" needs no mark.
  EXPECT_EQ(exportFountain(screenplay()),
            u"Title: The Road\nCredit: Written by\nAuthor: Lee\n\n>Act One<\n\nint. kitchen - night\n\n"
            u"Rain on the window.\n\n@Anna\n(quietly)\nIs anyone there?\n\n> cut to:\n\nEXT. YARD - DAY\n\n"
            u"CLOSE ON THE DOOR\n\nTOM\nOnly me.\n");
}

// The writer adds a mark only where the plain line would be read as some other element, so each
// forced case has unforced neighbours that must stay bare. Adding marks everywhere would fail as
// surely as leaving one out.
TEST(ExportFountain, ForcesElementsThatWouldReadOtherwise) {
  struct Case {
    ExportBlock block;
    // The body without its closing line feed, which the loop adds.
    std::u16string expected;
  };
  const Case cases[] = {
      {script(K::sceneHeading, u"KITCHEN"), u".KITCHEN"},
      {script(K::sceneHeading, u"the roof"), u".the roof"},
      {script(K::sceneHeading, u"Int. roof #3#"), u"Int. roof #3#"},
      {script(K::action, u"BANG!"), u"!BANG!"},
      {script(K::action, u"INT thing"), u"!INT thing"},
      {script(K::action, u"@home\n  two  "), u"!@home\n!  two"},
      {script(K::action, u"one\n\ftwo"), u"one\n!\ftwo"},
      {script(K::sceneHeading, u".5 A.M."), u". .5 A.M."},
      {script(K::character, u"!T"), u"@!T"},
      {script(K::character, u"ANNA ^"), u"@ANNA ^^"},
      {script(K::dialogue, u"Yes.\n(not an aside)"), u"Yes.\n\\(not an aside)"},
      {script(K::transition, u">TO:"), u"> >TO:"},
      {script(K::transition, u"<"), u"><"},
      {script(K::transition, u"back <"), u"!back <"},
      {script(K::shot, u"(low) ON HER"), u"(low) ON HER"},
      {script(K::shot, u"=ON HER"), u"\\=ON HER"},
      {script(K::shot, u"#2 ON HER"), u"\\#2 ON HER"},
      {script(K::shot, u".INSIDE"), u"\\.INSIDE"},
      {script(K::shot, u"...INSIDE"), u"...INSIDE"},
      {script(K::action, u"a [[not a note]]"), u"a [\\[not a note]]"},
      {scriptBlock(K::action, {plain(u"a/"), italic(u"b")}), u"a/_b_"},
      {scriptBlock(K::action, {italic(u"e"), bold(u"x")}), u"*e***x**"},
      {scriptBlock(K::action, {italic(u"e"), bold(u"_")}), u"*e*__\\___"},
      {script(K::action, u"one\n\nthree"), u"one\n  \nthree"},
      {script(K::character, u"123"), u"@123"},
      {script(K::character, u"JOHN (V.O.)"), u"JOHN (V.O.)"},
      {script(K::character, u"McClane"), u"@McClane"},
      {script(K::transition, u"CUT TO:"), u"CUT TO:"},
      {script(K::transition, u"cut to:"), u"> cut to:"},
      {script(K::transition, u"FADE OUT."), u"> FADE OUT."},
      {script(K::shot, u"CUT TO BLACK"), u"CUT TO BLACK"},
      {script(K::shot, u"smash to:"), u"!SMASH TO:"},
      {script(K::parenthetical, u"(beat)"), u"(beat)"},
      {script(K::action, u"5 * 3 and a_b\\c"), u"5 \\* 3 and a\\_b\\\\c"},
      {scriptBlock(K::action, {plain(u"a*b "), italic(u"c")}), u"a\\*b *c*"},
      {scriptBlock(K::dialogue, {bold(u"one\ntwo"), italic(u" three")}), u"**one**\n**two** *three*"},
      {scriptBlock(K::parenthetical, {italic(u"beat")}), u"(*beat*)"},
      {scriptBlock(K::character, {bold(u"ANNA")}), u"**ANNA**"},
      {ParagraphBlock{{plain(u"a*b_c\\ "), italic(u"d")}}, u"a\\*b\\_c\\\\ *d*"},
      {HeadingBlock{1, u"Chapter One"}, u">Chapter One<"},
      {headingBlock(1, {bold(u"Chapter"), plain(u" One*")}), u">**Chapter** One\\*<"},
      {script(K::actHeading, u"The End"), u">The End<"},
  };
  // Each case is exported in a document of its own, so no neighbouring element can influence how
  // its line would be read.
  for (const Case& c : cases) EXPECT_EQ(fountainBody(oneDocument({c.block})), c.expected + u"\n");
}

// Enter after the last line of dialogue leaves an empty cue; empty
// headings, transitions and the like write nothing either.
TEST(ExportFountain, AnEmptyCueOrHeadingWritesNothing) {
  EXPECT_EQ(
      fountainBody(oneDocument({script(K::character, u"A"), script(K::dialogue, u"One."), script(K::character, u"")})),
      u"A\nOne.\n");
  // A single space counts as empty too. The skipped elements must not leave extra separators
  // either: "Rain." and "Sun." end up one blank line apart.
  EXPECT_EQ(
      fountainBody(oneDocument({script(K::action, u"Rain."), script(K::sceneHeading, u" "), script(K::transition, u""),
                                script(K::parenthetical, u""), script(K::shot, u""), script(K::actHeading, u""),
                                script(K::character, u" "), script(K::action, u"Sun.")})),
      u"Rain.\n\nSun.\n");
}

TEST(ExportFountain, SceneBreakBetweenDialogueAddsNothing) {
  // The break must not close the speech. If it left a blank line, "Two." would have no cue above
  // it and would read back as action.
  EXPECT_EQ(fountainBody(oneDocument(
                {script(K::character, u"A"), script(K::dialogue, u"One."), kSceneBreak, script(K::dialogue, u"Two.")})),
            u"A\nOne.\nTwo.\n");
}

TEST(ImportFountain, TitlePageSectionsAndScenes) {
  // Packs most constructs into one source, including near twins such as "!CUT TO:" beside "CUT
  // TO:" and ">THE END<" beside "> FADE OUT". The boneyard, note, synopsis and page break sit
  // together because none of them may produce a block.
  const std::u16string source =
      u"Title: X\nAuthor: Y\n\n# Act One\n\nINT. HOUSE - DAY #12#\n\nShe waits.\nStill.\n\n"
      u"INT. HALL - NIGHT\n\nANNA ^\n(softly)\nHello.\nThere.\n(beat)\n\n!CUT TO:\n\nCUT TO:\n\n"
      u"CLOSE ON ANNA\n\n>THE END<\n\n> FADE OUT\n\n><\n\n/* cut\nscene */[[a\nnote]]\n= synopsis\n===\n\n"
      u".roof\n\n@mcCoy\nYes.\n\n~sung line\n";
  const std::vector<ImportedDocument> docs = importFountain(source, u"f");
  ASSERT_EQ(docs.size(), 3u);
  // The first scene stays in the section's document, as nothing came between the section line and
  // the heading. Later scenes open documents of their own, one level below the section. The scene
  // number remains in the heading text.
  EXPECT_EQ(docs[0], (ImportedDocument{
                         u"Act One",
                         {script(K::sceneHeading, u"INT. HOUSE - DAY #12#"), script(K::action, u"She waits.\nStill.")},
                         1}));
  // The caret after "ANNA" and the parentheses are syntax and are dropped. "CLOSE ON ANNA" is in
  // capitals like a cue, but with a blank line below it there is no dialogue, so it is a shot.
  // "><" is too short to be centred and reads as a forced transition whose text is "<".
  const std::vector<ExportBlock> hall{script(K::sceneHeading, u"INT. HALL - NIGHT"),
                                      script(K::character, u"ANNA"),
                                      script(K::parenthetical, u"softly"),
                                      script(K::dialogue, u"Hello.\nThere."),
                                      script(K::parenthetical, u"beat"),
                                      script(K::action, u"CUT TO:"),
                                      script(K::transition, u"CUT TO:"),
                                      script(K::shot, u"CLOSE ON ANNA"),
                                      script(K::actHeading, u"THE END"),
                                      script(K::transition, u"FADE OUT"),
                                      script(K::transition, u"<")};
  EXPECT_EQ(docs[1].title, u"INT. HALL - NIGHT");
  EXPECT_EQ(docs[1].level, 2);
  EXPECT_EQ(docs[1].blocks, hall);
  // The forcing dot is removed from both the title and the heading. The lyric line has no element
  // kind of its own and arrives as action without its "~".
  EXPECT_EQ(docs[2], (ImportedDocument{u"roof",
                                       {script(K::sceneHeading, u"roof"), script(K::character, u"mcCoy"),
                                        script(K::dialogue, u"Yes."), script(K::action, u"sung line")},
                                       2}));
}

// A line of two spaces is a line without text inside an element: alone
// after a cue, it is dialogue without text.
TEST(ImportFountain, ALineOfTwoSpacesKeepsAnEmptyLineOfDialogue) {
  struct Case {
    std::u16string source;
    std::vector<ExportBlock> blocks;
  };
  // A truly blank line would end the element, whereas the two spaces keep it open: "One.\n
  // \nTwo." is one block holding "One.\n\nTwo.". Between two parentheticals the same line becomes
  // a dialogue block with empty text.
  const Case cases[] = {
      {u"ANNA\n  \n", {script(K::character, u"ANNA"), script(K::dialogue, u"")}},
      {u"ANNA\nOne.\n  \nTwo.\n", {script(K::character, u"ANNA"), script(K::dialogue, u"One.\n\nTwo.")}},
      {u"ANNA\n(beat)\n  \n(softly)\n",
       {script(K::character, u"ANNA"), script(K::parenthetical, u"beat"), script(K::dialogue, u""),
        script(K::parenthetical, u"softly")}},
      {u"One.\n  \nTwo.\n", {script(K::action, u"One.\n\nTwo.")}},
  };
  for (const Case& c : cases) {
    const std::vector<ImportedDocument> docs = importFountain(c.source, u"f");
    // Stops the test before docs[0] is indexed, which would be out of range if the import came
    // back empty.
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].blocks, c.blocks) << platform::toUtf8(c.source);
  }
}

// "@" forces a cue, even where the line alone would read as a transition.
TEST(ImportFountain, AnAtSignForcesACue) {
  struct Case {
    std::u16string source;
    std::vector<ExportBlock> blocks;
  };
  // The second case has no dialogue under the cue and must still be a character. The last case is
  // the control: the same words without "@" are a transition.
  const Case cases[] = {
      {u"@CUT TO:\n", {script(K::character, u"CUT TO:")}},
      {u"x\n\n@SMASH TO:\n\ny\n",
       {script(K::action, u"x"), script(K::character, u"SMASH TO:"), script(K::action, u"y")}},
      {u"@CUT TO:\nNo.\n", {script(K::character, u"CUT TO:"), script(K::dialogue, u"No.")}},
      {u"CUT TO:\n", {script(K::transition, u"CUT TO:")}},
  };
  for (const Case& c : cases) {
    const std::vector<ImportedDocument> docs = importFountain(c.source, u"f");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].blocks, c.blocks) << platform::toUtf8(c.source);
  }
}

TEST(ImportFountain, SceneHeadingNeedsABlankLineBefore) {
  // The heading follows the section line directly, so despite its INT. prefix it is action, and no
  // second document starts.
  const std::vector<ImportedDocument> docs = importFountain(u"# Act One\nINT. HOUSE - DAY\n", u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks, std::vector<ExportBlock>{script(K::action, u"INT. HOUSE - DAY")});
}

TEST(ImportFountain, KeepsAFirstLineThatIsNoTitlePageKey) {
  // Blank lines at the top must neither count as a title page nor swallow the heading, which then
  // names the document in place of "f".
  const std::vector<ImportedDocument> docs = importFountain(u"\n\nINT. HOUSE - DAY\n\nHi.", u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].title, u"INT. HOUSE - DAY");
}

// Sources with nothing left after asides and the title page are removed give no documents at all,
// not one empty document.
TEST(ImportFountain, EmptyOrBoneyardOnlyGivesNothing) {
  EXPECT_TRUE(importFountain(u"", u"f").empty());
  EXPECT_TRUE(importFountain(u"/* all\n\ngone */\n", u"f").empty());
  EXPECT_TRUE(importFountain(u"Title: Only a title page\nAuthor: Y", u"f").empty());
}

TEST(Fountain, ExportThenImportKeepsElements) {
  const std::vector<ImportedDocument> docs = importFountain(exportFountain(screenplay()), u"f");
  // The screenplay comes back split by scene: what precedes the first scene heading, here the act
  // heading, forms its own document, and each scene forms another.
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].blocks, std::vector<ExportBlock>{script(K::actHeading, u"Act One")});
  // The marks the writer added are gone again: "@Anna" is "Anna", "(quietly)" is "quietly", and ">
  // cut to:" keeps its lower case.
  const std::vector<ExportBlock> kitchen{script(K::sceneHeading, u"int. kitchen - night"),
                                         script(K::action, u"Rain on the window."),
                                         script(K::character, u"Anna"),
                                         script(K::parenthetical, u"quietly"),
                                         script(K::dialogue, u"Is anyone there?"),
                                         script(K::transition, u"cut to:")};
  EXPECT_EQ(docs[1].blocks, kitchen);
  const std::vector<ExportBlock> yard{script(K::sceneHeading, u"EXT. YARD - DAY"),
                                      script(K::shot, u"CLOSE ON THE DOOR"), script(K::character, u"TOM"),
                                      script(K::dialogue, u"Only me.")};
  EXPECT_EQ(docs[2].blocks, yard);
  // Fountain has no prose paragraph, so one returns as action. Its runs and italics must survive
  // even though the block type does not.
  const std::vector<ImportedDocument> prose =
      importFountain(exportFountain(oneDocument({ParagraphBlock{{plain(u"It was "), italic(u"late")}}})), u"f");
  ASSERT_EQ(prose.size(), 1u);
  EXPECT_EQ(prose[0].blocks, std::vector<ExportBlock>{scriptBlock(K::action, {plain(u"It was "), italic(u"late")})});
}

}  // namespace
}  // namespace tavro::exporting

namespace tavro::exporting {
namespace {

using namespace testing;
using K = ScriptElementKind;

// Binary mode passes the file's line ends to the importer unchanged on each platform. A file that
// can't be opened records a failure and the text read so far, normally none, is returned. The
// directory macro has to be a string literal supplied by the build.
std::u16string fixture(const std::string& name) {
  std::ifstream in(std::string(TAVRO_FOUNTAIN_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) ADD_FAILURE() << "missing fixture " << name;
  return platform::toUtf16(bytes.str());
}

// A fixture file and the documents it reads as.
struct FountainFixture {
  std::string file;
  // Compared whole, so titles, blocks, run styling and levels must all match.
  std::vector<ImportedDocument> documents;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failure messages then show the file name rather than a dump of the object.
void PrintTo(const FountainFixture& fixture, std::ostream* out) { *out << fixture.file; }

// Each document is written as title, blocks, level. The title "f" means no scene heading or
// section supplied one. A scene number stays in the heading but is left out of the title: "INT.
// HOUSE - DAY #1#" is titled "INT. HOUSE - DAY". Removing a note leaves the spaces on both sides
// of it, hence the double space in "He runs  away.", while a note that never closes stays as text.
// Changing a fixture file means changing its row here, and the round-trip test then uses the same
// row.
const FountainFixture kFixtures[] = {
    {"scene-headings.fountain",
     {{u"INT. HOUSE - DAY", {script(K::sceneHeading, u"INT. HOUSE - DAY")}, 1},
      {u"int. kitchen - night", {script(K::sceneHeading, u"int. kitchen - night")}, 1},
      {u"EXT. YARD", {script(K::sceneHeading, u"EXT. YARD")}, 1},
      {u"I/E. CAR - MOVING", {script(K::sceneHeading, u"I/E. CAR - MOVING")}, 1},
      {u"EST. CITY", {script(K::sceneHeading, u"EST. CITY")}, 1},
      {u"the roof", {script(K::sceneHeading, u"the roof")}, 1}}},
    {"scene-numbers.fountain",
     {{u"INT. HOUSE - DAY", {script(K::sceneHeading, u"INT. HOUSE - DAY #1#")}, 1},
      {u"EXT. YARD - NIGHT", {script(K::sceneHeading, u"EXT. YARD - NIGHT #12A#")}, 1},
      {u"INSIDE THE CAR", {script(K::sceneHeading, u"INSIDE THE CAR #I-1-A#")}, 1}}},
    {"action-one-line.fountain", {{u"f", {script(K::action, u"She waits.")}, 1}}},
    {"action-lines.fountain",
     {{u"f",
       {script(K::action, u"He runs.\nHe falls.\n\nHe rises."),
        script(K::action, u"BANG! GOES THE DOOR.\nThen nothing.")},
       1}}},
    {"dialogue-lines.fountain",
     {{u"f", {script(K::character, u"PING"), script(K::dialogue, u"line one\nline two")}, 1}}},
    {"characters.fountain",
     {{u"f",
       {script(K::character, u"ANNA"), script(K::dialogue, u"Hello."), script(K::character, u"BOB (V.O.)"),
        script(K::dialogue, u"Hi."), script(K::character, u"ANNA"), script(K::dialogue, u"Hey."),
        script(K::character, u"McClane"), script(K::dialogue, u"Yippee.")},
       1}}},
    {"parentheticals.fountain",
     {{u"f",
       {script(K::character, u"ANNA"), script(K::parenthetical, u"softly"), script(K::dialogue, u"Hello.\nIs it you?"),
        script(K::parenthetical, u"beat"), script(K::dialogue, u"There.\n\nStill there.")},
       1}}},
    {"transitions.fountain",
     {{u"f",
       {script(K::transition, u"CUT TO:"), script(K::transition, u"FADE OUT."), script(K::transition, u"Smash cut")},
       1}}},
    {"centred.fountain",
     {{u"f",
       {script(K::actHeading, u"THE END"), script(K::actHeading, u"Intermission"),
        script(K::actHeading, u"Ten minutes")},
       1}}},
    {"lyrics.fountain", {{u"f", {script(K::action, u"Sing a song\nof sixpence")}, 1}}},
    {"notes.fountain",
     {{u"f",
       {script(K::action, u"He runs  away."), script(K::character, u"ANNA"), script(K::dialogue, u"Hello."),
        script(K::action, u"She waits."), script(K::action, u"The end."), script(K::character, u"BOB"),
        script(K::dialogue, u"Hi.")},
       1}}},
    {"unclosed-note.fountain",
     {{u"f",
       {script(K::action, u"This is not [[\na proper note"), script(K::action, u"because it never closes.\n]]"),
        script(K::action, u"She waits.  [[and another"), script(K::action, u"that runs on]]")},
       1}}},
    {"boneyard.fountain",
     {{u"f",
       {script(K::action, u"She waits."), script(K::character, u"BOB"), script(K::dialogue, u"Hi."),
        script(K::action, u"He leaves.")},
       1}}},
    {"sections-synopses-page-breaks.fountain",
     {{u"Act One", {script(K::sceneHeading, u"INT. HOUSE - DAY"), script(K::action, u"She waits.")}, 1},
      {u"Part Two", {script(K::sceneHeading, u"EXT. YARD - NIGHT"), script(K::action, u"Rain.")}, 2}}},
    {"title-page.fountain",
     {{u"INT. HOUSE - DAY", {script(K::sceneHeading, u"INT. HOUSE - DAY"), script(K::action, u"She waits.")}, 1}}},
    {"emphasis.fountain",
     {{u"INT. HOUSE - DAY",
       {scriptBlock(K::sceneHeading, {plain(u"INT. "), bold(u"HOUSE"), plain(u" - DAY")}),
        scriptBlock(K::action, {plain(u"She "), italic(u"waits"), plain(u", "), bold(u"long"), plain(u", "),
                                italic(u"underlined"), plain(u", "), ExportRun{u"both", true, true}, plain(u".")}),
        script(K::character, u"ANNA"), scriptBlock(K::parenthetical, {italic(u"softly")}),
        scriptBlock(K::dialogue, {plain(u"It is "), italic(u"you"), plain(u". Two * stars*, 5 * 3 and snake_case.")}),
        scriptBlock(K::actHeading, {bold(u"THE END")})},
       1}}},
    // Emphasis opened at the end of a line and closed on the next, in one
    // speech or one action.
    {"emphasis-across-lines.fountain",
     {{u"INT. PULPIT - NIGHT",
       {script(K::sceneHeading, u"INT. PULPIT - NIGHT"), script(K::character, u"PREACHER"),
        scriptBlock(K::dialogue, {plain(u"And the fire came down, "), italic(u"all\nof it"), plain(u", on the "),
                                  bold(u"hill\nand the town"), plain(u".\nA lone * star stays.")}),
        scriptBlock(K::action, {plain(u"The "), italic(u"crowd\nwaits"), plain(u".")})},
       1}}},
    {"shot-and-line-ends.fountain",
     {{u"f", {script(K::shot, u"CLOSE ON THE DOOR")}, 1},
      {u"INT. HALL - DAY", {script(K::sceneHeading, u"INT. HALL - DAY"), script(K::action, u"It opens.")}, 1}}},
};

// Adds nothing to the parameter; it exists so that both parameterised tests below run once for
// each row.
class FountainFixtures : public ::testing::TestWithParam<FountainFixture> {};

// The author's emphasis prints as a typeface, never as marks.
TEST(FountainEmphasis, PrintsStyledInDocx) {
  ExportManuscript m = manuscript({}, u"T", std::nullopt);
  m.projectType = "screenplay";
  // The blocks are moved out, because the imported documents are not used again after this loop.
  for (ImportedDocument& document : importFountain(fixture("emphasis.fountain"), u"f")) {
    m.documents.push_back({document.title, false, 0, std::move(document.blocks)});
  }
  // The epoch will do as the time, since only the document body is examined.
  const std::string docx = exportDocx(m, std::chrono::system_clock::time_point{});
  const std::string document = ZipReader(docx).read("word/document.xml").value_or("");
  // Each fragment joins the run properties to the text that follows, so the style is proved to sit
  // on that word. The parenthetical's "(" is a separate run without properties: the writer
  // supplies it, and it must not take on the italics of "softly". Lone stars and the underscores
  // in snake_case have to print as they are.
  for (const char* run : {"<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">HOUSE<",
                          "<w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">waits<",
                          "<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">long<",
                          "<w:rPr><w:b/><w:i/></w:rPr><w:t xml:space=\"preserve\">both<",
                          "TavroParenthetical\"/></w:pPr><w:r><w:t xml:space=\"preserve\">(</w:t></w:r><w:r><w:rPr>"
                          "<w:i/></w:rPr><w:t xml:space=\"preserve\">softly<",
                          ">. Two * stars*, 5 * 3 and snake_case.<"}) {
    EXPECT_TRUE(contains(document, run)) << run << "\n" << document;
  }
  // Underlined text was read as italic, so neither its underscores nor any double star may be left
  // in the document.
  EXPECT_FALSE(contains(document, "**")) << document;
  EXPECT_FALSE(contains(document, "_underlined")) << document;
  // Read again, the DOCX gives back the same styled elements.
  std::vector<ExportBlock> read;
  // The DOCX import may divide the text into documents differently, so the blocks are strung
  // together before comparing. The emphasis fixture yields a single document, which makes
  // documents[0] the whole script.
  for (const ImportedDocument& imported : importDocx(docx, u"f")) {
    read.insert(read.end(), imported.blocks.begin(), imported.blocks.end());
  }
  EXPECT_EQ(read, m.documents[0].blocks);
}

// Joins the blocks in order and drops titles, levels and document boundaries, none of which a
// round trip through the writer is expected to preserve.
std::vector<ExportBlock> allBlocks(const std::vector<ImportedDocument>& documents) {
  std::vector<ExportBlock> blocks;
  for (const ImportedDocument& document : documents)
    blocks.insert(blocks.end(), document.blocks.begin(), document.blocks.end());
  return blocks;
}

// A script read, written and read again reads as it did the first time,
// and written again gives the same file.
TEST(Fountain, WhatItReadsWritesAndReadsBackTheSame) {
  // Short, awkward sources in which marks touch, nest or stand alone. They include emphasis marks
  // next to slashes and brackets, cues with no name, control characters after a force mark,
  // escaped line starts and parentheses inside parentheses. For instance "><" reads as a
  // transition with the text "<" and must be written as "><" again. The expected reading isn't
  // spelled out; what is tested is that the first reading is stable.
  const std::u16string sources[] = {u"/_/_/",
                                    u"/__/__",
                                    u"@!T",
                                    u"l\n! _",
                                    u"g\n!\vn",
                                    u"x\n~\fy",
                                    u"(a)H",
                                    u">>TO:",
                                    u". .",
                                    u"___[_[_]]",
                                    u"*r****r*r***",
                                    u"_e_**[**",
                                    u"**_**_e_",
                                    u"SHE\n*a*__b__",
                                    u"@\r>",
                                    u"@\n@",
                                    u"@\n(x)",
                                    u"@\n\u00e0\n\n@\nc",
                                    u"\\=C",
                                    u"E\nv\n()\nv",
                                    u"E\n\\()",
                                    u"M^^\n~",
                                    u"><",
                                    u"ANNA\n((()))",
                                    u"ANNA\n(whispering (softly))",
                                    u"ANNA\n(( (x) ))",
                                    u"S\n(())",
                                    u"S\n((()()*))*))",
                                    u"ANNA\n((()*)*))",
                                    u"# A\n@CUT TO:",
                                    u"...INSIDE"};
  for (const std::u16string& source : sources) {
    SCOPED_TRACE(platform::toUtf8(source));
    const std::vector<ImportedDocument> first = importFountain(source, u"f");
    ExportManuscript m = manuscript({}, u"T", std::nullopt);
    for (const ImportedDocument& document : first) m.documents.push_back({document.title, false, 0, document.blocks});
    const std::u16string written = exportFountain(m);
    const std::vector<ImportedDocument> again = importFountain(written, u"f");
    // Compares elements rather than source text, because the writer may choose different marks for
    // the same reading. The written form is printed on failure, since that is what was misread.
    EXPECT_EQ(allBlocks(again), allBlocks(first)) << platform::toUtf8(written);
    for (std::size_t i = 0; i < again.size(); ++i) m.documents[i].blocks = again[i].blocks;
    if (again.size() == first.size()) {
      EXPECT_EQ(exportFountain(m), written);
    }
  }
}

// Emphasis over a line end that runs on to the element's end, which the
// export writes as marks on each line ("The *crowd*\n*waits*"), reads back
// as the one run it was.
TEST(Fountain, EmphasisOverALineEndToTheElementsEndReadsBackAsOneRun) {
  struct Case {
    const char* name;
    ExportBlock block;
    std::u16string written;
  };
  // The reader must join the pieces again: "*crowd*\n*waits*" is one italic run containing a line
  // feed, not two runs with plain text between them. "ThreeLines" has a middle line with marks on
  // both ends, and combines bold with italic.
  const Case cases[] = {
      {"ItalicSpeech", scriptBlock(K::dialogue, {plain(u"The "), italic(u"crowd\nwaits")}), u"The *crowd*\n*waits*"},
      {"BoldSpeech", scriptBlock(K::dialogue, {bold(u"one\ntwo")}), u"**one**\n**two**"},
      {"ThreeLines", scriptBlock(K::dialogue, {plain(u"So "), ExportRun{u"all\nof\nit", true, true}}),
       u"So ***all***\n***of***\n***it***"},
      {"Action", scriptBlock(K::action, {plain(u"The "), italic(u"crowd\nwaits")}), u"The *crowd*\n*waits*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ExportBlock> blocks = {c.block};
    // Dialogue is recognised only beneath a cue, so a speech gets one; without it the text would
    // return as action. The cue joins the expected blocks too, as it is read back with the rest.
    if (std::get<ScriptBlock>(c.block).kind == K::dialogue)
      blocks.insert(blocks.begin(), script(K::character, u"ANNA"));
    const std::u16string written = exportFountain(oneDocument(blocks));
    // A search is enough here, because the title page and possibly a cue come before the expected
    // text.
    EXPECT_NE(written.find(c.written), std::u16string::npos) << platform::toUtf8(written);
    EXPECT_EQ(allBlocks(importFountain(written, u"f")), blocks) << platform::toUtf8(written);
  }
}

TEST_P(FountainFixtures, ReadsEveryElement) {
  // The fallback name must be "f", the title the table expects where a source has none.
  EXPECT_EQ(importFountain(fixture(GetParam().file), u"f"), GetParam().documents);
}

TEST_P(FountainFixtures, ExportedAndImportedAgainKeepsTheElements) {
  ExportManuscript m = manuscript({}, u"T", std::nullopt);
  m.projectType = "screenplay";
  // Starts from the table's expected documents rather than from an import, so a reading fault in
  // the first test can't hide a writing fault here.
  for (const ImportedDocument& document : GetParam().documents)
    m.documents.push_back({document.title, false, 0, document.blocks});
  const std::u16string exported = exportFountain(m);
  // Only blocks are compared: a section title such as "Act One" is not written, so the re-read
  // documents can carry other titles.
  EXPECT_EQ(allBlocks(importFountain(exported, u"f")), allBlocks(GetParam().documents)) << platform::toUtf8(exported);
}

// Test names can't contain dots or hyphens, so "scene-headings.fountain" becomes "sceneheadings".
// File names must stay distinct once hyphens and everything from the first dot are gone, as
// duplicate test names are rejected.
INSTANTIATE_TEST_SUITE_P(Files, FountainFixtures, ::testing::ValuesIn(kFixtures), [](const auto& info) {
  std::string name = info.param.file.substr(0, info.param.file.find('.'));
  std::erase(name, '-');
  return name;
});

}  // namespace
}  // namespace tavro::exporting
