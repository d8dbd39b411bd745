#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/memory_backend.hpp"
#include "tavro_format/project_folder.hpp"
#include "tavro_format/sha256.hpp"
#include "test_support.hpp"

#include <tavro_platform/async/completer.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace tavro::format {
namespace {

using namespace testing;
using nlohmann::json;
using K = ParagraphKind;
using Paths = std::vector<std::string>;

class ProjectFolderTest : public ::testing::Test {
 protected:
  std::shared_ptr<LocalFsBackend> backend() { return std::make_shared<LocalFsBackend>(temp.path()); }
  json record() { return json::parse(readFile(temp.file(".tavro/local/written.json"))); }

  TempFolder temp;
  ProjectFolder folder{backend()};
};

TEST_F(ProjectFolderTest, VerifiedWriteRecordsTheHashOfWhatItWrote) {
  DocumentText document({para("abcd", {plain(u"Hello "), italic(u"world")})});
  runUntilDone(folder.writeText("text/a.md", document));
  std::string bytes = readFile(temp.file("text/a.md"));
  EXPECT_EQ(bytes, "Hello *world* <!-- p:abcd -->\n");
  EXPECT_EQ(record(), (json{{"text/a.md", sha256Hex(bytesOf(bytes))}}));
  EXPECT_EQ(runUntilDone(folder.readText("text/a.md")), document);
  EXPECT_TRUE(runUntilDone(folder.externalChanges()).empty());
}

TEST_F(ProjectFolderTest, FailedCheckLeavesTheOldFileAndRecordUntouched) {
  runUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"old")})));
  std::string before = readFile(temp.file("text/a.md"));
  json recordBefore = record();
  DocumentText twins({para("abcd", u"one"), para("abcd", u"two")});
  try {
    runUntilDone(folder.writeText("text/a.md", twins));
    FAIL() << "a document with two equal ids was written";
  } catch (const WriteVerificationException& e) {
    EXPECT_EQ(e.path(), "text/a.md");
    EXPECT_EQ(e.reason(), "parse mismatch");
  }
  EXPECT_EQ(readFile(temp.file("text/a.md")), before);
  EXPECT_EQ(record(), recordBefore);
  EXPECT_EQ(runUntilDone(backend()->list("text")), Paths{"text/a.md"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.file("text")), {}), 1);
}

TEST_F(ProjectFolderTest, TextThatDoesNotSurviveTheFileIsRefused) {
  DocumentText lineFeed({para("abcd", u"one\ntwo")});
  try {
    runUntilDone(folder.writeText("text/a.md", lineFeed));
    FAIL();
  } catch (const WriteVerificationException& e) {
    EXPECT_EQ(e.reason(), "text mismatch");
  }
  EXPECT_FALSE(std::filesystem::exists(temp.file("text/a.md")));
}

TEST(WriteVerificationException, ReadsAsASentence) {
  EXPECT_STREQ(WriteVerificationException("structure.json", "structure mismatch").what(),
               "Write verification failed for structure.json: structure mismatch");
}

// A backend whose writes wait until the test lets them finish.
class GatedBackend : public MemoryBackend {
 public:
  Task<void> write(std::string path, Bytes bytes) override {
    platform::Completer<void> gate;
    gates.push_back(gate);
    Task<void> opened = gate.task();
    co_await opened;
    co_await MemoryBackend::write(std::move(path), std::move(bytes));
  }
  std::vector<platform::Completer<void>> gates;
};

TEST(ProjectFolderQueue, WritesToOneFolderRunInCallOrderAcrossObjects) {
  auto backend = std::make_shared<GatedBackend>();
  ProjectFolder first(backend), second(backend);
  Task<void> a = first.writeText("text/a.md", DocumentText({para("aaaa", u"a")}));
  Task<void> b = second.writeText("text/b.md", DocumentText({para("bbbb", u"b")}));
  runUntilIdle();
  // Only the first write has started; the second waits for it whole.
  ASSERT_EQ(backend->gates.size(), 1u);
  while (!b.isDone()) {
    for (auto& gate : backend->gates) gate.complete();
    runUntilIdle();
  }
  runUntilDone(a);
  runUntilDone(b);
  auto written = json::parse(stringOf(*runUntilDone(backend->read(".tavro/local/written.json"))));
  EXPECT_TRUE(written.contains("text/a.md"));
  EXPECT_TRUE(written.contains("text/b.md"));
}

TEST_F(ProjectFolderTest, AFailedWriteDoesNotStopTheNextOne) {
  Task<void> failing = folder.writeText("text/a.md", DocumentText({para("abcd", u"1"), para("abcd", u"2")}));
  Task<void> next = ProjectFolder(backend()).writeText("text/b.md", DocumentText({para("abcd", u"fine")}));
  EXPECT_THROW(runUntilDone(failing), WriteVerificationException);
  runUntilDone(next);
  EXPECT_EQ(record().size(), 1u);
}

TEST_F(ProjectFolderTest, ExternalChangesFollowTheWrittenRecord) {
  writeFile(temp.file("text/untracked.md"), "x");
  EXPECT_TRUE(runUntilDone(folder.externalChanges()).empty());  // no record yet
  runUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"a")})));
  runUntilDone(folder.writeText("text/b.md", DocumentText({para("abcd", u"b")})));
  runUntilDone(folder.acknowledgeExternalChanges());
  EXPECT_TRUE(runUntilDone(folder.externalChanges()).empty());

  writeFile(temp.file("text/a.md"), "edited elsewhere");
  std::filesystem::remove(temp.file("text/b.md"));
  writeFile(temp.file("notes/new.md"), "added");
  writeFile(temp.file("audio/take.wav"), "not tracked");
  writeFile(temp.file("text/c.md.abcdef.tavro-tmp"), "not tracked");
  EXPECT_EQ(runUntilDone(folder.externalChanges()), (Paths{"text/a.md", "text/b.md", "notes/new.md"}));
  runUntilDone(folder.acknowledgeExternalChanges());
  EXPECT_TRUE(runUntilDone(folder.externalChanges()).empty());
}

// The state a crash leaves between the document's rename and the record's.
TEST_F(ProjectFolderTest, AStagedRecordIsFinishedWhenItsFileWasReplaced) {
  runUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"old")})));
  std::string newBytes = ProjectFolder::encodeText("text/a.md", DocumentText({para("abcd", u"new")}));
  json staged = record();
  staged["text/a.md"] = sha256Hex(bytesOf(newBytes));
  writeFile(temp.file("text/a.md"), newBytes);
  writeFile(temp.file(".tavro/local/written.json.0a1b2c.tavro-tmp"), staged.dump());

  ProjectFolder reopened(backend());
  EXPECT_TRUE(runUntilDone(reopened.externalChanges()).empty());
  EXPECT_EQ(record(), staged);
  EXPECT_FALSE(std::filesystem::exists(temp.file(".tavro/local/written.json.0a1b2c.tavro-tmp")));
}

// The state a crash leaves before the document's rename.
TEST_F(ProjectFolderTest, AStagedRecordIsDroppedWhenItsFileWasNotReplaced) {
  runUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"old")})));
  json before = record(), staged = record();
  staged["text/a.md"] = std::string(64, 'e');
  writeFile(temp.file(".tavro/local/written.json.0a1b2c.tavro-tmp"), staged.dump());
  writeFile(temp.file(".tavro/local/written.json.d4e5f6.tavro-tmp"), "{ broken");

  EXPECT_TRUE(runUntilDone(ProjectFolder(backend()).externalChanges()).empty());
  EXPECT_EQ(record(), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.file(".tavro/local")), {}), 1);
}

TEST_F(ProjectFolderTest, DeleteFileForgetsItsRecord) {
  MindMapNode map{"root", "Idea", {}, {}};
  runUntilDone(folder.writeMindMap(map));
  EXPECT_EQ(runUntilDone(folder.readMindMap()), map);
  runUntilDone(folder.writeMindMap(std::nullopt));
  EXPECT_EQ(runUntilDone(folder.readMindMap()), std::nullopt);
  EXPECT_FALSE(record().contains("plan/mindmap.json"));
}

TEST_F(ProjectFolderTest, ReadsMissingFilesAsTheirDefaults) {
  EXPECT_TRUE(runUntilDone(folder.readText("text/none.md")).empty());
  EXPECT_EQ(runUntilDone(folder.readRaw("text/none.md")), std::nullopt);
  EXPECT_TRUE(runUntilDone(folder.readNotesIndex()).empty());
  EXPECT_EQ(runUntilDone(folder.readMetaJson("speakers")), std::nullopt);
  EXPECT_TRUE(runUntilDone(folder.readCodex()).empty());
  try {
    runUntilDone(folder.readMeta());
    FAIL();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "Missing project.json");
  }
  EXPECT_THROW(runUntilDone(folder.readStructure()), FormatException);
}

TEST_F(ProjectFolderTest, NotesIndexWritesStyleReferenceOnlyWhenSet) {
  std::vector<PlanNoteRef> notes = {{"n1", "One", "plan/notes/n1.md", false}, {"n2", "Two", "plan/notes/n2.md", true}};
  runUntilDone(folder.writeNotesIndex(notes));
  json file = json::parse(readFile(temp.file("plan/notes.json")));
  EXPECT_FALSE(file["notes"][0].contains("styleReference"));
  EXPECT_EQ(file["notes"][1]["styleReference"], true);
  EXPECT_EQ(runUntilDone(folder.readNotesIndex()), notes);
}

TEST_F(ProjectFolderTest, PathsFromFilesMustStayAmongTheDocuments) {
  writeFile(temp.file("plan/notes.json"), R"({"notes": [{"id": "x", "title": "x", "file": "project.json"}]})");
  EXPECT_THROW(runUntilDone(folder.readNotesIndex()), FormatException);
  for (std::string file : {"project.json", ".tavro/local/written.json", "text/../project.json", "/etc/passwd"}) {
    json structure = {{"roots", {{{"id", "d"}, {"kind", "draft"}, {"children", {{{"id", "n"}, {"kind", "text"},
                                                                                 {"file", file}}}}}}}};
    writeFile(temp.file("structure.json"), structure.dump());
    EXPECT_THROW(runUntilDone(folder.readStructure()), FormatException) << file;
  }
  EXPECT_THROW(runUntilDone(folder.writeText("project.json", DocumentText())), std::invalid_argument);
  EXPECT_THROW(runUntilDone(folder.readMetaJson("../project")), std::invalid_argument);
}

TEST_F(ProjectFolderTest, SideFilesAndCodexRoundTrip) {
  json speakers = {{"doc", {{"spans", json::array({1, 2.5, "x"})}}}};
  runUntilDone(folder.writeMetaJson("speakers", speakers));
  EXPECT_EQ(runUntilDone(folder.readMetaJson("speakers")), speakers);

  CodexEntry bob, alice;
  bob.id = "c2", bob.name = "bob";
  alice.id = "c1", alice.name = "Alice";
  runUntilDone(folder.writeCodexEntry(bob));
  runUntilDone(folder.writeCodexEntry(alice));
  auto entries = runUntilDone(folder.readCodex());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Alice");
  EXPECT_EQ(entries[1].name, "bob");
  writeFile(temp.file("codex/broken.md"), "no front matter");
  EXPECT_THROW(runUntilDone(folder.readCodex()), FormatException);
}

TEST(ProjectFolderCreate, WritesEveryFileOfANewProjectVerified) {
  TempFolder temp;
  auto created = runUntilDone(ProjectFolder::create(std::make_shared<LocalFsBackend>(temp.path()), "Moon",
                                                    ProjectType::screenplay));
  EXPECT_EQ(created.meta.id.size(), 12u);
  EXPECT_EQ(runUntilDone(created.folder->readMeta()), created.meta);
  Structure structure = runUntilDone(created.folder->readStructure());
  const BinderNode* text = structure.find(created.firstTextId);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text->file, "text/" + created.firstTextId + ".fountain");
  EXPECT_EQ(readFile(temp.file("plan/notes.json")), "{\n  \"notes\": []\n}\n");
  auto record = json::parse(readFile(temp.file(".tavro/local/written.json")));
  EXPECT_EQ(record.size(), 4u);
  EXPECT_TRUE(runUntilDone(created.folder->externalChanges()).empty());
}

}  // namespace
}  // namespace tavro::format
