/*
 * Checks the exporter from its small text helpers up to whole packages. The first tests call the
 * naming, UUID, time and XML functions directly; the others build a project with ExportFixture,
 * export it and search the .scrivx text, the file list and the RTF contents. Most binder checks
 * match exact indentation, four spaces a level, so a change of layout in the exporter breaks them
 * even when the XML means the same.
 */
#include "export_fixture.hpp"

#include "tavro_scriv_export/settings_documents.hpp"

#include <tavro_format/sha256.hpp>

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace tavro::scriv_export {
namespace {

using namespace testing;

// Each forbidden character becomes one dash, outer blanks are trimmed, and a title with nothing
// left gets a default name. In the fifth case the four characters after "now" give four dashes. A
// tab inside the title is replaced too, while é is kept.
TEST(ScrivNamesTest, PackageNamesAreSafeFileNames) {
  struct Case {
    std::string title, name;
  };
  const Case cases[] = {
      {"A/B: C", "A-B- C.scriv"},
      {"/ /", "- -.scriv"},
      {"", "Tavro project.scriv"},
      {"   ", "Tavro project.scriv"},
      {"Why? \"Because\" <now>|*\\", "Why- -Because- -now----.scriv"},
      {"Tab\there", "Tab-here.scriv"},
      {"  Café  ", "Café.scriv"},
  };
  for (const auto& c : cases) EXPECT_EQ(scrivPackageName(c.title), c.name) << c.title;
}

// The sixteen bytes are written in the order drawn, except for the version and variant bits. The
// seventh byte, F6, becomes 46 because its high half is set to 4; the ninth, F8, becomes B8
// because its top two bits are set to 10. With all zeros the same bytes show as 40 and 80.
TEST(ScrivNamesTest, UuidsAreVersionFourInUpperCase) {
  std::uint8_t next = 0xF0;
  EXPECT_EQ(scrivUuid([&] { return next++; }), "F0F1F2F3-F4F5-46F7-B8F9-FAFBFCFDFEFF");
  std::uint8_t zero = 0;
  EXPECT_EQ(scrivUuid([&] { return zero; }), "00000000-0000-4000-8000-000000000000");
}

TEST(ScrivNamesTest, TimesAreUtcWithPaddedFields) {
  EXPECT_EQ(scrivTime(std::chrono::system_clock::from_time_t(1772701622)), "2026-03-05 09:07:02 +0000");
  EXPECT_EQ(scrivTime(std::chrono::system_clock::from_time_t(0)), "1970-01-01 00:00:00 +0000");
}

TEST(ScrivNamesTest, XmlTextDropsWhatXmlForbidsThenEscapes) {
  // The ampersand must be escaped without touching the entities made for the other characters, or
  // < would end up as &amp;lt;.
  EXPECT_EQ(scrivXmlText("Tom & \"Jerry\" <3>"), "Tom &amp; &quot;Jerry&quot; &lt;3&gt;");
  EXPECT_EQ(scrivXmlText("bell\x07 and \xEF\xBF\xBE end"), "bell and  end");  // U+0007 and U+FFFE
  EXPECT_EQ(scrivXmlText("tab\tkept 'quote'"), "tab\tkept 'quote'");
}

// The top-level entries of the binder, by title, in order.
std::vector<std::string> topLevelTitles(const std::string& scrivx) {
  std::vector<std::string> titles;
  // The leading newline and exactly twelve spaces pick out one level: a deeper title has more
  // spaces before its tag and does not match. Titles are returned as they stand in the file, with
  // any XML escapes.
  std::regex title("\n            <Title>([^<]*)</Title>");
  // The keyword list after the binder also has titles twelve spaces deep, so the search stops at
  // the end of the binder. The cut text needs a name of its own because the regex iterators point
  // into it.
  auto binder = scrivx.substr(0, scrivx.find("</Binder>"));
  for (std::sregex_iterator it(binder.begin(), binder.end(), title), end; it != end; ++it) {
    titles.push_back((*it)[1]);
  }
  return titles;
}

TEST(ScrivExportTest, PackageFilesComeInTheirOrder) {
  ExportFixture project;
  project.fill();
  auto result = project.exportPackage();
  EXPECT_EQ(result.packageName, "The Road.scriv");
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : result.files) paths.push_back(path);
  // Stops the test before the fixed positions below are read from a list that is too short.
  ASSERT_GE(paths.size(), 6u);
  EXPECT_EQ(paths[0], "The Road.scrivx");
  EXPECT_EQ(paths[1], "Files/version.txt");
  EXPECT_EQ(paths[2], "Files/styles.xml");
  EXPECT_EQ(paths[paths.size() - 2], "Files/Data/docs.checksum");
  EXPECT_EQ(paths.back(), "Settings/recents.txt");
  EXPECT_EQ(project.fileText(result, "Files/version.txt"), "23");
  EXPECT_EQ(project.fileText(result, "Files/styles.xml"), stylesDocument());
  EXPECT_TRUE(result.files.back().second.empty());

  // Data files in walk order: draft, research, trash, front matter, codex, notes.
  std::vector<std::string> kinds;
  // Skips the three leading files and the two trailing ones. The folder part of each path is a
  // UUID, so just the last part of the name is compared. Adding 2 to i, rather than subtracting it
  // from the size, avoids wrapping below zero on a short list.
  for (std::size_t i = 3; i + 2 < paths.size(); ++i) kinds.push_back(paths[i].substr(paths[i].rfind('/') + 1));
  // Folders add no files of their own, while Harbour still gets a content.rtf although its entry
  // has no body.
  EXPECT_EQ(kinds, (std::vector<std::string>{"content.rtf", "synopsis.txt", "notes.rtf",  // Scene A
                                             "content.rtf",                 // Scene B: blank synopsis, empty notes
                                             "content.rtf",                 // the template
                                             "content.rtf", "content.rtf",  // research, trash
                                             "content.rtf",                 // title page
                                             "content.rtf", "content.rtf",  // Mara, the character sketch
                                             "content.rtf", "content.rtf",  // Harbour, the setting sketch
                                             "content.rtf"}));              // the plan note
}

TEST(ScrivExportTest, BinderHoldsTheProjectInScrivenersOrder) {
  ExportFixture project;
  project.fill();
  auto result = project.exportPackage();
  std::string scrivx = project.fileText(result, "The Road.scrivx");
  // Back matter is absent because the fixture leaves it empty. The bin is expected as "Trash"
  // although the project calls it "Bin".
  EXPECT_EQ(topLevelTitles(scrivx), (std::vector<std::string>{"Manuscript", "Front Matter", "Characters", "Places",
                                                              "Notes", "Research", "Template Sheets", "Trash"}));
  // Scene A, under the chapter under the draft: six steps of four spaces deep.
  auto at = [](int depth) { return std::string(depth * 4, ' '); };
  // Matches the whole item, so an unexpected element such as a label or status, which Scene A does
  // not have, would fail it. The UUID is left open, and the plus sign in the time is escaped
  // because it is a regex operator. Keyword 1 is "night".
  std::regex sceneA(at(6) +
                    "<BinderItem UUID=\"[0-9A-F-]{36}\" Type=\"Text\" Created=\"2026-03-05 09:07:02 \\+0000\" "
                    "Modified=\"2026-03-05 09:07:02 \\+0000\">\n" +
                    at(7) + "<Title>Scene A</Title>\n" + at(7) + "<MetaData>\n" + at(8) +
                    "<IncludeInCompile>Yes</IncludeInCompile>\n" + at(7) + "</MetaData>\n" + at(7) +
                    "<TextSettings>\n" + at(8) + "<TextSelection>0,0</TextSelection>\n" + at(7) + "</TextSettings>\n" +
                    at(7) + "<Keywords>\n" + at(8) + "<KeywordID>1</KeywordID>\n" + at(7) + "</Keywords>\n" + at(6) +
                    "</BinderItem>\n");
  EXPECT_TRUE(std::regex_search(scrivx, sceneA));
  // The chapter: second label, first status, keywords by first use, its template.
  EXPECT_NE(scrivx.find("<LabelID>1</LabelID>\n" + at(6) + "<StatusID>0</StatusID>"), std::string::npos);
  EXPECT_NE(scrivx.find("<KeywordID>0</KeywordID>\n" + at(6) + "<KeywordID>1</KeywordID>"), std::string::npos);
  // Scene B is left out of the export, which shows as a missing IncludeInCompile element rather
  // than one that says No.
  EXPECT_NE(scrivx.find("<Title>Scene B</Title>\n" + at(7) + "<MetaData>\n" + at(7) + "</MetaData>"),
            std::string::npos);
  EXPECT_NE(scrivx.find(at(5) + "<DefaultChildTemplateUUID>"), std::string::npos);
  std::smatch keywords;
  // The newline and exactly four spaces select the project's keyword list and not the deeper lists
  // inside binder items. [\s\S] is used because a dot does not match line breaks, and the lazy
  // repeat stops at the first closing tag.
  ASSERT_TRUE(std::regex_search(scrivx, keywords, std::regex("\n    <Keywords>\n([\\s\\S]*?)\n    </Keywords>\n")));
  EXPECT_NE(keywords[1].str().find("<Keyword ID=\"2\">\n            <Title>dog</Title>"), std::string::npos);
  EXPECT_NE(scrivx.find("    </Keywords>\n    <TemplateFolderUUID>"), std::string::npos);
  EXPECT_NE(scrivx.find("<Label ID=\"-1\">No Label</Label>"), std::string::npos);
  EXPECT_NE(scrivx.find("Modified=\"2026-03-05 09:07:02 +0000\" ModID=\""), std::string::npos);
  // The fixture sets no project target, and the element is still expected, with 0.
  EXPECT_NE(scrivx.find(">0</DraftTarget>"), std::string::npos);
}

// Rebuilds the checksum file from the exported bytes: one path=digest line for each data file, in
// package order, with no newline after the last. The checksum file is skipped since it cannot list
// its own digest.
TEST(ScrivExportTest, ChecksumsListEveryDataFile) {
  ExportFixture project;
  project.fill();
  auto result = project.exportPackage();
  std::string expected;
  for (const auto& [path, bytes] : result.files) {
    if (!path.starts_with("Files/Data/") || path.ends_with("docs.checksum")) continue;
    if (!expected.empty()) expected += "\n";
    // Eleven is the length of "Files/Data/", so the listed path starts at the UUID folder.
    expected += path.substr(11) + "=" + format::sha1Hex(bytes);
  }
  EXPECT_EQ(project.fileText(result, "Files/Data/docs.checksum"), expected);
  // The expected lines above rely on sha1Hex, so it is checked here against the well-known SHA-1
  // digest of "abc".
  EXPECT_EQ(format::sha1Hex(format::bytesOf("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(ScrivExportTest, TwoExportsShareNoUuid) {
  ExportFixture project;
  project.fill();
  // The collections and section types have fixed ids in every package.
  const std::set<std::string> fixed = {"4B6DDC54-4CE8-4937-9B17-B9D20351EFD0", "C35D8E32-3568-4E0B-A4C8-E771428685E9",
                                       "1DC4A69F-F690-43BE-92B0-66FD454065A7", "B2F39B89-DBA1-4101-A106-4C13CFDC59ED",
                                       "65240BB7-1B6A-4F2A-B5A8-8BECDECD19DD"};
  auto uuids = [&](const std::string& text) {
    std::set<std::string> found;
    // Accepts upper-case version 4 ids only. The fixed ids have that form too, so they must be
    // filtered out or both exports would share them.
    std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    for (std::sregex_iterator it(text.begin(), text.end(), uuid), end; it != end; ++it) {
      if (!fixed.contains(it->str())) found.insert(it->str());
    }
    return found;
  };
  auto first = project.exportPackage();
  auto second = project.exportPackage();
  auto a = uuids(project.fileText(first, "The Road.scrivx"));
  auto b = uuids(project.fileText(second, "The Road.scrivx"));
  // Without this, an empty set would let the loop below pass with nothing compared.
  EXPECT_GT(a.size(), 20u);
  for (const auto& uuid : a) EXPECT_FALSE(b.contains(uuid)) << uuid;
  // The lists differ because each line begins with the UUID of its document's folder.
  EXPECT_NE(project.fileText(first, "Files/Data/docs.checksum"), project.fileText(second, "Files/Data/docs.checksum"));
}

TEST(ScrivExportTest, ScriptsWriteTheirDraftAsScript) {
  struct Case {
    format::ProjectType type;
    bool stagePlayFormat;
  };
  for (auto c : {Case{format::ProjectType::screenplay, false}, Case{format::ProjectType::stagePlay, true}}) {
    ExportFixture project("Play", c.type);
    BinderNode scene = node("scene001", NodeKind::text, "Opening");
    // Replaces the .md path that node() gave. The fixture's text() writes to .md, so the script
    // documents go through writeText() with their full path.
    scene.file = "text/scene001.fountain";
    BinderNode notes = node("resdoc01", NodeKind::text, "Notes");
    BinderNode titlePage = node("title001", NodeKind::text, "Title page");
    titlePage.file = "text/title001.fountain";
    project.write(format::Structure::withMatter({node("draft001", NodeKind::draftRoot, "Draft", {scene, titlePage}),
                                                 node("resrch01", NodeKind::researchRoot, "Research", {notes}),
                                                 node("trash001", NodeKind::trashRoot, "Trash")}));
    waitUntilDone(project.folder->writeText(
        "text/scene001.fountain",
        DocumentText({para(u"INT. HALL - DAY", ParagraphKind::sceneHeading), para(u"ANNA", ParagraphKind::character),
                      para(u"Hello.", ParagraphKind::dialogue)})));
    project.text("resdoc01", DocumentText({para(u"Background.")}));
    // Prose in the draft stays prose.
    waitUntilDone(project.folder->writeText(
        "text/title001.fountain",
        DocumentText({para(u"A play in one act", ParagraphKind::heading1), para(u"Written for the stage.")})));
    auto result = project.exportPackage();

    std::string scrivx = project.fileText(result, "Play.scrivx");
    // Path and bytes are compared together, so the stage play passes only when exactly one file
    // has this name and this content.
    EXPECT_EQ(std::count(result.files.begin(), result.files.end(),
                         std::pair<std::string, format::Bytes>("Settings/scriptformat.xml",
                                                               format::bytesOf(stagePlayScriptFormatDocument()))),
              c.stagePlayFormat ? 1 : 0);
    // Scripts have character and setting sketches too.
    EXPECT_EQ(topLevelTitles(scrivx),
              (std::vector<std::string>{"Draft", "Characters", "Places", "Research", "Template Sheets", "Trash"}));
    // Only the draft's scene is in script mode, not its page of prose.
    EXPECT_EQ(scrivx.find("<TextMode>Script</TextMode>"), scrivx.rfind("<TextMode>Script</TextMode>"));
    // The check above compares the first and last positions, which are also equal when the element
    // is absent. This line rules that out, so together they mean exactly one.
    EXPECT_NE(scrivx.find("<TextMode>Script</TextMode>"), std::string::npos);
    std::vector<std::string> rtfs;
    for (const auto& [path, bytes] : result.files) {
      if (path.ends_with("content.rtf")) rtfs.push_back(format::stringOf(bytes));
    }
    // The checks below index this list by package order, so its length must be certain first.
    ASSERT_EQ(rtfs.size(), 5u);  // the scene, the title page, the research note, the two sketches
    // The Courier Prime entry, font f1, marks a document written as script. The title page and the
    // research note must not mention \f1 at all.
    EXPECT_NE(rtfs[0].find("{\\f1\\fmodern\\fcharset0\\fprq2 CourierPrime;}"), std::string::npos);
    EXPECT_NE(rtfs[0].find("INT. HALL - DAY"), std::string::npos);
    EXPECT_NE(rtfs[1].find("Written for the stage."), std::string::npos);
    EXPECT_EQ(rtfs[1].find("\\f1"), std::string::npos);
    EXPECT_EQ(rtfs[2].find("\\f1"), std::string::npos);
  }
}

TEST(ScrivExportTest, NonfictionPlacesHaveNoTemplateAndEmptyMatterIsLeftOut) {
  ExportFixture project("Essays", format::ProjectType::nonfiction);
  // Blank titles on the draft and research roots fall back to "Draft" and "Research" in the
  // binder.
  project.write(format::Structure::withMatter({node("draft001", NodeKind::draftRoot, "  "),
                                               node("resrch01", NodeKind::researchRoot, ""),
                                               node("trash001", NodeKind::trashRoot, "Trash")}));
  format::CodexEntry place;
  place.id = "codexp01";
  place.kind = "place";
  place.name = "Lisbon";
  waitUntilDone(project.folder->writeCodexEntry(place));
  auto result = project.exportPackage();
  std::string scrivx = project.fileText(result, "Essays.scrivx");
  // "Places" appears because of Lisbon; with no character entry and no sketches in nonfiction,
  // "Characters" and "Template Sheets" do not.
  EXPECT_EQ(topLevelTitles(scrivx), (std::vector<std::string>{"Draft", "Places", "Research", "Trash"}));
  EXPECT_EQ(scrivx.find("DefaultChildTemplateUUID"), std::string::npos);
  EXPECT_EQ(scrivx.find("TemplateFolderUUID"), std::string::npos);
  // No node uses a keyword, so the element is omitted altogether, not written empty.
  EXPECT_EQ(scrivx.find("<Keywords>"), std::string::npos);
}

TEST(ScrivExportTest, TitlesThatLookLikeMarkersOrHoldControlsStayText) {
  // The control character becomes a space in the package name, which leaves two spaces in a row.
  // In the folder's binder title, U+0002 is dropped instead, so that title ends in the space
  // before it.
  ExportFixture project("Odd \x01title");
  project.write(format::Structure::withMatter(
      {node("draft001", NodeKind::draftRoot, "Draft", {node("scene001", NodeKind::folder, "@LABELS@ & \x02")}),
       node("resrch01", NodeKind::researchRoot, "Research"), node("trash001", NodeKind::trashRoot, "Trash")}));
  auto result = project.exportPackage();
  // The project's title reads with its control as a space.
  EXPECT_EQ(result.packageName, "Odd  title.scriv");
  std::string scrivx = project.fileText(result, "Odd  title.scrivx");
  EXPECT_NE(scrivx.find("<Title>@LABELS@ &amp; </Title>"), std::string::npos);
  EXPECT_NE(scrivx.find("<Label ID=\"0\""), std::string::npos);  // the labels still went where they belong
}

TEST(ScrivExportTest, AProjectWithoutResearchCannotBeExported) {
  ExportFixture project;
  // The draft and trash roots are present, so the missing research root is what makes the export
  // throw.
  project.write(format::Structure::withMatter(
      {node("draft001", NodeKind::draftRoot, "Draft"), node("trash001", NodeKind::trashRoot, "Trash")}));
  EXPECT_THROW(project.exportPackage(), ScrivExportException);
}

}  // namespace
}  // namespace tavro::scriv_export
