// Exports of small projects against binder files and script scenes checked
// line by line by hand: a fixed clock, and a random source that gives each
// byte of the n-th UUID the value n, so every UUID is known and distinct:
// the first 00000000-0000-4000-8000-000000000000, the second
// 01010101-0101-4101-8101-010101010101.
#include "export_fixture.hpp"

#include "tavro_scriv_export/settings_documents.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace tavro::scriv_export {
namespace {

using namespace testing;

std::string golden(const std::string& name) {
  std::ifstream in(std::string(TAVRO_SCRIV_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A script document in the project's Fountain file, as the write screen keeps it.
BinderNode scriptNode(std::string id, std::string title) {
  BinderNode made = node(std::move(id), NodeKind::text, std::move(title));
  made.file = "text/" + made.id + ".fountain";
  return made;
}

void writeScript(ExportFixture& project, const BinderNode& owner, DocumentText text) {
  waitUntilDone(project.folder->writeText(*owner.file, std::move(text)));
}

// A short screenplay: an act with a template, an included and a left-out
// scene, a title page in the front matter (prose, since only the draft is
// script), a research note, an empty bin, one character and page targets.
void fillScreenplay(ExportFixture& project) {
  BinderNode opening = scriptNode("opening1", "Diner");
  opening.synopsis = "Anna closes up.";
  opening.keywords = {"rain", "diner"};
  BinderNode carPark = scriptNode("carpark1", "Car park");
  carPark.includeInExport = false;
  carPark.label = project.meta.labels.at(2).id;
  carPark.status = project.meta.statuses.at(1).id;
  carPark.keywords = {"night"};
  BinderNode sceneTemplate = scriptNode("tmplsp01", "Scene template");
  BinderNode act = node("actone01", NodeKind::folder, "Act One", {opening, carPark, sceneTemplate});
  act.templateId = sceneTemplate.id;
  act.label = project.meta.labels.at(0).id;
  act.keywords = {"night", "rain"};
  BinderNode titlePage = scriptNode("titlep01", "Title page");
  BinderNode locations = node("resloc01", NodeKind::text, "Locations");
  project.write(format::Structure({node("front001", NodeKind::frontMatterRoot, "Front matter", {titlePage}),
                                   node("draft001", NodeKind::draftRoot, "Screenplay", {act}),
                                   node("back0001", NodeKind::backMatterRoot, "Back matter"),
                                   node("resrch01", NodeKind::researchRoot, "Research", {locations}),
                                   node("trash001", NodeKind::trashRoot, "Bin")}));

  writeScript(project, opening,
              DocumentText({para(u"INT. DINER - NIGHT", ParagraphKind::sceneHeading),
                            para(u"Rain on the windows. Anna wipes the counter.", ParagraphKind::action),
                            para(u"Anna", ParagraphKind::character), para(u"quietly", ParagraphKind::parenthetical),
                            para(u"The caf\u00e9 is closed.", ParagraphKind::dialogue),
                            para(u"", ParagraphKind::sceneBreak), para(u"cut to:", ParagraphKind::transition)}));
  writeScript(project, carPark, DocumentText({para(u"EXT. CAR PARK - NIGHT", ParagraphKind::sceneHeading)}));
  writeScript(project, sceneTemplate, DocumentText({para(u"INT. PLACE - TIME", ParagraphKind::sceneHeading)}));
  writeScript(project, titlePage, DocumentText({para(u"Night Shift", ParagraphKind::heading1)}));
  project.text("resloc01", DocumentText({para(u"A diner by the motorway.")}));
  waitUntilDone(project.folder->writeText("notes/opening1.md", DocumentText({para(u"Shoot at dusk.")})));

  format::CodexEntry anna;
  anna.id = "codexa01";
  anna.kind = "character";
  anna.name = "Anna";
  anna.body = DocumentText({para(u"Runs the diner.")});
  waitUntilDone(project.folder->writeCodexEntry(anna));

  format::ProjectMeta meta = project.meta;
  meta.projectTarget = 110;  // pages, still written as a word target
  meta.sessionTarget = 3;
  waitUntilDone(project.folder->writeMeta(meta));
}

// A short stage play: an act with a scene and an empty act, no front matter,
// a cast list at the back, an empty research folder, a nested bin, places,
// objects and threads but no character, a plan note, and a label and a
// keyword whose names need escaping.
void fillStagePlay(ExportFixture& project) {
  BinderNode sceneOne = scriptNode("scene001", "Scene 1");
  sceneOne.synopsis = "  The keeper lights the lamp.\n";
  sceneOne.label = project.meta.labels.at(1).id;
  sceneOne.status = project.meta.statuses.at(2).id;
  sceneOne.keywords = {"storm \"big\"", "lamp"};
  BinderNode actOne = node("actone01", NodeKind::folder, "Act One", {sceneOne});
  BinderNode actTwo = node("acttwo01", NodeKind::folder, "Act Two");
  actTwo.keywords = {"lamp"};
  BinderNode castList = scriptNode("castls01", "Cast list");
  BinderNode cut = node("cutfld01", NodeKind::folder, "Cut", {scriptNode("prolog01", "Old prologue")});
  project.write(format::Structure({node("front001", NodeKind::frontMatterRoot, "Front matter"),
                                   node("draft001", NodeKind::draftRoot, "Play", {actOne, actTwo}),
                                   node("back0001", NodeKind::backMatterRoot, "Back matter", {castList}),
                                   node("resrch01", NodeKind::researchRoot, "  "),
                                   node("trash001", NodeKind::trashRoot, "Bin", {cut})}));

  writeScript(
      project, sceneOne,
      DocumentText(
          {para(u"A lighthouse", ParagraphKind::sceneHeading), para(u"Night. Wind at the glass.", ParagraphKind::body),
           para(u"Keeper", ParagraphKind::character), para(u"lifting the lamp", ParagraphKind::parenthetical),
           para(u"There. Let them see it.", ParagraphKind::dialogue), para(u"blackout", ParagraphKind::transition)}));
  writeScript(project, castList, DocumentText({para(u"The Keeper, sixty.")}));
  writeScript(project, cut.children[0], DocumentText({para(u"Before the storm.", ParagraphKind::body)}));

  const std::pair<const char*, const char*> codex[] = {
      {"place", "Lamp room"}, {"object", "Logbook"}, {"thread", "The storm"}};
  int made = 0;
  for (const auto& [kind, name] : codex) {
    format::CodexEntry entry;
    entry.id = "codex00" + std::to_string(made++);
    entry.kind = kind;
    entry.name = name;
    waitUntilDone(project.folder->writeCodexEntry(entry));
  }
  waitUntilDone(project.folder->writeText("plan/notes/note0001.md", DocumentText({para(u"Keep the set bare.")})));
  waitUntilDone(project.folder->writeNotesIndex({{"note0001", "Staging", "plan/notes/note0001.md", true}}));

  format::ProjectMeta meta = project.meta;
  meta.labels.at(1).name = "Cut & <keep>";
  waitUntilDone(project.folder->writeMeta(meta));
}

struct GoldenCase {
  std::string title;
  format::ProjectType type;
  std::function<void(ExportFixture&)> fill;
  std::string binder;                  // the expected .scrivx
  std::string sceneUuid, sceneGolden;  // one draft document's content.rtf, when checked
};

TEST(ScrivGoldenTest, BindersAndScriptScenesAreTheOnesWrittenByHand) {
  const GoldenCase cases[] = {
      {"The Road", format::ProjectType::novel, [](ExportFixture& project) { project.fill(); }, "novel.scrivx", "", ""},
      {"Night Shift", format::ProjectType::screenplay, fillScreenplay, "screenplay.scrivx",
       "03030303-0303-4303-8303-030303030303", "screenplay-scene.rtf"},
      {"The Lighthouse", format::ProjectType::stagePlay, fillStagePlay, "stage-play.scrivx",
       "03030303-0303-4303-8303-030303030303", "stage-play-scene.rtf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.binder);
    ExportFixture project(c.title, c.type);
    c.fill(project);
    int drawn = 0;
    ScrivExporter exporter([] { return std::chrono::system_clock::from_time_t(1772701622); },
                           [&] { return static_cast<std::uint8_t>(drawn++ / 16); });
    const ScrivExportResult result = waitUntilDone(exporter.exportPackage(*project.folder));
    const std::string expected = golden(c.binder);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(project.fileText(result, c.title + ".scrivx"), expected);
    if (!c.sceneGolden.empty()) {
      const std::string scene = golden(c.sceneGolden);
      ASSERT_FALSE(scene.empty());
      EXPECT_EQ(project.fileText(result, "Files/Data/" + c.sceneUuid + "/content.rtf"), scene);
    }
    // Only a stage play brings its script format along.
    const bool stagePlay = c.type == format::ProjectType::stagePlay;
    EXPECT_EQ(project.fileText(result, "Settings/scriptformat.xml"),
              stagePlay ? stagePlayScriptFormatDocument() : "<missing Settings/scriptformat.xml>");
  }
}

}  // namespace
}  // namespace tavro::scriv_export
