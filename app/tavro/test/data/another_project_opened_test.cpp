// A read or a write under way when the author closes its project and opens
// another ends on the project it began on: it reads and writes the folder it
// holds, which outlives the close, and leaves the files of the project
// opened meanwhile as they were.
#include "tavro/data/import_service.hpp"
#include "tavro/data/plan_repository.hpp"
#include "tavro/data/project_search.hpp"
#include "tavro/data/pronunciation_repository.hpp"
#include "tavro/data/steps_repository.hpp"
#include "tavro/editor/session_access.hpp"
#include "tavro/editor/speaker_repository.hpp"

#include "data_test_support.hpp"
#include "full_disk.hpp"
#include "start_over_home.hpp"

#include <tavro_format/folder_lock.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tavro::data {
namespace {

using testing::await;
using testing::contentOf;
using ::testing::HasSubstr;
using testing::reserveIn;
using testing::saidAs;
using testing::StartOverHome;
using testing::TempFolder;
namespace fs = std::filesystem;

// Every file of a project's folder with its hash, but the lock its opening
// takes.
std::map<std::string, std::string> filesOf(const std::string& project) {
  std::map<std::string, std::string> files = testing::hashesOf(project);
  files.erase(format::FolderLock::lockPath);
  return files;
}

// Whether the project's files are those it held, naming those that differ:
// a file written there by work begun on another project.
::testing::AssertionResult holdsAsItDid(const std::string& project, const std::map<std::string, std::string>& before) {
  const std::map<std::string, std::string> now = filesOf(project);
  std::string differing;
  for (const auto& [file, content] : now) {
    const auto was = before.find(file);
    if (was == before.end() || was->second != content) differing += " " + file;
  }
  for (const auto& [file, content] : before) {
    if (!now.contains(file)) differing += " " + file + " (gone)";
  }
  if (differing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "changed:" << differing;
}

fs::path madeFolder(const fs::path& folder) {
  fs::create_directories(folder);
  return folder;
}

class AnotherProjectOpenedTest : public ::testing::Test {
 public:
  void SetUp() override {
    novel = await(start.projects.create("Novel", format::ProjectType::novel));
    other = await(start.projects.create("Other", format::ProjectType::novel));
    // Other's first opening writes what an opening writes once.
    await(start.session.open(other));
    await(start.session.open(novel));
    otherAsItWas = filesOf(other.path);
    scene = *novel.lastDocId;
  }

  // Closes Novel and opens Other while work begun on Novel runs; its end.
  template <typename T>
  T endedAfterOtherOpens(platform::Task<T> underway) {
    start.session.close();
    await(start.session.open(other));
    return await(std::move(underway));
  }

  std::string sceneFile() const { return *start.session.current()->structure.find(scene)->file; }

  TempFolder temp;
  fs::path home = madeFolder(temp.path() / "home");
  testing::FullDisk disk{home.string()};
  StartOverHome start{home, disk, reserveIn(home)};
  PlanRepository plan{start.session};
  PronunciationRepository pronunciations{start.session};
  StepsRepository steps{start.session, plan};
  ProjectSearch search{start.session};
  editor::SessionAccess access{start.session};
  editor::SpeakerRepository speakers{access};
  ProjectSummary novel;
  ProjectSummary other;
  std::map<std::string, std::string> otherAsItWas;
  std::string scene;
};

// What a write needs made in Novel first: the document it writes, if any,
// and the file of Novel's that ends holding the text.
struct Target {
  std::string id;
  std::string file;
};

struct Underway {
  std::string name;
  std::function<Target(AnotherProjectOpenedTest&)> target;
  std::function<platform::Task<void>(AnotherProjectOpenedTest&, const Target&, const std::string& text)> begin;
};

void PrintTo(const Underway& write, std::ostream* out) { *out << write.name; }

class WriteUnderWayTest : public AnotherProjectOpenedTest, public ::testing::WithParamInterface<Underway> {
 public:
  static platform::Task<void> saved(AnotherProjectOpenedTest& test, const Target& target, const std::string& text) {
    platform::Task<SaveResult> saving = test.start.documents.save(target.id, saidAs(text));
    co_await saving;
  }
};

TEST_P(WriteUnderWayTest, EndsInItsOwnProjectAndLeavesTheOtherAsItWas) {
  const Target target = GetParam().target(*this);
  endedAfterOtherOpens(GetParam().begin(*this, target, "Written in Novel"));
  EXPECT_THAT(contentOf(fs::path(novel.path) / target.file), HasSubstr("Written in Novel"));
  EXPECT_TRUE(holdsAsItDid(other.path, otherAsItWas));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteUnderWayTest,
    ::testing::Values(
        Underway{"a scene's save",
                 [](AnotherProjectOpenedTest& test) {
                   return Target{test.scene, test.sceneFile()};
                 },
                 WriteUnderWayTest::saved},
        Underway{"a note's save",
                 [](AnotherProjectOpenedTest& test) {
                   const std::string id = await(test.plan.createNote("Ideas"));
                   return Target{"note:" + id, "plan/notes/" + id + ".md"};
                 },
                 WriteUnderWayTest::saved},
        Underway{"a codex entry's save",
                 [](AnotherProjectOpenedTest& test) {
                   const std::string id = await(test.plan.createCodexEntry("character", "Aelin"));
                   return Target{"codex:" + id, format::ProjectFolder::codexPath(id)};
                 },
                 WriteUnderWayTest::saved},
        Underway{"a pronunciation's change",
                 [](AnotherProjectOpenedTest&) {
                   return Target{"", format::ProjectFolder::metaJsonPath("pronunciations")};
                 },
                 [](AnotherProjectOpenedTest& test, const Target&, const std::string& text) {
                   return test.pronunciations.set("Aelin", text);
                 }},
        Underway{"a story step's record",
                 [](AnotherProjectOpenedTest&) {
                   return Target{"", format::ProjectFolder::metaJsonPath(StepsRepository::kMetaName)};
                 },
                 [](AnotherProjectOpenedTest& test, const Target&, const std::string& text) {
                   return test.steps.recordRun(StoryStep::style, text);
                 }},
        Underway{"a speaker mark's change",
                 [](AnotherProjectOpenedTest& test) {
                   return Target{test.scene, format::ProjectFolder::metaJsonPath(editor::SpeakerRepository::kFile)};
                 },
                 [](AnotherProjectOpenedTest& test, const Target& target, const std::string& text) {
                   return test.speakers.save(target.id, {editor::SpeakerSpan{"a00001", 0, 4, text}});
                 }}),
    [](const ::testing::TestParamInfo<Underway>& info) {
      std::string name;
      for (char c : info.param.name) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

// Unsaved text journalled while Novel closes is filed under Novel, where
// its next opening offers it.
TEST_F(AnotherProjectOpenedTest, AJournalWriteUnderWayFilesTheTextUnderItsOwnProject) {
  const std::string note = await(plan.createNote("Ideas"));
  endedAfterOtherOpens(start.documents.journal("note:" + note, saidAs("Typed in Novel")));
  const std::vector<JournalEntry> entries = await(start.database.journalEntries().select());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.front().projectId, novel.id);
  EXPECT_THAT(entries.front().content, HasSubstr("Typed in Novel"));
}

// A save that finds the scene changed on another device keeps that version
// beside it in the binder; with the binder of Novel no longer open it stops
// before writing over it, and the author's text stays in the journal.
TEST_F(AnotherProjectOpenedTest, ASaveThatMustKeepAnotherDevicesVersionStopsOnceItsBinderIsClosed) {
  await(start.documents.save(scene, saidAs("Saved in Novel")));
  const fs::path file = fs::path(novel.path) / sceneFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << format::ProjectFolder::encodeText(sceneFile(), saidAs("From another device"));
  await(start.documents.journal(scene, saidAs("Typed in Novel")));

  EXPECT_THROW(endedAfterOtherOpens(start.documents.save(scene, saidAs("Typed in Novel"))), NoProjectOpen);
  EXPECT_THAT(contentOf(file), HasSubstr("From another device"));
  EXPECT_TRUE(holdsAsItDid(other.path, otherAsItWas));
  const std::vector<JournalEntry> entries = await(start.database.journalEntries().select());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.front().projectId, novel.id);
  EXPECT_FALSE(entries.front().flushed);
}

// Changes that wait for the change turn while Novel closes and its
// duplicate opens, which holds the same file names: the save that must keep
// another device's version beside the scene, and an import's last step,
// which puts its documents in the binder. Each is refused once it has the
// turn, in a project that is not its own: neither binder gets an "(other
// device)" node or the import's folder, and the duplicate's files stay as
// they were.
TEST_F(AnotherProjectOpenedTest, ChangesWaitingForTheTurnStopOnceAnotherProjectOpens) {
  const ProjectSummary copy = await(start.projects.duplicate(novel.id));
  await(start.session.open(copy));  // its first opening writes what an opening writes once
  await(start.session.open(novel));
  const fs::path file = fs::path(novel.path) / sceneFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << format::ProjectFolder::encodeText(sceneFile(), saidAs("From another device"));
  const std::map<std::string, std::string> copyAsItWas = filesOf(copy.path);
  const std::set<std::string> novelTexts = [&] {
    std::set<std::string> texts;
    for (const auto& entry : fs::directory_iterator(fs::path(novel.path) / "text")) texts.insert(entry.path());
    return texts;
  }();

  std::optional<ProjectSession::ChangeTurn> held = await(start.session.takeTurn());
  ImportService imports(start.session, start.projects);
  platform::Task<ImportResult> importing = imports.importIntoCurrent("Rain.md", {'R', 'a', 'i', 'n', '.', '\n'});
  platform::Task<SaveResult> saving = start.documents.save(scene, saidAs("Typed in Novel"));
  // The import is past its own look at the project once its document is in Novel.
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        for (const auto& entry : fs::directory_iterator(fs::path(novel.path) / "text")) {
          if (!novelTexts.contains(entry.path())) return true;
        }
        return false;
      },
      std::chrono::seconds(30)));
  start.session.close();
  await(start.session.open(copy));
  held.reset();

  EXPECT_THROW(await(std::move(saving)), NoProjectOpen);
  EXPECT_THROW(await(std::move(importing)), NoProjectOpen);
  EXPECT_TRUE(holdsAsItDid(copy.path, copyAsItWas));
  for (const ProjectSummary& project : {novel, copy}) {
    const std::string binder = contentOf(fs::path(project.path) / "structure.json");
    EXPECT_EQ(binder.find("(other device)"), std::string::npos) << project.title;
    EXPECT_EQ(binder.find("Imported"), std::string::npos) << project.title;
  }
  EXPECT_THAT(contentOf(file), HasSubstr("From another device"));
}

// An import into Novel whose file is still being read when Other opens
// writes nothing, in either project.
TEST_F(AnotherProjectOpenedTest, AnImportUnderWayStopsOnceItsProjectIsClosed) {
  // The reader takes the file only once Other is open.
  auto reader = std::make_shared<platform::Worker>("import");
  std::promise<void> otherOpened;
  platform::Task<bool> holding =
      reader->run([opened = otherOpened.get_future().share()](const platform::CancellationToken&) {
        opened.wait();
        return true;
      });
  ImportService imports(start.session, start.projects, {}, reader);
  const std::map<std::string, std::string> novelAsItWas = filesOf(novel.path);

  platform::Task<ImportResult> importing = imports.importIntoCurrent("Rain.md", {'R', 'a', 'i', 'n', '.', '\n'});
  start.session.close();
  await(start.session.open(other));
  otherOpened.set_value();
  await(std::move(holding));
  EXPECT_THROW(await(std::move(importing)), NoProjectOpen);
  EXPECT_TRUE(holdsAsItDid(novel.path, novelAsItWas));
  EXPECT_TRUE(holdsAsItDid(other.path, otherAsItWas));
}

// A search under way reads the documents it listed from their own project.
TEST_F(AnotherProjectOpenedTest, ASearchUnderWayFindsTheTextOfItsOwnProject) {
  await(start.documents.save(scene, saidAs("A lantern in Novel")));
  const std::vector<SearchHit> hits = endedAfterOtherOpens(search.find("lantern", SearchScope::everything, {}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits.front().docId, scene);
}

}  // namespace
}  // namespace tavro::data
