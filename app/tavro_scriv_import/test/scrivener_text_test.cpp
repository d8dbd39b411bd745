/*
 * Checks four helpers that work on text and project facts: filling Scrivener's tags, making a
 * title from the first line, choosing a project type and reading field labels from a sheet. They
 * are independent of each other and need no order of calls. All but the project type take a
 * DocumentText, which documentOf builds from plain lines.
 */
#include "tavro_scriv_import/scrivener_text.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::ProjectType;
using format::Run;
using Texts = std::vector<std::u16string>;

// Makes one paragraph with a single run per line, with ids p0, p1 and so on, so a test can tell
// whether a rewritten paragraph kept its id.
DocumentText documentOf(const std::vector<std::u16string>& lines) {
  std::vector<Paragraph> paragraphs;
  for (std::size_t i = 0; i < lines.size(); ++i)
    paragraphs.emplace_back("p" + std::to_string(i), std::vector<Run>{Run{lines[i]}});
  return DocumentText(std::move(paragraphs));
}

TEST(ScrivenerTags, FillsKnownTagsAndReportsTheRest) {
  const DocumentText document = documentOf({u"<$projecttitle> by <$FULLNAME>", u"<$forename> <$surname> <$custom:x>",
                                            u"<$ScrKeepWithNext>Keep", u"no tags"});
  // The name is trimmed and has one word, so it fills forename and full name but gives no surname:
  // that tag stays in the text and is reported. Tag names match in any case, and
  // <$ScrKeepWithNext> is dropped without being reported.
  const auto [oneWord, leftOne] = fillScrivenerTags(document, "  Ann  ", "Rivers");
  EXPECT_EQ(oneWord.plainText(), u"Rivers by Ann\nAnn <$surname> <$custom:x>\nKeep\nno tags");
  EXPECT_EQ(leftOne, (Texts{u"<$surname>", u"<$custom:x>"}));
  EXPECT_EQ(oneWord.paragraphs()[0].id(), "p0");

  // With three words the first is the forename and the last the surname; "Marie" goes into
  // neither.
  const auto [twoWords, leftTwo] = fillScrivenerTags(document, "Ann Marie Lee", "Rivers");
  EXPECT_EQ(twoWords.paragraphs()[1].plainText(), u"Ann Lee <$custom:x>");
  EXPECT_EQ(leftTwo, Texts{u"<$custom:x>"});

  // With nothing to fill, the document must come back equal to the one given, its unknown tag
  // still in place.
  const DocumentText unknownOnly = documentOf({u"<$mystery>"});
  const auto [same, left] = fillScrivenerTags(unknownOnly, "", "T");
  EXPECT_EQ(same, unknownOnly);
  EXPECT_EQ(left, Texts{u"<$mystery>"});
}

TEST(FirstLineTitle, CutsLongLinesAtAWordBreak) {
  // The blank paragraph is passed over, and runs of spaces and tabs shrink to one space.
  EXPECT_EQ(firstLineTitle(documentOf({u"   ", u"  The   river\tbend  "})), u"The river bend");
  // 100 characters with the space at index 52: the cut falls on that space, which is dropped,
  // leaving 52 letters and the ellipsis.
  std::u16string longLine = std::u16string(52, u'a') + u" " + std::u16string(47, u'b');
  EXPECT_EQ(firstLineTitle(documentOf({longLine})), std::u16string(52, u'a') + u"…");
  // With no space to cut at, 60 characters are kept and the ellipsis comes on top, 61 in all.
  const std::u16string noSpace(100, u'x');
  EXPECT_EQ(firstLineTitle(documentOf({noSpace})), std::u16string(60, u'x') + u"…");
  // A space at index 2 is too early to use, as it would leave only "ab…", so the cut is made at
  // 60.
  const std::u16string earlySpace = u"ab " + std::u16string(97, u'x');
  EXPECT_EQ(firstLineTitle(documentOf({earlySpace})), earlySpace.substr(0, 60) + u"…");
  // Exactly 60 characters fit and get no ellipsis.
  EXPECT_EQ(firstLineTitle(documentOf({std::u16string(60, u'y')})), std::u16string(60, u'y'));
  EXPECT_EQ(firstLineTitle(documentOf({u" "})), std::nullopt);
}

// The script format decides only when the project has script items: "Screenplay" beats a Fiction
// template with them and loses to it without. Next comes the template, where the title "Stage Play
// (US)" outranks its Scriptwriting category, which otherwise means screenplay. With neither,
// script items give a screenplay and their absence a novel.
TEST(ScrivProjectType, FromTemplateScriptsAndFormat) {
  const struct {
    const char* what;
    std::optional<ScrivTemplateInfo> info;
    bool script;
    std::optional<std::string> format;
    ProjectType type;
  } cases[] = {
      {"stage play format", std::nullopt, true, "Stage Play (UK)", ProjectType::stagePlay},
      {"radio format", std::nullopt, true, "BBC Radio Drama", ProjectType::stagePlay},
      {"film format", ScrivTemplateInfo{"Novel", "Fiction"}, true, "Screenplay", ProjectType::screenplay},
      {"format without script items", ScrivTemplateInfo{"Novel", "Fiction"}, false, "Screenplay", ProjectType::novel},
      {"stage play template", ScrivTemplateInfo{"Stage Play (US)", "Scriptwriting"}, false, std::nullopt,
       ProjectType::stagePlay},
      {"scriptwriting", ScrivTemplateInfo{"Comic Script", "Scriptwriting"}, false, std::nullopt,
       ProjectType::screenplay},
      {"short story", ScrivTemplateInfo{"Short Story", "Fiction"}, false, std::nullopt, ProjectType::shortStory},
      {"poetry", ScrivTemplateInfo{"Poem Collection", ""}, false, std::nullopt, ProjectType::shortStory},
      {"fiction", ScrivTemplateInfo{"Novel (with Parts)", "Fiction"}, false, std::nullopt, ProjectType::novel},
      {"nonfiction", ScrivTemplateInfo{"Essay", "NonFiction"}, false, std::nullopt, ProjectType::nonfiction},
      {"miscellaneous", ScrivTemplateInfo{"Recipes", "Miscellaneous"}, false, std::nullopt, ProjectType::nonfiction},
      {"blank with script items", std::nullopt, true, "", ProjectType::screenplay},
      {"blank", std::nullopt, false, std::nullopt, ProjectType::novel},
  };
  for (const auto& c : cases) EXPECT_EQ(scrivProjectType(c.info, c.script, c.format), c.type) << c.what;
}

// A label is a line ending in a colon once trimmed, with inner spaces collapsed. The second
// "Name:" is dropped, and a lone colon, a line without one and a line past sixty characters give
// nothing.
TEST(SheetFields, LabelsEndingWithAColon) {
  EXPECT_EQ(sheetFields(documentOf({u"Name:", u"  Age :  ", u"Role in   story:", u"Name:", u":", u"Notes",
                                    u"A very long line that ends with a colon but runs past sixty chars:"})),
            (Texts{u"Name", u"Age", u"Role in story"}));
}

}  // namespace
}  // namespace tavro::scriv
