// The Scrivener import as the library sees it: picking, checking, importing
// into a new folder of the projects root, and what a failure or a
// cancellation leaves behind (nothing, and the source never changes).
#include "tavro/data/scrivener_import_service.hpp"

#include "data_test_support.hpp"
#include "package_fixture.hpp"
#include "zip_maker.hpp"

#include <tavro_format/local_fs_backend.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/sha256.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_scriv_import/importer.hpp>
#include <tavro_scriv_import/zip_storage.hpp>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

namespace tavro::data {
namespace {

using scriv::test::item;
using testing::await;
using testing::entriesOf;
using testing::hashesOf;
using testing::TempFolder;
namespace fs = std::filesystem;

// The hash sha256sum gives for a file.
std::string sha256sum(const fs::path& file) {
  // The quotes keep the shell from splitting names such as "Novel (2).tavro" at the space or
  // reading their parentheses as syntax.
  const std::string command = "sha256sum '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  // The tool prints the digest first and the file name after it. A SHA-256 is 32 bytes, so its hex
  // form is the first 64 characters.
  return read ? std::string(line).substr(0, 64) : "";
}

// One Draft text with a word of its own, a folder in the Draft and another in Research.
std::string novelBinder() {
  // Several tests depend on this exact shape. Its five items D, P, A, R and T are looked up by id
  // after an import, the last progress step is 5, and the report counts one document (A) and one
  // folder (P).
  return scriv::test::binderXml(
      item("DraftFolder", "D", "Draft",
           "<Children>" + item("Folder", "P", "Part One", "<Children>" + item("Text", "A", "Chapter") + "</Children>") +
               "</Children>") +
      item("ResearchFolder", "R", "Research") + item("TrashFolder", "T", "Trash"));
}

// The "A" in the content path is the id of the binder's text item, which is how the words find
// their document. The name given for the .scrivx file becomes the title of the imported project.
void writeNovel(scriv::test::PackageFolder& package, const std::string& scrivx = "Novel.scrivx") {
  package.write(scrivx, novelBinder()).write("Files/Data/A/content.rtf", "{\\rtf1 The river ran {\\b high}.}");
}

// A library on disk under one temporary root. The database file lies beside the projects folder
// and not in it, so a listing of that folder shows nothing but projects. The repository is built
// from the database and the clock, so it is declared after both.
struct ImportLibrary {
  explicit ImportLibrary(const fs::path& root)
      : database((root / "tavro.sqlite").string()), projects(database, (root / "projects").string(), clock) {
    fs::create_directories(root / "projects");
  }
  // Waits for the close to finish before the members are destroyed. In the test that closes the
  // database itself this is a second close, which has to be harmless.
  ~ImportLibrary() { await(database.close()); }
  AppDatabase database;
  platform::testing::FakeClock clock;
  ProjectRepository projects;
};

class ScrivenerImport : public ::testing::Test {
 protected:
  // Runs the three steps in the order the service needs: find the source, check it, then import
  // with the result of that check. Each step is awaited here, so the source, the check result and
  // whatever a progress callback captures by reference are still alive while the import runs.
  ScrivImported importFolder(const fs::path& folder, ScrivenerImportService::Progress progress = {},
                             platform::CancellationToken cancel = {}) {
    const ScrivSource source = await(service.fromFolder(folder.string()));
    const scriv::ScrivOpenResult opened = await(service.check(source));
    return await(service.importAsNewProject(source, opened, std::move(progress), std::move(cancel)));
  }

  // The members build on one another from here down: the library lives in the temporary folder and
  // the service uses the library's projects. Destruction runs in reverse, so the database is
  // closed before the folder object goes.
  TempFolder temp;
  ImportLibrary library{temp.path()};
  ScrivenerImportService service{library.projects};
  fs::path root = temp.path() / "projects";
};

TEST_F(ScrivenerImport, PickingAFolderFindsItsPackage) {
  scriv::test::PackageFolder package;
  writeNovel(package);
  const fs::path parent = package.root().parent_path();
  // The three picks are the package, the folder that holds it, and the package with a trailing
  // slash. The last matters because filename() of such a path is empty, so the package name can't
  // be taken from it directly. All three must give the same source path, without the slash.
  for (const fs::path& picked : {package.root(), parent, fs::path(package.root().string() + "/")}) {
    const ScrivSource source = await(service.fromFolder(picked.string()));
    EXPECT_EQ(source.packageName, "Novel.scriv") << picked;
    EXPECT_EQ(source.sourcePath, package.root().string()) << picked;
  }
}

TEST_F(ScrivenerImport, AFolderWithItsOwnScrivxIsThePackageWhateverItHolds) {
  scriv::test::PackageFolder package;
  // This gives the folder a .scrivx of its own. Without it, the two packages written next would
  // make the choice ambiguous, as in the test that expects a refusal for two projects.
  writeNovel(package);
  package.write("Old.scriv/Old.scrivx", novelBinder()).write("Older.scriv/Older.scrivx", novelBinder());
  EXPECT_EQ(await(service.fromFolder(package.root().string())).sourcePath, package.root().string());
}

TEST_F(ScrivenerImport, PickingTheWrongFolderSaysWhy) {
  // The root gets two packages but no .scrivx of its own, so there is no single project to settle
  // on.
  scriv::test::PackageFolder package;
  package.write("One.scriv/One.scrivx", novelBinder()).write("Two.scriv/Two.scrivx", novelBinder());
  struct Case {
    fs::path picked;
    std::string message;
  };
  for (const Case& c : {Case{package.root(), "This folder holds 2 Scrivener projects. Choose the one to import."},
                        Case{package.root() / "gone", "Tavro can’t find that folder any more."}}) {
    try {
      await(service.fromFolder(c.picked.string()));
      // Reached when nothing was thrown. Without it, a pick that was wrongly accepted would pass
      // the test unnoticed.
      ADD_FAILURE() << c.picked;
    } catch (const ScrivImportFailure& failure) {
      EXPECT_STREQ(failure.what(), c.message.c_str());
    }
  }
}

TEST_F(ScrivenerImport, AFolderWithoutScrivenerContentIsCheckedAndBlocked) {
  scriv::test::PackageFolder package;
  package.write("notes.txt", "just notes");
  // Picking a folder with no package in it is not an error yet. The folder itself becomes the
  // source, and the check is what reports the missing .scrivx file.
  const ScrivSource source = await(service.fromFolder(package.root().string()));
  EXPECT_EQ(source.sourcePath, package.root().string());
  const scriv::ScrivOpenResult opened = await(service.check(source));
  EXPECT_FALSE(opened.report.ok());
  EXPECT_NE(scriv::test::issueOf(opened.report, scriv::PreflightCode::scrivxMissing), nullptr);
  try {
    // The failed check result is handed on regardless, to show that the import refuses it by
    // itself instead of relying on the caller to look at the report.
    await(service.importAsNewProject(source, opened, {}));
    ADD_FAILURE() << "a package that could not be opened was imported";
  } catch (const ScrivImportFailure& failure) {
    EXPECT_STREQ(failure.what(), "This Scrivener project can’t be read, so nothing was imported.");
  }
  // The refusal leaves no folder behind in the projects root.
  EXPECT_EQ(entriesOf(root), std::vector<std::string>{});
}

TEST_F(ScrivenerImport, ZipsBecomeSourcesOrSayWhyNot) {
  // The package sits one folder down, among entries that macOS adds to archives. Neither
  // "__MACOSX" nor ".DS_Store" may hide the package or count as a second one.
  const auto zip = scriv::test::ZipMaker()
                       .add("Backups/Novel.scriv/Novel.scrivx", novelBinder())
                       .add("Backups/Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 Hi}")
                       .add("__MACOSX/Backups/._Novel.scriv", "fork")
                       .add("Backups/.DS_Store", "view")
                       .bytes();
  // The directory is read on the import's worker: nothing is known until
  // the loop hears back from it.
  Task<ScrivSource> opening = service.fromZip("Backup.zip", zip);
  EXPECT_FALSE(opening.isDone());
  const ScrivSource source = await(std::move(opening));
  EXPECT_EQ(source.packageName, "Novel.scriv");
  // A zip is known by the name it was given, without the path of the package inside it.
  EXPECT_EQ(source.sourcePath, "Backup.zip");

  // The contents are no valid project files, which doesn't matter here: the refusal comes from
  // fromZip, before a check would parse them.
  const auto two = scriv::test::ZipMaker().add("A.scriv/A.scrivx", "x").add("B.scriv/B.scrivx", "x").bytes();
  struct Case {
    scriv::Bytes bytes;
    std::string message;
  };
  for (const Case& c : {Case{scriv::Bytes{'n', 'o'}, "Pick.zip isn’t a zip file Tavro can read."},
                        Case{two, "Pick.zip holds 2 Scrivener projects. Zip one project on its own and try again."}}) {
    try {
      await(service.fromZip("Pick.zip", c.bytes));
      ADD_FAILURE() << c.message;
    } catch (const ScrivImportFailure& failure) {
      EXPECT_STREQ(failure.what(), c.message.c_str());
    }
  }
}

TEST_F(ScrivenerImport, APackageBecomesAProjectOfTheLibraryAndTheSourceStaysAsItWas) {
  scriv::test::PackageFolder package;
  writeNovel(package, "Story.scrivx");
  const auto before = hashesOf(package.root());
  std::vector<std::int64_t> reported;
  const ScrivImported imported =
      importFolder(package.root(), [&](std::int64_t done, std::int64_t) { reported.push_back(done); });
  // Compares hashes of the package's files taken before and after, so a change made to the source
  // during the import would show.
  EXPECT_EQ(hashesOf(package.root()), before);
  EXPECT_FALSE(reported.empty());

  // The title comes from the .scrivx file, not from the folder.
  EXPECT_EQ(imported.project.title, "Story");
  // Of the five binder items, "Chapter" counts as a document and "Part One" as a folder. The
  // Draft, Research and Trash containers are not counted.
  EXPECT_EQ(imported.report.documents, 1);
  EXPECT_EQ(imported.report.folders, 1);
  EXPECT_EQ(fs::path(imported.project.path), root / "Story.tavro");
  const auto listed = await(library.projects.list());
  ASSERT_EQ(listed.size(), 1u);
  // The same id in the list shows that the project was registered in the library and not merely
  // written to disk.
  EXPECT_EQ(listed[0].id, imported.project.id);
  // A whole book no backup holds yet.
  EXPECT_FALSE(imported.project.backedUp());
  EXPECT_FALSE(listed[0].backedUp());

  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(imported.project.path));
  const format::Structure structure = await(project.readStructure());
  // "Chapter" lies inside "Part One", not directly in the draft, so finding it shows that the
  // nesting survived and that the search goes down through folders.
  const auto documents = structure.documentsUnder(structure.draft().id);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(imported.project.lastDocId, documents[0]->id);  // opening resumes at the draft's first document
  // The bold group of the RTF leaves no braces or control words in the text, and the words around
  // it join with their single space.
  EXPECT_EQ(await(project.readText(*documents[0]->file)).plainText(), u"The river ran high.");
  const auto snapshots = await(project.snapshots().list());
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].reason, format::SnapshotReason::import_);

  // The written record agrees with sha256sum of every file it names.
  const auto record =
      nlohmann::json::parse(scriv::test::readFile(fs::path(imported.project.path) / ".tavro/local/written.json"));
  // An empty record would let the loop below pass without comparing anything.
  ASSERT_FALSE(record.empty());
  // The keys are paths relative to the project folder. Hashing with an outside tool keeps the
  // project's own hashing from being checked against itself.
  for (const auto& [path, hash] : record.items()) {
    EXPECT_EQ(sha256sum(fs::path(imported.project.path) / path), hash.get<std::string>()) << path;
  }
  const auto scrivener = await(project.readMetaJson("scrivener"));
  ASSERT_TRUE(scrivener.has_value());
  // The stored items are keyed by their Scrivener ids and include the containers that the report's
  // counts leave out.
  for (const char* id : {"D", "P", "A", "R", "T"}) EXPECT_TRUE((*scrivener)["items"].contains(id)) << id;
}

// A text past the paragraphs of one document is refused in the author's
// own sentence, not as something that went wrong, and leaves no project.
TEST_F(ScrivenerImport, ATextOfTooManyParagraphsIsRefusedInASentenceAndLeavesNoProject) {
  scriv::test::PackageFolder package;
  std::string rtf = "{\\rtf1 ";
  // The <= writes one paragraph more than the limit. With the 100,000 named in the message, i runs
  // from 0 to 100,000 and gives 100,001 paragraphs, the smallest excess.
  for (std::size_t i = 0; i <= exporting::kMaxImportedDocumentParagraphs; ++i) rtf += "a\\par ";
  package.write("Novel.scrivx", novelBinder()).write("Files/Data/A/content.rtf", rtf + "}");
  try {
    importFolder(package.root());
    ADD_FAILURE() << "the import went ahead";
  } catch (const ScrivImportFailure& refusal) {
    // The message names the document by its binder title, so the author can tell which text to
    // split.
    EXPECT_STREQ(refusal.what(),
                 "“Chapter” would be a document of more than 100,000 paragraphs, more than Tavro imports as one "
                 "document, so nothing was imported.");
  }
  EXPECT_TRUE(entriesOf(root).empty());
  EXPECT_TRUE(await(library.projects.list()).empty());
}

TEST_F(ScrivenerImport, AnOlderPackageWithItsDocsLayoutImports) {
  // Builds an item in the older form, with a short number in an ID attribute. For example,
  // legacy("3", "Text", "Chapter") gives an item with ID="3" and no Children element, and its
  // words are then found in Files/Docs/3.rtf.
  const auto legacy = [](const char* id, const char* type, const char* title, const std::string& children = "") {
    return std::string("<BinderItem ID=\"") + id + "\" Type=\"" + type + "\"><Title>" + title + "</Title>" +
           (children.empty() ? "" : "<Children>" + children + "</Children>") + "</BinderItem>\n";
  };
  scriv::test::PackageFolder package;
  package
      .write("Novel.scrivx",
             scriv::test::binderXml(legacy("0", "DraftFolder", "Draft", legacy("3", "Text", "Chapter")) +
                                        legacy("1", "ResearchFolder", "Research") + legacy("2", "TrashFolder", "Trash"),
                                    "Version=\"1.5\""))
      .write("Files/Docs/3.rtf", "{\\rtf1 Old words.}");
  const auto before = hashesOf(package.root());
  const ScrivImported imported = importFolder(package.root());
  EXPECT_EQ(hashesOf(package.root()), before);
  format::ProjectFolder project(std::make_shared<format::LocalFsBackend>(imported.project.path));
  const format::Structure structure = await(project.readStructure());
  const auto documents = structure.documentsUnder(structure.draft().id);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(await(project.readText(*documents[0]->file)).plainText(), u"Old words.");
  const auto scrivener = await(project.readMetaJson("scrivener"));
  ASSERT_TRUE(scrivener.has_value());
  // Records which of the two file layouts the words came from: here Files/Docs, not Files/Data.
  EXPECT_EQ((*scrivener)["source"]["layout"], "docs");
}

TEST_F(ScrivenerImport, AZippedProjectImportsAndTheZipStaysAsItWas) {
  const auto zip = scriv::test::ZipMaker()
                       .add("Novel.scriv/Novel.scrivx", novelBinder())
                       .add("Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 Zipped words}")
                       .bytes();
  const fs::path zipFile = temp.path() / "Novel.zip";
  // The stream is a temporary, so it is flushed and closed at the end of this statement. The hash
  // on the next line therefore covers the complete file.
  std::ofstream(zipFile, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), zip.size());
  const std::string zipHash = sha256sum(zipFile);
  const std::string read = scriv::test::readFile(zipFile);
  // The service gets a name and the bytes, not the path of the file. That is why the source
  // recorded in the project is "Novel.zip" and not a path in the temporary folder.
  const ScrivSource source = await(service.fromZip("Novel.zip", scriv::Bytes(read.begin(), read.end())));
  const ScrivImported imported = await(service.importAsNewProject(source, await(service.check(source)), {}));
  EXPECT_EQ(sha256sum(zipFile), zipHash);
  EXPECT_EQ(imported.project.title, "Novel");
  const auto scrivener = await(
      format::ProjectFolder(std::make_shared<format::LocalFsBackend>(imported.project.path)).readMetaJson("scrivener"));
  ASSERT_TRUE(scrivener.has_value());
  EXPECT_EQ((*scrivener)["source"]["path"], "Novel.zip");
}

TEST_F(ScrivenerImport, ALinkOutOfThePackageIsLeftOutAndSaidSo) {
  scriv::test::PackageFolder package;
  writeNovel(package);
  package.link("Files/Data/A/notes.rtf", package.writeOutside("diary.rtf", "{\\rtf1 secret diary words}"));
  const ScrivImported imported = importFolder(package.root());
  // The link does not stop the import. It costs one warning, and the assertion stops the test
  // before an empty list could be indexed.
  ASSERT_EQ(imported.report.preflightWarnings.size(), 1u);
  EXPECT_EQ(imported.report.preflightWarnings[0],
            "1 linked file(s) point outside the project, or nowhere, and were left out of the copy: "
            "Files/Data/A/notes.rtf. Copy the files into the project to import them.");
  // The outside file has "diary" both in its name and in its words, so this search catches a copy
  // of its text as well as a mention of the link's target.
  for (const auto& entry : fs::recursive_directory_iterator(imported.project.path)) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(scriv::test::readFile(entry.path()).find("diary"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(ScrivenerImport, TheSameTitleTwiceGetsTwoFolders) {
  scriv::test::PackageFolder package;
  writeNovel(package);
  const ScrivImported first = importFolder(package.root());
  // The first project still holds the folder name, so the second import has to take the next free
  // one, with a number before the extension.
  const ScrivImported second = importFolder(package.root());
  EXPECT_EQ(fs::path(first.project.path).filename(), "Novel.tavro");
  EXPECT_EQ(fs::path(second.project.path).filename(), "Novel (2).tavro");
  EXPECT_NE(first.project.id, second.project.id);
  EXPECT_EQ(await(library.projects.list()).size(), 2u);
}

// A zip whose comments entry is damaged passes the check (which never reads
// comments) and fails the import part-way through.
ScrivSource damagedZip(ScrivenerImportService& service) {
  // Stored entries are not compressed, so the marker text appears literally in the zip's bytes,
  // where damagedAt can find it.
  const auto zip = scriv::test::ZipMaker()
                       .stored()
                       .add("Novel.scriv/Novel.scrivx", novelBinder())
                       .add("Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 Words}")
                       .add("Novel.scriv/Files/Data/A/content.comments", "<Comments>DAMAGEHERE</Comments>")
                       .bytes();
  return await(service.fromZip("Damaged.zip", scriv::test::damagedAt(zip, "DAMAGEHERE")));
}

TEST_F(ScrivenerImport, AFailedImportLeavesNeitherFolderNorProject) {
  // A folder that was there beforehand shows that the clean-up removes the import's own folder and
  // leaves its neighbours. It is not registered as a project, so the list is still expected to be
  // empty.
  fs::create_directories(root / "Earlier.tavro");
  const auto rootBefore = entriesOf(root);
  const ScrivSource source = damagedZip(service);
  const scriv::ScrivOpenResult opened = await(service.check(source));
  // Makes sure the failure below comes from the import and not from a package that had already
  // been rejected.
  ASSERT_TRUE(opened.report.ok());
  EXPECT_THROW(await(service.importAsNewProject(source, opened, {})), scriv::ScrivZipException);
  EXPECT_EQ(entriesOf(root), rootBefore);
  EXPECT_TRUE(await(library.projects.list()).empty());
}

TEST_F(ScrivenerImport, ACancelledImportLeavesNeitherFolderNorProject) {
  scriv::test::PackageFolder package;
  writeNovel(package);
  const auto before = hashesOf(package.root());
  // Cancelled at the first item, and at the last one (the copy stops at its first file).
  for (const std::int64_t at : {1, 5}) {
    // Each round needs a fresh source, because a cancelled one stays cancelled and would stop the
    // next round before its chosen step.
    platform::CancellationSource cancel;
    EXPECT_THROW(importFolder(
                     package.root(),
                     [&](std::int64_t done, std::int64_t) {
                       // Cancels from inside the import, when the count of finished items reaches
                       // the chosen one. The 5 must follow the number of items in novelBinder: if
                       // the count never reached it, nothing would be cancelled and the expected
                       // exception would not come.
                       if (done == at) cancel.cancel();
                     },
                     cancel.token()),
                 scriv::ScrivImportCancelled)
        << at;
    // The second round uses the same library, so it also relies on the first having left nothing
    // behind.
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{}) << at;
    EXPECT_TRUE(await(library.projects.list()).empty()) << at;
  }
  EXPECT_EQ(hashesOf(package.root()), before);
}

TEST_F(ScrivenerImport, AFailedRegistrationDeletesTheNewFolder) {
  scriv::test::PackageFolder package;
  writeNovel(package);
  const ScrivSource source = await(service.fromFolder(package.root().string()));
  // The check has to come before the database is closed, so that the failure falls within the
  // import itself.
  const scriv::ScrivOpenResult opened = await(service.check(source));
  await(library.database.close());  // every database request fails from here on
  EXPECT_ANY_THROW(await(service.importAsNewProject(source, opened, {})));
  // The root is empty again, although a project's files and its registration are separate steps
  // and the failure lies in the second.
  EXPECT_EQ(entriesOf(root), std::vector<std::string>{});
}

TEST_F(ScrivenerImport, AFolderThatAlreadyHoldsAProjectIsRefusedAndLeftAsItWas) {
  const ProjectSummary existing = await(library.projects.create("Mine", format::ProjectType::novel));
  const auto before = hashesOf(existing.path);
  // A folder maker that hands out the existing project's folder.
  ScrivenerImportService misled(library.projects, [&](std::string) -> Task<std::string> { co_return existing.path; });
  scriv::test::PackageFolder package;
  writeNovel(package);
  const ScrivSource source = await(misled.fromFolder(package.root().string()));
  // The exception is only half of the test. The clean-up after a failed import must not delete
  // this folder, because the import did not make it; the unchanged hashes and the single listed
  // project below show that.
  EXPECT_THROW(await(misled.importAsNewProject(source, await(misled.check(source)), {})), scriv::ScrivImportException);
  EXPECT_EQ(hashesOf(existing.path), before);
  const auto listed = await(library.projects.list());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].id, existing.id);
}

// Forked children wait on a pipe, then each opens its own library and asks for the same title at
// nearly the same moment. The library opened first creates the database and closes it at the end
// of its block, before any fork, because an SQLite connection must not be carried into a child
// process.
TEST(NewProjectFolder, TwoProcessesAskingForOneTitleGetTwoFolders) {
  TempFolder temp;
  fs::create_directories(temp.path() / "projects");
  { ImportLibrary warmed(temp.path()); }
  constexpr int kProcesses = 6;
  std::vector<pid_t> children;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // With its own copy of the write end closed, a child sees end of file if the parent goes
      // away without writing, and exits with 3 instead of waiting forever.
      close(ready[1]);
      char go = 0;
      if (read(ready[0], &go, 1) != 1) _exit(3);  // all start at once
      ImportLibrary library(temp.path());
      try {
        const std::string folder = await(library.projects.newProjectFolder("Novel"));
        // The process id marks who was given the folder. The ids differ because no child is waited
        // for until all have been forked, so none can be reused. The temporary stream writes the
        // file out before _exit, which flushes nothing.
        std::ofstream(fs::path(folder) / "owner") << getpid();
        // Leaves without unwinding, so the child runs neither the rest of the test nor the
        // destructors of objects copied from the parent. Exit code 0 means a folder was obtained,
        // 2 an exception and 3 no start signal.
        _exit(0);
      } catch (const std::exception&) {
        _exit(2);
      }
    }
    children.push_back(child);
  }
  close(ready[0]);
  // One byte for each child: a byte read by one is gone for the others, so a single byte would
  // release just one of them.
  const std::string go(kProcesses, 'g');
  ASSERT_EQ(write(ready[1], go.data(), go.size()), kProcesses);
  close(ready[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  const auto folders = entriesOf(temp.path() / "projects");
  ASSERT_EQ(folders.size(), static_cast<std::size_t>(kProcesses));
  // Two processes given the same folder would overwrite one another's owner file, leaving fewer
  // than six different ids.
  std::set<std::string> owners;
  for (const std::string& folder : folders) {
    owners.insert(scriv::test::readFile(temp.path() / "projects" / folder / "owner"));
  }
  EXPECT_EQ(owners.size(), static_cast<std::size_t>(kProcesses)) << "a folder was handed to two processes";
  // The names are in byte order. A space sorts before a dot, so "Novel (2).tavro" comes first and
  // the plain "Novel.tavro" last, after the numbered ones.
  EXPECT_EQ(folders.front(), "Novel (2).tavro");
  EXPECT_EQ(folders.back(), "Novel.tavro");
}

TEST(NewProjectFolder, AnExistingFolderOrFileOfTheNameIsPassedOver) {
  TempFolder temp;
  ImportLibrary library(temp.path());
  const fs::path root = temp.path() / "projects";
  // The plain name is taken by a folder and "(2)" by a file, so "(3)" is the first free name. Even
  // an empty folder counts as taken, and neither entry is changed by the search.
  fs::create_directories(root / "Novel.tavro");
  std::ofstream(root / "Novel (2).tavro") << "a file";
  EXPECT_EQ(fs::path(await(library.projects.newProjectFolder("Novel"))).filename(), "Novel (3).tavro");
  EXPECT_EQ(scriv::test::readFile(root / "Novel (2).tavro"), "a file");
  EXPECT_TRUE(fs::is_empty(root / "Novel.tavro"));
}

}  // namespace
}  // namespace tavro::data
