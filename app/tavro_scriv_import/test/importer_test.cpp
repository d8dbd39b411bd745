#include "tavro_scriv_import/importer.hpp"

#include "package_fixture.hpp"
#include "tavro_scriv_import/wording.hpp"
#include "tavro_scriv_import/zip_storage.hpp"
#include "zip_maker.hpp"

#include <tavro_format/project_folder.hpp>
#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

namespace fs = std::filesystem;
using platform::testing::waitUntilDone;
using test::item;

// Every file under root with its bytes, for comparing a folder before and after.
std::map<std::string, std::string> contentsOf(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = test::readFile(entry.path());
  }
  return files;
}

class Importing : public ::testing::Test {
 protected:
  void SetUp() override {
    destination = folder.root().parent_path() / "New project";
    fs::create_directories(destination);
  }

  ScrivImportResult importInto(const ScrivOpenResult& opened) {
    ScrivImportRequest request{"Novel.scriv", folder.root().string(), "The River", opened.report, {}, {}};
    return waitUntilDone(ScrivImporter::importPackage(
        opened.package, std::make_shared<FreshFolderBackend>(destination.string()), std::move(request)));
  }

  test::PackageFolder folder;
  fs::path destination;
};

TEST_F(Importing, APackageBecomesAProjectTheFormatReaderOpens) {
  const std::string binder =
      test::binderXml(item("DraftFolder", "D", "Draft", "<Children>" + item("Text", "A", "Chapter") + "</Children>") +
                      item("ResearchFolder", "R", "Research") + item("TrashFolder", "T", "Trash") +
                      item("Folder", "CH", "Characters", "<Children>" + item("Text", "M", "Mary") + "</Children>"));
  folder.write("Novel.scrivx", binder)
      .write("Files/Data/A/content.rtf", "{\\rtf1 Swim {\\b now}, said <$author>.}")
      .write("Files/Data/M/content.rtf", "{\\rtf1 Age: 40}");
  folder.link("Files/Data/A/notes.rtf", folder.writeOutside("diary.rtf", "{\\rtf1 secret diary words}"));
  const auto packageBefore = contentsOf(folder.root());
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr);

  const ScrivImportResult result = importInto(opened);
  EXPECT_EQ(contentsOf(folder.root()), packageBefore);

  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
  const format::ProjectMeta meta = waitUntilDone(project.readMeta());
  EXPECT_EQ(meta.title, "The River");
  const format::Structure structure = waitUntilDone(project.readStructure());
  const auto documents = structure.documentsUnder(structure.roots()[1].id);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(result.firstDocumentId, documents[0]->id);
  EXPECT_EQ(waitUntilDone(project.readText(*documents[0]->file)).plainText(), u"Swim now, said <$author>.");
  EXPECT_TRUE(waitUntilDone(project.externalChanges()).empty());
  const auto snapshots = waitUntilDone(project.snapshots().list());
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].reason, format::SnapshotReason::import_);
  EXPECT_EQ(waitUntilDone(project.readCodex()).size(), 1u);

  const auto record = waitUntilDone(project.readMetaJson("scrivener"));
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ((*record)["items"]["A"]["tavroId"], documents[0]->id);
  EXPECT_TRUE((*record)["items"].contains("D"));
  EXPECT_FALSE((*record)["items"].contains("M"));
  EXPECT_EQ((*record)["source"]["package"], "Novel.scriv");

  EXPECT_EQ(result.report.documents, 1);
  EXPECT_EQ(result.report.characters, 1);
  ASSERT_EQ(result.report.placeholders.size(), 1u);
  EXPECT_EQ(result.report.placeholders[0].title, "Chapter");
  ASSERT_EQ(result.report.preflightWarnings.size(), 1u);
  EXPECT_NE(result.report.preflightWarnings[0].find("linked file(s) point outside the project"), std::string::npos);
  for (const auto& [path, bytes] : contentsOf(destination)) {
    EXPECT_EQ(bytes.find("secret diary"), std::string::npos) << path;
  }
}

// Half a surrogate pair in one text, as a text editor writes one, once made
// the written text differ from the text read back and sank every text.
TEST_F(Importing, AHalfSurrogatePairReadsAsAReplacementAndTheRestImports) {
  folder
      .write("Novel.scrivx",
             test::binderXml(item("DraftFolder", "D", "Draft",
                                  "<Children>" + item("Text", "A", "Lone") + item("Text", "B", "Split") +
                                      item("Text", "C", "Whole") + "</Children>") +
                             item("TrashFolder", "T", "Trash")))
      .write("Files/Data/A/content.rtf", "{\\rtf1\\ansi\\uc1 Lone \\u-10240? here.\\par}")
      .write("Files/Data/B/content.rtf", "{\\rtf1\\ansi\\uc1 Split \\u-10179?\\par \\u-8704? pair.}")
      .write("Files/Data/C/content.rtf", "{\\rtf1\\ansi\\uc1 Whole \\u-10179?\\u-8704? pair.}");
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr);
  importInto(opened);

  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
  const format::Structure structure = waitUntilDone(project.readStructure());
  const auto documents = structure.documentsUnder(structure.roots()[1].id);
  ASSERT_EQ(documents.size(), 3u);
  std::vector<std::u16string> texts;
  for (const auto* document : documents) texts.push_back(waitUntilDone(project.readText(*document->file)).plainText());
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Lone \uFFFD here.", u"Split \uFFFD\n\uFFFD pair.",
                                                u"Whole \U0001F600 pair."}));
}

// Each template once took an update of the whole structure, quadratic in the
// items of a package where every item names one.
TEST_F(Importing, EveryItemKeepsTheTemplateOfItsNewPages) {
  const std::string withTemplate = "<DefaultChildTemplateUUID>TPL</DefaultChildTemplateUUID>";
  const std::string binder = test::binderXml(
      item("DraftFolder", "D", "Draft",
           "<Children>" +
               item("Folder", "F", "Chapter", withTemplate + "<Children>" + item("Text", "A", "One") + "</Children>") +
               item("Text", "B", "Two", withTemplate) + "</Children>") +
      item("ResearchFolder", "R", "Research", "<Children>" + item("Text", "TPL", "Scene template") + "</Children>") +
      item("TrashFolder", "T", "Trash"));
  folder.write("Novel.scrivx", binder);
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr);
  importInto(opened);

  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
  const format::Structure structure = waitUntilDone(project.readStructure());
  std::map<std::string, const format::BinderNode*> byTitle;
  for (const format::FlatNode& flat : structure.flatten()) byTitle[flat.node->title] = flat.node;
  ASSERT_TRUE(byTitle.contains("Scene template") && byTitle.contains("Chapter") && byTitle.contains("Two"));
  const std::string templateId = byTitle["Scene template"]->id;
  EXPECT_EQ(byTitle["Chapter"]->templateId, templateId);
  EXPECT_EQ(byTitle["Two"]->templateId, templateId);
  EXPECT_FALSE(byTitle["One"]->templateId.has_value());
}

TEST_F(Importing, ADraftWithoutTextGetsAFirstScene) {
  folder.write("Novel.scrivx", test::binderXml(item("DraftFolder", "D", "Draft") + item("TrashFolder", "T", "Trash")));
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr);
  const ScrivImportResult result = importInto(opened);
  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
  const format::Structure structure = waitUntilDone(project.readStructure());
  const auto documents = structure.documentsUnder(structure.roots()[1].id);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0]->title, "Scene 1");
  // Only an imported to-do status marks it; the default statuses do not.
  EXPECT_EQ(documents[0]->status, std::nullopt);
  EXPECT_EQ(result.firstDocumentId, documents[0]->id);
}

TEST_F(Importing, LabelsAndStatusesKeepTheirIdsAndColours) {
  const std::string settings =
      "<LabelSettings><Labels><Label ID=\"-1\">No Label</Label><Label ID=\"3\" Color=\"1.0 0.5 0.0\">  Hot  </Label>"
      "<Label ID=\"4\"> </Label></Labels></LabelSettings>"
      "<StatusSettings><StatusItems><Status ID=\"-1\">No Status</Status><Status ID=\"1\">To-do</Status>"
      "<Status ID=\"2\">TO DO</Status><Status ID=\"5\">Done</Status></StatusItems></StatusSettings>";
  folder.write("Novel.scrivx", test::binderXml(item("DraftFolder", "D", "Draft") + item("TrashFolder", "T", "Trash"),
                                               "Version=\"2.0\"", settings));
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr);
  importInto(opened);
  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
  const format::ProjectMeta meta = waitUntilDone(project.readMeta());
  ASSERT_EQ(meta.labels.size(), 2u);
  EXPECT_EQ(meta.labels[0].id, "l3");
  EXPECT_EQ(meta.labels[0].name, "Hot");
  EXPECT_EQ(meta.labels[0].color, 0xFFFF8000u);
  EXPECT_EQ(meta.labels[1].name, "Label 4");
  EXPECT_EQ(meta.labels[1].color, 0xFF8A8580u);
  ASSERT_EQ(meta.statuses.size(), 3u);
  EXPECT_EQ(meta.statuses[0].id, "todo");
  EXPECT_EQ(meta.statuses[1].id, "s2");
  EXPECT_EQ(meta.statuses[2].id, "s5");
  const format::Structure structure = waitUntilDone(project.readStructure());
  EXPECT_EQ(structure.documentsUnder(structure.roots()[1].id)[0]->status, "todo");
}

// The structure file's name, written by anyone, titles the project: its
// controls and marks of direction once came with it, and a name of dots
// alone made a project titled ".".
TEST(ScrivProjectTitle, IsTheStructureFilesNameMadeReadable) {
  const std::pair<std::string, std::string> cases[] = {
      {"Novel.scrivx", "Novel"},          {"a\u200fb\u200erl.scrivx", "abrl"}, {"\u061c\u202egnp\u2066.scrivx", "gnp"},
      {"evil\nname.scrivx", "evil name"}, {"..scrivx", "Scrivener project"},
  };
  for (const auto& [file, title] : cases) {
    test::PackageFolder package;
    package.write(file, test::binderXml(test::standardItems()));
    const ScrivOpenResult opened = package.open();
    ASSERT_NE(opened.package, nullptr) << file;
    EXPECT_EQ(scrivProjectTitle(*opened.package, "Novel.scriv"), title) << file;
  }
}

TEST_F(Importing, AZippedBackupImportsLikeItsFolder) {
  const Bytes zip = test::ZipMaker()
                        .add("Backups/Novel.scriv/Novel.scrivx", test::binderXml(test::standardItems()))
                        .add("Backups/Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 From the zip}")
                        .add("__MACOSX/Backups/Novel.scriv/._Novel.scrivx", "fork")
                        .add("Backups/.DS_Store", "junk")
                        .bytes();
  const auto storage = platform::testing::runUntilDone(ZipScrivStorage::open(zip, "Novel backup.zip"));
  const ScrivOpenResult opened = platform::testing::runUntilDone(ScrivPackage::open(storage, storage->name()));
  ASSERT_NE(opened.package, nullptr);
  EXPECT_EQ(scrivProjectTitle(*opened.package, storage->name()), "Novel");
  ScrivImportRequest request{storage->name(), "Novel backup.zip", "Novel", opened.report, {}, {}};
  const ScrivImportResult result = waitUntilDone(ScrivImporter::importPackage(
      opened.package, std::make_shared<FreshFolderBackend>(destination.string()), std::move(request)));
  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
  const format::Structure structure = waitUntilDone(project.readStructure());
  const auto documents = structure.documentsUnder(structure.roots()[1].id);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(waitUntilDone(project.readText(*documents[0]->file)).plainText(), u"From the zip");
  const auto record = waitUntilDone(project.readMetaJson("scrivener"));
  EXPECT_EQ((*record)["source"]["path"], "Novel backup.zip");
  EXPECT_EQ((*record)["source"]["package"], "Novel.scriv");
  EXPECT_EQ(result.report.draftDocuments, 1);
}

// A zip of 62 KB whose one text has a synopsis of 60 MB, one word, once
// imported a structure file of 62 MB that the program died opening: the
// synopsis is inflated no further than one byte past the longest there is,
// and refused.
TEST_F(Importing, AZippedSynopsisOfSixtyMegabytesIsRefusedUnread) {
  const Bytes zip = test::ZipMaker()
                        .add("Novel.scriv/Novel.scrivx", test::binderXml(test::standardItems()))
                        .add("Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 One line}")
                        .add("Novel.scriv/Files/Data/A/synopsis.txt", std::string(60 << 20, 'w'))
                        .bytes();
  ASSERT_LT(zip.size(), 200'000u);
  const auto storage = platform::testing::runUntilDone(ZipScrivStorage::open(zip, "Novel.zip"));
  const ScrivOpenResult opened = platform::testing::runUntilDone(ScrivPackage::open(storage, storage->name()));
  ASSERT_NE(opened.package, nullptr);
  ScrivImportRequest request{storage->name(), "Novel.zip", "Novel", opened.report, {}, {}};
  try {
    waitUntilDone(ScrivImporter::importPackage(
        opened.package, std::make_shared<FreshFolderBackend>(destination.string()), std::move(request)));
    ADD_FAILURE() << "the import went ahead";
  } catch (const ScrivImportTooLarge& refusal) {
    EXPECT_STREQ(refusal.what(),
                 "The synopsis of “Chapter” is longer than 40,000 characters, more than Tavro keeps as one, so "
                 "nothing was imported.");
  }
  EXPECT_TRUE(contentsOf(destination).empty());
}

TEST_F(Importing, MatterFoldersAndOtherTopLevelFoldersFindTheirPlaces) {
  const std::string included = "<MetaData><IncludeInCompile>Yes</IncludeInCompile></MetaData>";
  folder.write(
      "Novel.scrivx",
      test::binderXml(test::standardItems(
          "", item("Folder", "FM", "Front Matter",
                   "<Children>" +
                       item("Text", "TP", "Title page",
                            included + "<Children>" + item("Text", "DD", "Dedication", included) + "</Children>") +
                       "</Children>") +
                  item("Folder", "X", "Ideas"))));
  folder.write("Files/Data/A/content.rtf", "{\\rtf1 Hello}");
  const ScrivOpenResult opened = folder.open();
  ASSERT_NE(opened.package, nullptr);
  const ScrivImportResult result = importInto(opened);
  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
  const format::Structure structure = waitUntilDone(project.readStructure());
  const format::BinderNode& front = structure.frontMatter();
  ASSERT_EQ(front.children.size(), 1u);
  EXPECT_EQ(front.children[0].title, "Title page");
  EXPECT_FALSE(front.children[0].includeInExport);
  ASSERT_EQ(front.children[0].children.size(), 1u);
  EXPECT_FALSE(front.children[0].children[0].includeInExport);
  const format::BinderNode& research = structure.roots()[3];
  ASSERT_EQ(research.children.size(), 1u);
  EXPECT_EQ(research.children[0].title, "Ideas");
  using Notes = std::vector<ImportNote>;
  EXPECT_EQ(result.report.moved,
            (Notes{{"Front Matter",
                    "now Front matter in Contents; its pages start left out of exports: include the ones you want",
                    std::nullopt},
                   {"Ideas", "a top-level folder in Scrivener; kept in Research", std::nullopt}}));
  const auto record = waitUntilDone(project.readMetaJson("scrivener"));
  EXPECT_EQ((*record)["items"]["FM"]["tavroId"], "frontmatter");
}

TEST_F(Importing, ADestinationHoldingAProjectIsRefusedAndLeftAlone) {
  test::writeCleanPackage(folder);
  std::ofstream(destination / "project.json") << "{\"title\":\"Mine\"}";
  std::ofstream(destination / "keep.md") << "mine";
  const auto before = contentsOf(destination);
  const ScrivOpenResult opened = folder.open();
  try {
    importInto(opened);
    ADD_FAILURE() << "the import went ahead";
  } catch (const ScrivImportException& refusal) {
    EXPECT_STREQ(refusal.what(), "The destination already holds a project; nothing was imported.");
  }
  EXPECT_EQ(contentsOf(destination), before);
}

// A line break in an unknown type reached a paragraph of the import's own
// sentences, and the check of what was written then failed the import.
TEST_F(Importing, AnUnknownTypeWithALineBreakStaysOneLineInWhatTheImportSays) {
  struct Case {
    bool withContent;
    std::u16string text;
  } cases[] = {
      {true, u"Swim."},
      {false, u"This was an item of a type Tavro doesn’t know (Te xt) in your Scrivener project."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withContent ? "with content" : "without content");
    test::PackageFolder package;
    fs::remove_all(destination);
    fs::create_directories(destination);
    package.write("Novel.scrivx",
                  test::binderXml(item("DraftFolder", "D", "Draft",
                                       "<Children>" + item("Te&#10;&#13;\txt", "A", "Chapter") + "</Children>") +
                                  item("TrashFolder", "T", "Trash")));
    if (c.withContent) package.write("Files/Data/A/content.rtf", "{\\rtf1 Swim.}");
    const ScrivOpenResult opened = package.open();
    ASSERT_NE(opened.package, nullptr);
    ScrivImportRequest request{"Novel.scriv", package.root().string(), "The River", opened.report, {}, {}};
    const ScrivImportResult result = waitUntilDone(ScrivImporter::importPackage(
        opened.package, std::make_shared<FreshFolderBackend>(destination.string()), std::move(request)));
    format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
    const format::Structure structure = waitUntilDone(project.readStructure());
    const auto documents = structure.documentsUnder(structure.roots()[1].id);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(waitUntilDone(project.readText(*documents[0]->file)).plainText().substr(0, c.text.size()), c.text);
    if (c.withContent) {
      ASSERT_EQ(result.report.skipped.size(), 1u);
      EXPECT_EQ(result.report.skipped[0].reason,
                "Scrivener type \"Te xt\" is unknown to Tavro; imported as a plain document");
    }
  }
}

// A binder of 100,000 items once made as many documents in over a minute
// and most of a gigabyte: an import of Scrivener is bounded as a file's is,
// by its documents, by the paragraphs of one document and of all, and by
// the characters of a paragraph and of all its texts, and refused with a
// sentence that gives the bound, nothing written. The bounds are made small
// here, as the fixture's texts are.
TEST_F(Importing, TooManyDocumentsOrParagraphsAreRefusedWithNothingWritten) {
  // A text of n paragraphs.
  const auto paragraphs = [](int n) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < n; ++i) rtf += "Line " + std::to_string(i) + (i + 1 < n ? "\\par " : "");
    return rtf + "}";
  };
  struct Case {
    const char* what;
    ScrivImportBounds bounds;
    std::vector<std::pair<std::string, int>> texts;  // id and paragraphs, each a draft child
    bool withAFolderOfText;                          // a folder with a text of its own, and a child
    std::string refusal;
    int noteParagraphs = 0;  // the first text's notes, when it has some
  };
  const Case cases[] = {
      {"documents in the binder",
       {3, 10, 100},
       {{"A", 1}, {"B", 1}, {"C", 1}, {"E", 1}},
       false,
       "This Scrivener project has 4 documents, more than the 3 Tavro imports from one project, so nothing was "
       "imported."},
      {"documents once made",
       {3, 10, 100},
       {{"A", 1}, {"B", 1}},
       true,
       "This Scrivener project would make more than 3 documents, more than Tavro imports from one project, so "
       "nothing was imported."},
      {"paragraphs of one",
       {10, 2, 100},
       {{"A", 1}, {"B", 3}},
       false,
       "“Scene B” would be a document of more than 2 paragraphs, more than Tavro imports as one document, so "
       "nothing was imported."},
      {"paragraphs of all",
       {10, 2, 3},
       {{"A", 2}, {"B", 2}},
       false,
       "This Scrivener project would make more than 3 paragraphs, more than Tavro imports from one project, so "
       "nothing was imported."},
      {"characters of a paragraph",
       {.documents = 10, .documentParagraphs = 20, .paragraphs = 100, .paragraphLength = 6},
       {{"A", 10}, {"B", 11}},
       false,
       "“Scene B” holds a paragraph of more than 6 characters, more than Tavro lays out as one paragraph, so "
       "nothing was imported."},
      // Each "Line n" of these is 6 characters: 18 of texts in all.
      {"characters of all the texts",
       {.documents = 10, .documentParagraphs = 20, .paragraphs = 100, .characters = 17},
       {{"A", 2}, {"B", 1}},
       false,
       "This Scrivener project would make more than 17 characters of text, more than Tavro imports from one "
       "project, so nothing was imported."},
      {"characters of the texts and their notes",
       {.documents = 10, .documentParagraphs = 20, .paragraphs = 100, .characters = 17},
       {{"A", 2}},
       false,
       "This Scrivener project would make more than 17 characters of text, more than Tavro imports from one "
       "project, so nothing was imported.",
       1},
      // At the bound the import goes ahead. Besides the 12 characters of the
      // text it writes the title "Scene A" in the structure and the record
      // (7 + 7), the record's type, id and content file (4 + 1 + 24), the
      // binder's format version "2.0" (3), and the root folders' titles, ids
      // and types: "Draft" three times, "D", "DraftFolder" (27), "Trash"
      // twice, "T", "TrashFolder" (22).
      {"characters at the bound",
       {.documents = 10, .documentParagraphs = 20, .paragraphs = 100, .characters = 107},
       {{"A", 2}},
       false,
       ""},
      {"characters one past the bound",
       {.documents = 10, .documentParagraphs = 20, .paragraphs = 100, .characters = 106},
       {{"A", 2}},
       false,
       "This Scrivener project would make more than 106 characters of text, more than Tavro imports from one "
       "project, so nothing was imported."},
      {"paragraphs of one at the real bound",
       {},
       {{"A", 100'001}},
       false,
       "“Scene A” would be a document of more than 100,000 paragraphs, more than Tavro imports as one document, so "
       "nothing was imported."},
      // More than the RTF reader holds at all: no further than one just past the bound.
      {"paragraphs of one past what the reader holds",
       {},
       {{"A", 200'001}},
       false,
       "“Scene A” would be a document of more than 100,000 paragraphs, more than Tavro imports as one document, so "
       "nothing was imported."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PackageFolder package;
    fs::remove_all(destination);
    fs::create_directories(destination);
    std::string children;
    for (const auto& [id, count] : c.texts) {
      children += item("Text", id, "Scene " + id);
      package.write("Files/Data/" + id + "/content.rtf", paragraphs(count));
    }
    if (c.noteParagraphs > 0)
      package.write("Files/Data/" + c.texts[0].first + "/notes.rtf", paragraphs(c.noteParagraphs));
    if (c.withAFolderOfText) {
      children += item("Folder", "F", "Part", "<Children>" + item("Text", "G", "Scene G") + "</Children>");
      package.write("Files/Data/F/content.rtf", paragraphs(1)).write("Files/Data/G/content.rtf", paragraphs(1));
    }
    package.write("Novel.scrivx",
                  test::binderXml(item("DraftFolder", "D", "Draft", "<Children>" + children + "</Children>") +
                                  item("TrashFolder", "T", "Trash")));
    const ScrivOpenResult opened = package.open();
    ASSERT_NE(opened.package, nullptr);
    ScrivImportRequest request{"Novel.scriv", package.root().string(), "The River", opened.report, {}, {}, c.bounds};
    auto importing = ScrivImporter::importPackage(
        opened.package, std::make_shared<FreshFolderBackend>(destination.string()), std::move(request));
    if (c.refusal.empty()) {
      waitUntilDone(std::move(importing));
      EXPECT_TRUE(fs::exists(destination / "project.json"));
      continue;
    }
    try {
      waitUntilDone(std::move(importing));
      ADD_FAILURE() << "the import went ahead";
    } catch (const ScrivImportTooLarge& refusal) {
      EXPECT_EQ(refusal.what(), c.refusal);
    }
    EXPECT_TRUE(contentsOf(destination).empty());
  }
}

// A letter with more marks over it than Tavro lays out in time, in a scene
// or in a character of the Characters folder (which becomes a codex entry),
// is refused with a sentence, nothing written, as every other importer
// refuses it; a letter with as many marks as a character may hold comes in.
TEST_F(Importing, ACharacterOfTooManyMarksIsRefusedWithNothingWritten) {
  const auto accented = [](std::size_t marks) {
    std::string rtf = "{\\rtf1 Ann is tall b";
    for (std::size_t i = 0; i < marks; ++i) rtf += "\\u769?";
    return rtf + " and kind.}";
  };
  const std::string refusal = "holds " + platform::characterTooLongPhrase() + ", so nothing was imported.";
  struct Case {
    const char* what;
    std::string id;
    std::size_t marks;
    std::string refusal;
  };
  const Case cases[] = {
      {"a scene", "A", platform::kLongestCharacter, "\u201cChapter\u201d " + refusal},
      {"a character", "M", platform::kLongestCharacter, "\u201cMary\u201d " + refusal},
      {"a scene at the bound", "A", platform::kLongestCharacter - 1, ""},
      {"a character at the bound", "M", platform::kLongestCharacter - 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PackageFolder package;
    fs::remove_all(destination);
    fs::create_directories(destination);
    package
        .write("Novel.scrivx",
               test::binderXml(item("DraftFolder", "D", "Draft", "<Children>" + item("Text", "A", "Chapter") +
                                                                     "</Children>") +
                               item("TrashFolder", "T", "Trash") +
                               item("Folder", "CH", "Characters", "<Children>" + item("Text", "M", "Mary") +
                                                                      "</Children>")))
        .write("Files/Data/A/content.rtf", "{\\rtf1 Rain.}")
        .write("Files/Data/M/content.rtf", "{\\rtf1 Age: 40}")
        .write("Files/Data/" + c.id + "/content.rtf", accented(c.marks));
    const ScrivOpenResult opened = package.open();
    ASSERT_NE(opened.package, nullptr);
    ScrivImportRequest request{"Novel.scriv", package.root().string(), "The River", opened.report, {}, {}};
    auto importing = ScrivImporter::importPackage(
        opened.package, std::make_shared<FreshFolderBackend>(destination.string()), std::move(request));
    if (c.refusal.empty()) {
      waitUntilDone(std::move(importing));
      format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
      EXPECT_EQ(waitUntilDone(project.readCodex()).size(), 1u);
      continue;
    }
    try {
      waitUntilDone(std::move(importing));
      ADD_FAILURE() << "the import went ahead";
    } catch (const ScrivImportTooLarge& refused) {
      EXPECT_EQ(refused.what(), c.refusal);
    }
    EXPECT_TRUE(contentsOf(destination).empty());
  }
}

// A synopsis of 60 MB once imported into a structure file that the program
// then died opening, and titles, keywords, labels and the values of custom
// metadata of any length went into the project uncounted: each text of the
// binder is bounded as a paragraph is, counted with the texts against the
// characters an import makes, and past either refused with a sentence,
// nothing written. Small bounds here, as the fixture's texts are, and the
// real ones where a file is read no further than its bound.
TEST_F(Importing, EveryTextOfTheBinderIsBoundedAndCountedWithTheTexts) {
  ScrivImportBounds shortTexts;
  shortTexts.textLength = 24;  // the path of the content file, the longest text of the fixture
  ScrivImportBounds fewCharacters;
  fewCharacters.characters = 200;  // the fixture's project writes 101 without the text under test
  const std::string past(25, 'x');
  const std::string hundred(100, 'x');
  const auto custom = [](const std::string& value, const std::string& field = "mood") {
    return "<MetaData><CustomMetaData><MetaDataItem><FieldID>" + field + "</FieldID><Value>" + value +
           "</Value></MetaDataItem></CustomMetaData></MetaData>";
  };
  struct Case {
    const char* what;
    ScrivImportBounds bounds;
    std::string title = "Scene A";
    std::string inner = "";     // inside the item's BinderItem
    std::string synopsis = "";  // its synopsis.txt, when there is one
    std::string extra = "";     // after the binder
    int items = 1;              // copies of the item in the draft
    std::string content = "{\\rtf1 Line 0}";
    std::string refusal = "";
  };
  const std::string tooMuch =
      "This Scrivener project would make more than 200 characters of text, more than Tavro imports from one project, "
      "so nothing was imported.";
  const Case cases[] = {
      {.what = "a synopsis",
       .bounds = shortTexts,
       .synopsis = past,
       .refusal = "The synopsis of “Scene A” is longer than 24 characters, more than Tavro keeps as one, so nothing "
                  "was imported."},
      {.what = "a synopsis one past the real bound",
       .bounds = {},
       .synopsis = std::string(40'001, 's'),
       .refusal = "The synopsis of “Scene A” is longer than 40,000 characters, more than Tavro keeps as one, so "
                  "nothing was imported."},
      // Read no further than one byte past the longest synopsis there is.
      {.what = "a synopsis file of a megabyte",
       .bounds = {},
       .synopsis = std::string(1 << 20, 's'),
       .refusal = "The synopsis of “Scene A” is longer than 40,000 characters, more than Tavro keeps as one, so "
                  "nothing was imported."},
      {.what = "a title one past the real bound",
       .bounds = {},
       .title = std::string(40'001, 't'),
       .refusal = "The title “" + std::string(60, 't') +
                  "…” is longer than 40,000 characters, more than Tavro keeps as one, so nothing was imported."},
      {.what = "a keyword",
       .bounds = shortTexts,
       .inner = "<Keywords><KeywordID>1</KeywordID></Keywords>",
       .extra = "<Keywords><Keyword ID=\"1\"><Title>" + past + "</Title></Keyword></Keywords>",
       .refusal = "A keyword of “Scene A” is longer than 24 characters, more than Tavro keeps as one, so nothing was "
                  "imported."},
      {.what = "a label's name",
       .bounds = shortTexts,
       .extra = "<LabelSettings><Labels><Label ID=\"1\">" + past + "</Label></Labels></LabelSettings>",
       .refusal = "The label “" + past +
                  "” is longer than 24 characters, more than Tavro keeps as one, so nothing "
                  "was imported."},
      {.what = "a value of custom metadata",
       .bounds = shortTexts,
       .inner = custom(past),
       .refusal = "A value of the custom metadata of “Scene A” is longer than 24 characters, more than Tavro keeps "
                  "as one, so nothing was imported."},
      {.what = "synopses with the texts", .bounds = fewCharacters, .synopsis = hundred, .refusal = tooMuch},
      {.what = "titles with the texts", .bounds = fewCharacters, .title = "Scene " + hundred, .refusal = tooMuch},
      {.what = "keywords with the texts",
       .bounds = fewCharacters,
       .inner = "<Keywords><KeywordID>1</KeywordID></Keywords>",
       .extra = "<Keywords><Keyword ID=\"1\"><Title>" + hundred + "</Title></Keyword></Keywords>",
       .refusal = tooMuch},
      {.what = "custom metadata with the texts", .bounds = fewCharacters, .inner = custom(hundred), .refusal = tooMuch},
      {.what = "the keys of custom metadata with the texts",
       .bounds = fewCharacters,
       .inner = custom("calm", hundred),
       .refusal = tooMuch},
      // Read no further than one character past the longest paragraph.
      {.what = "a text of one paragraph of 60 MB",
       .bounds = {},
       .content = "{\\rtf1 " + std::string(60 << 20, 'w') + "}",
       .refusal = "“Scene A” holds a paragraph of more than 40,000 characters, more than Tavro lays out as one "
                  "paragraph, so nothing was imported."},
      // 420 synopses of 40,000 characters pass the 16,777,216 of a project.
      {.what = "synopses at the real bounds",
       .bounds = {},
       .synopsis = std::string(40'000, 's'),
       .items = 420,
       .refusal = "This Scrivener project would make more than 16,777,216 characters of text, more than Tavro imports "
                  "from one project, so nothing was imported."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PackageFolder package;
    fs::remove_all(destination);
    fs::create_directories(destination);
    std::string children;
    for (int i = 0; i < c.items; ++i) {
      const std::string id = "A" + std::to_string(i);
      children += item("Text", i == 0 ? "A" : id, c.title, c.inner);
      if (!c.synopsis.empty()) package.write("Files/Data/" + (i == 0 ? "A" : id) + "/synopsis.txt", c.synopsis);
    }
    package.write("Files/Data/A/content.rtf", c.content)
        .write("Novel.scrivx",
               test::binderXml(item("DraftFolder", "D", "Draft", "<Children>" + children + "</Children>") +
                                   item("TrashFolder", "T", "Trash"),
                               "Version=\"2.0\"", c.extra));
    const ScrivOpenResult opened = package.open();
    ASSERT_NE(opened.package, nullptr) << opened.report.toString();
    ScrivImportRequest request{"Novel.scriv", package.root().string(), "The River", opened.report, {}, {}, c.bounds};
    try {
      waitUntilDone(ScrivImporter::importPackage(
          opened.package, std::make_shared<FreshFolderBackend>(destination.string()), std::move(request)));
      ADD_FAILURE() << "the import went ahead";
    } catch (const ScrivImportTooLarge& refusal) {
      EXPECT_EQ(refusal.what(), c.refusal);
    }
    EXPECT_TRUE(contentsOf(destination).empty());
  }
}

// A binder of more documents than an import makes once took a preflight of
// every file before the import refused it, and one of folders nested deeper
// than a project's structure reads back passed and then failed to open:
// both are refused as soon as the binder is read, the package's other files
// unread (the missing texts raise no warning), with the import's sentence.
TEST(ImportPreflight, ABinderPastTheBoundsIsRefusedOnceRead) {
  // Folders nested n levels under the draft, a text at the bottom.
  const auto nested = [](int n) {
    std::string inner = item("Text", "Z", "Bottom");
    for (int i = 0; i < n; ++i)
      inner = item("Folder", "F" + std::to_string(i), "Level", "<Children>" + inner + "</Children>");
    return inner;
  };
  struct Case {
    const char* what;
    ScrivImportBounds bounds;
    std::string draftChildren;
    std::string refusal;
    std::size_t padding = 0;  // bytes of white space closing the binder file
  };
  ScrivImportBounds shallow;
  shallow.depth = 4;
  const Case cases[] = {
      {"documents",
       {3, 10, 100},
       item("Text", "A", "A") + item("Text", "B", "B") + item("Text", "C", "C") + item("Text", "E", "E"),
       "This Scrivener project has 4 documents, more than the 3 Tavro imports from one project, so nothing was "
       "imported."},
      {"depth", shallow, nested(3),
       "This Scrivener project has folders nested 5 levels deep, deeper than the 4 Tavro imports, so nothing was "
       "imported."},
      {"depth at the real bound",
       {},
       nested(300),
       "This Scrivener project has folders nested 302 levels deep, deeper than the 100 Tavro imports, so nothing "
       "was imported."},
      // A binder file of 480 MB, its custom metadata of 4 MB a value, once
      // took the import past 4 GB: one past 64 MB is never read.
      {"a binder file past what is read",
       {},
       item("Text", "A", "A"),
       "This Scrivener project’s binder file is larger than 64 MB, more than Tavro reads, so nothing was imported.",
       64u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PackageFolder package;
    package.write("Novel.scrivx",
                  test::binderXml(item("DraftFolder", "D", "Draft", "<Children>" + c.draftChildren + "</Children>") +
                                  item("TrashFolder", "T", "Trash")) +
                      std::string(c.padding, ' '));
    const ScrivOpenResult opened = package.open("Novel.scriv", importPreflight(c.bounds));
    EXPECT_EQ(opened.package, nullptr);
    ASSERT_EQ(opened.report.issues.size(), 1u) << opened.report.toString();
    EXPECT_EQ(opened.report.issues[0].code, PreflightCode::beyondBounds);
    EXPECT_EQ(importBlockers(opened.report), std::vector<std::string>{c.refusal});
  }
}

// The deepest binder an import takes makes a project whose structure reads back.
TEST_F(Importing, TheDeepestBinderImportedReadsBack) {
  std::string inner = item("Text", "Z", "Bottom");
  for (int i = 0; i < 98; ++i)
    inner = item("Folder", "F" + std::to_string(i), "Level", "<Children>" + inner + "</Children>");
  folder.write("Novel.scrivx", test::binderXml(item("DraftFolder", "D", "Draft", "<Children>" + inner + "</Children>") +
                                               item("TrashFolder", "T", "Trash")));
  const ScrivOpenResult opened = folder.open("Novel.scriv", importPreflight());
  ASSERT_NE(opened.package, nullptr) << opened.report.toString();
  importInto(opened);
  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(destination.string()));
  const format::Structure structure = waitUntilDone(project.readStructure());
  EXPECT_EQ(structure.documentsUnder(structure.roots()[1].id).size(), 1u);
}

}  // namespace
}  // namespace tavro::scriv
