#include "import_run.hpp"

#include "package_fixture.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using format::BinderNode;
using format::NodeKind;
using platform::testing::waitUntilDone;
using test::item;

const std::string kPdfMeta = "<MetaData><FileExtension>pdf</FileExtension></MetaData>";

// The texts the run collected, by path, as plain text.
std::map<std::string, std::string> textsOf(const ImportRun& run) {
  std::map<std::string, std::string> out;
  for (const auto& [path, document] : run.texts) out[path] = platform::toUtf8(document.plainText());
  return out;
}

struct Converted {
  std::vector<BinderNode> nodes;
  std::vector<std::int64_t> progress;
};

Converted convertDraft(const ScrivPackage& package, ImportRun& run) {
  return Converted{waitUntilDone(run.children(*package.project().draftFolder(), ImportArea::draft)), {}};
}

TEST(ImportRunNodes, DraftItemsBecomeNodesWithTextsNotesAndReportLines) {
  test::PackageFolder folder;
  folder.write("Novel.scrivx",
               test::binderXml(item("DraftFolder", "D", "Draft",
                                    "<Children>" + item("Text", "A", "  Chapter  ") + item("Text", "E", "") +
                                        item("PDF", "P", "Map",
                                             kPdfMeta + "<Children>" + item("Text", "C", "Inside") + "</Children>") +
                                        item("Gadget", "G", "Odd") + item("Gadget", "H", "Empty") + "</Children>") +
                               item("ResearchFolder", "R", "Research") + item("TrashFolder", "T", "Trash")));
  folder.write("Files/Data/D/content.rtf", "{\\rtf1 Opening words}")
      .write("Files/Data/A/content.rtf",
             "{\\rtf1 Swim {\\field{\\*\\fldinst HYPERLINK \"scrivcmt://c1\"}{\\fldrslt the river}}. {\\pict\\pngblip "
             "00}}")
      .write("Files/Data/A/content.comments", "<Comments><Comment ID=\"C1\">check this</Comment></Comments>")
      .write("Files/Data/A/notes.rtf", "{\\rtf1 Research more}")
      .write("Files/Data/E/content.rtf", "{\\rtf1 The first line names it\\par and more}")
      .write("Files/Data/C/content.rtf", "{\\rtf1 Inner}")
      .write("Files/Data/G/content.rtf", "{\\rtf1 Gadget text}");
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr) << opened.report.toString();
  std::vector<std::int64_t> ticks;
  ImportRun run(*opened.package, format::ProjectType::novel, [&](std::int64_t done, std::int64_t total) {
    ticks.push_back(done);
    EXPECT_EQ(total, 9);  // every binder item, the draft folder's siblings too
  });
  const std::vector<BinderNode> nodes = convertDraft(*opened.package, run).nodes;

  ASSERT_EQ(nodes.size(), 6u);
  EXPECT_EQ(nodes[0].title, "Draft");  // the folder's own text comes first
  EXPECT_EQ(nodes[1].title, "Chapter");
  EXPECT_EQ(nodes[2].title, "The first line names it");
  EXPECT_EQ(nodes[3].kind, NodeKind::folder);
  EXPECT_FALSE(nodes[3].includeInExport);
  ASSERT_EQ(nodes[3].children.size(), 1u);
  EXPECT_EQ(nodes[3].children[0].title, "Inside");
  EXPECT_EQ(nodes[4].title, "Odd");
  EXPECT_TRUE(run.placeholderNodeIds.contains(nodes[5].id));
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));

  const auto texts = textsOf(run);
  EXPECT_EQ(texts.at(*nodes[0].file), "Opening words");
  EXPECT_EQ(texts.at(*nodes[1].file), "Swim the river. [image]");
  EXPECT_EQ(texts.at("notes/" + nodes[1].id + ".md"),
            "Research more\nNotes from Scrivener\nComment on “the river”: check this");
  EXPECT_EQ(
      texts.at(*nodes[3].file),
      "This was a PDF in your Scrivener project. Tavro can’t hold files like this yet, so it stayed in Scrivener, "
      "unchanged.\nIts file (Files/Data/P/content.pdf) was missing from the Scrivener project too.");
  EXPECT_EQ(texts.at(*nodes[4].file), "Gadget text");
  EXPECT_NE(texts.at(*nodes[5].file).find("an item of a type Tavro doesn’t know (Gadget)"), std::string::npos);

  using Notes = std::vector<ImportNote>;
  EXPECT_EQ(run.report.moved,
            (Notes{{"Draft", "text in the draft folder itself; kept as its first document", std::nullopt}}));
  EXPECT_EQ(run.report.images, (Notes{{"Chapter", "1 picture, now \"[image]\" in the text", std::nullopt}}));
  EXPECT_EQ(
      run.report.skipped,
      (Notes{{"Odd", "Scrivener type \"Gadget\" is unknown to Tavro; imported as a plain document", std::nullopt}}));
  ASSERT_EQ(run.report.researchFiles.size(), 2u);
  EXPECT_EQ(run.report.researchFiles[0],
            (ImportNote{"Map", "a PDF, left in the Scrivener project", "Files/Data/P/content.pdf"}));
  EXPECT_EQ(run.report.notesCarried, 1);
  EXPECT_EQ(run.report.documentNotes, 1);

  EXPECT_EQ(run.nodeIds.at("A"), nodes[1].id);
  EXPECT_EQ(run.items["A"]["tavroId"], nodes[1].id);
  EXPECT_EQ(run.items["A"]["title"], "  Chapter  ");
  EXPECT_EQ(run.items["A"]["content"], "Files/Data/A/content.rtf");
  EXPECT_EQ(run.items["P"]["media"], "Files/Data/P/content.pdf");
  EXPECT_FALSE(run.items["H"].contains("content"));
  EXPECT_EQ(run.items["H"]["type"], "Gadget");
}

TEST(ImportRunRoles, CharactersBecomeCodexEntriesAndNotesPlanNotes) {
  test::PackageFolder folder;
  const std::string characters =
      item("Folder", "CH", "Characters",
           "<Children>" + item("Text", "M", "Mary") + item("Image", "I", "Portrait") +
               item("Folder", "F", "Minor", "<Children>" + item("Text", "K", "") + "</Children>") + "</Children>");
  const std::string notes = item("Folder", "N", "Notes", "<Children>" + item("Text", "Q", "Questions") + "</Children>");
  folder.write("Novel.scrivx", test::binderXml(test::standardItems("", characters + notes)));
  folder.write("Files/Data/A/content.rtf", "{\\rtf1 Hello}")
      .write("Files/Data/M/content.rtf", "{\\rtf1 MARY\\par {\\b Age:} 40\\par Kind.}")
      .write("Files/Data/M/synopsis.txt", "  The heroine.  ")
      .write("Files/Data/M/notes.rtf", "{\\rtf1 Met in chapter one}")
      .write("Files/Data/K/content.rtf", "{\\rtf1 Tom the baker\\par Bakes.}")
      .write("Files/Data/Q/content.rtf", "{\\rtf1 Why the river?}");
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr) << opened.report.toString();
  const ScrivProject& project = opened.package->project();
  ImportRun run(*opened.package, format::ProjectType::novel, {});
  std::vector<BinderNode> extra;
  waitUntilDone(run.planObjects(*project.binder()[3], "character", extra));
  waitUntilDone(run.notesFrom(*project.binder()[4], extra));

  ASSERT_EQ(run.codexEntries.size(), 2u);
  const format::CodexEntry& mary = run.codexEntries[0];
  EXPECT_EQ(mary.name, "MARY");  // the first line repeats the name, so it replaces it
  EXPECT_EQ(mary.kind, "character");
  EXPECT_EQ(platform::toUtf8(mary.body.plainText()), "The heroine.\nAge: 40\nKind.\nMet in chapter one");
  EXPECT_FALSE(mary.body.paragraphs()[1].runs()[0].bold);
  EXPECT_EQ(run.codexEntries[1].name, "Tom the baker");
  EXPECT_TRUE(mary.color.has_value());
  EXPECT_TRUE(run.codexEntries[1].color.has_value());
  EXPECT_NE(*mary.color, *run.codexEntries[1].color);

  ASSERT_EQ(run.planNotes.size(), 1u);
  EXPECT_EQ(run.planNotes[0].first.title, "Questions");
  EXPECT_EQ(run.planNotes[0].first.file, "plan/notes/" + run.planNotes[0].first.id + ".md");
  EXPECT_EQ(run.planNotes[0].second.plainText(), u"Why the river?");

  // The portrait stays in Research, in a folder named after where it was.
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(extra[0].title, "Characters");
  ASSERT_EQ(extra[0].children.size(), 1u);
  EXPECT_EQ(extra[0].children[0].title, "Portrait");
  EXPECT_EQ(run.report.moved.back(),
            (ImportNote{"Characters", "pictures and files from here stay in Research", std::nullopt}));
  EXPECT_FALSE(run.items.contains("M"));
  EXPECT_TRUE(run.items.contains("I"));
}

TEST(ImportRunNodes, NodeIdsAreEightHexDigitsAndNeverRepeat) {
  test::PackageFolder folder;
  test::writeCleanPackage(folder);
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr);
  ImportRun run(*opened.package, format::ProjectType::novel, {});
  std::set<std::string> ids;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = run.newNodeId();
    EXPECT_EQ(id.size(), 8u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 2000u);
}

}  // namespace
}  // namespace tavro::scriv
