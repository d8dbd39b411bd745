#include "tavro_export/fountain.hpp"

#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using K = ScriptElementKind;

std::u16string fountainBody(const ExportManuscript& m) {
  const std::u16string out = exportFountain(m);
  return out.substr(out.find(u"\n\n") + 2);
}

ExportManuscript oneDocument(std::vector<ExportBlock> blocks) {
  return manuscript({{u"D", false, 0, std::move(blocks)}}, u"T", std::nullopt);
}

TEST(ExportFountain, TitlePageAndElements) {
  EXPECT_EQ(exportFountain(manuscript({}, u"T", std::nullopt)), u"Title: T\nCredit: Written by\n");
  EXPECT_EQ(exportFountain(screenplay()),
            u"Title: The Road\nCredit: Written by\nAuthor: Lee\n\n>ACT ONE<\n\nINT. KITCHEN - NIGHT\n\n"
            u"Rain on the window.\n\nANNA\n(quietly)\nIs anyone there?\n\nCUT TO:\n\nEXT. YARD - DAY\n\n"
            u"CLOSE ON THE DOOR\n\nTOM\nOnly me.\n");
}

TEST(ExportFountain, ForcesElementsThatWouldReadOtherwise) {
  struct Case {
    ExportBlock block;
    std::u16string expected;
  };
  const Case cases[] = {
      {script(K::sceneHeading, u"KITCHEN"), u".KITCHEN"},
      {script(K::action, u"BANG!"), u"!BANG!"},
      {script(K::action, u"INT thing"), u"!INT thing"},
      {script(K::action, u"@home\n  two  "), u"!@home\n  two"},
      {script(K::character, u"123"), u"@123"},
      {script(K::character, u"John (V.O.)"), u"JOHN (V.O.)"},
      {script(K::transition, u"cut to:"), u"CUT TO:"},
      {script(K::transition, u"FADE OUT."), u"> FADE OUT."},
      {script(K::shot, u"CUT TO BLACK"), u"CUT TO BLACK"},
      {script(K::shot, u"smash to:"), u"!SMASH TO:"},
      {script(K::parenthetical, u"(beat)"), u"(beat)"},
      {ParagraphBlock{{plain(u"a*b_c\\ "), italic(u"d")}}, u"a\\*b\\_c\\\\ *d*"},
      {HeadingBlock{1, u"Chapter One"}, u"!CHAPTER ONE"},
  };
  for (const Case& c : cases) EXPECT_EQ(fountainBody(oneDocument({c.block})), c.expected + u"\n");
}

TEST(ExportFountain, SceneBreakBetweenDialogueAddsNothing) {
  EXPECT_EQ(fountainBody(oneDocument({script(K::character, u"A"), script(K::dialogue, u"One."), kSceneBreak,
                              script(K::dialogue, u"Two.")})),
            u"A\nOne.\nTwo.\n");
}

TEST(ImportFountain, TitlePageSectionsAndScenes) {
  const std::u16string source =
      u"Title: X\nAuthor: Y\n\n# Act One\n\nINT. HOUSE - DAY #12#\n\nShe waits.\nStill.\n\n"
      u"INT. HALL - NIGHT\n\nANNA ^\n(softly)\nHello.\nThere.\n(beat)\n\n!CUT TO:\n\nCUT TO:\n\n"
      u"CLOSE ON ANNA\n\n>THE END<\n\n> FADE OUT\n\n><\n\n/* cut\nscene */[[a\nnote]]\n= synopsis\n===\n\n"
      u".roof\n\n@mcCoy\nYes.\n\n~sung line\n";
  const std::vector<ImportedDocument> docs = importFountain(source, u"f");
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0], (ImportedDocument{u"Act One", {script(K::sceneHeading, u"INT. HOUSE - DAY"),
                                                    script(K::action, u"She waits.\nStill.")}, 1}));
  const std::vector<ExportBlock> hall{
      script(K::sceneHeading, u"INT. HALL - NIGHT"), script(K::character, u"ANNA"),
      script(K::parenthetical, u"softly"), script(K::dialogue, u"Hello.\nThere."), script(K::parenthetical, u"beat"),
      script(K::action, u"CUT TO:"), script(K::transition, u"CUT TO:"), script(K::shot, u"CLOSE ON ANNA"),
      script(K::actHeading, u"THE END"), script(K::transition, u"FADE OUT"), script(K::transition, u"<")};
  EXPECT_EQ(docs[1].title, u"INT. HALL - NIGHT");
  EXPECT_EQ(docs[1].level, 2);
  EXPECT_EQ(docs[1].blocks, hall);
  EXPECT_EQ(docs[2], (ImportedDocument{u"roof", {script(K::sceneHeading, u"roof"), script(K::character, u"mcCoy"),
                                                 script(K::dialogue, u"Yes."), script(K::action, u"sung line")}, 2}));
}

TEST(ImportFountain, SceneHeadingNeedsABlankLineBefore) {
  const std::vector<ImportedDocument> docs = importFountain(u"# Act One\nINT. HOUSE - DAY\n", u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks, std::vector<ExportBlock>{script(K::action, u"INT. HOUSE - DAY")});
}

TEST(ImportFountain, KeepsAFirstLineThatIsNoTitlePageKey) {
  const std::vector<ImportedDocument> docs = importFountain(u"\n\nINT. HOUSE - DAY\n\nHi.", u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].title, u"INT. HOUSE - DAY");
}

TEST(ImportFountain, EmptyOrBoneyardOnlyGivesNothing) {
  EXPECT_TRUE(importFountain(u"", u"f").empty());
  EXPECT_TRUE(importFountain(u"/* all\n\ngone */\n", u"f").empty());
  EXPECT_TRUE(importFountain(u"Title: Only a title page\nAuthor: Y", u"f").empty());
}

TEST(Fountain, ExportThenImportKeepsElements) {
  const std::vector<ImportedDocument> docs = importFountain(exportFountain(screenplay()), u"f");
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].blocks, std::vector<ExportBlock>{script(K::actHeading, u"ACT ONE")});
  const std::vector<ExportBlock> kitchen{script(K::sceneHeading, u"INT. KITCHEN - NIGHT"),
                                         script(K::action, u"Rain on the window."), script(K::character, u"ANNA"),
                                         script(K::parenthetical, u"quietly"), script(K::dialogue, u"Is anyone there?"),
                                         script(K::transition, u"CUT TO:")};
  EXPECT_EQ(docs[1].blocks, kitchen);
  const std::vector<ExportBlock> yard{script(K::sceneHeading, u"EXT. YARD - DAY"), script(K::shot, u"CLOSE ON THE DOOR"),
                                      script(K::character, u"TOM"), script(K::dialogue, u"Only me.")};
  EXPECT_EQ(docs[2].blocks, yard);
  const std::vector<ImportedDocument> prose =
      importFountain(exportFountain(oneDocument({ParagraphBlock{{plain(u"It was "), italic(u"late")}}})), u"f");
  ASSERT_EQ(prose.size(), 1u);
  EXPECT_EQ(prose[0].blocks, std::vector<ExportBlock>{script(K::action, u"It was *late*")});
}

}  // namespace
}  // namespace tavro::exporting
