#pragma once

#include <tavro_platform/testing/temp_folder.hpp>

#include "tavro/bloc/write/editor_bloc.hpp"

#include <tavro/data/app_database.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro/data/document_repository.hpp>
#include <tavro/data/project_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The editor's state holder over a real project folder and database in a
// temporary folder, on a fake clock.
namespace tavro::bloc::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using platform::testing::await;

inline bool eventually(const std::function<bool()>& condition) {
  return platform::testing::waitUntil(condition, std::chrono::seconds(30));
}

// Types at the end of the open document's last paragraph, as the view does.
inline void typeAtTheEnd(EditorBloc& editor, const std::u16string& text) {
  const editor::FlatParagraph last = editor.state().ops->flatten().paragraphs.back();
  editor.state().ops->editor().execute(std::make_shared<kit::ChangeSelectionRequest>(
      kit::DocumentSelection::collapsed({last.nodeId, last.length}), kit::SelectionReason::userInteraction));
  editor.state().ops->insertText(text);
  platform::testing::runUntilIdle();
}

// The codex as the plan gives it; a call can be held to make an open slow.
class FakePlan final : public EditorPlanPort {
 public:
  platform::Task<std::vector<format::CodexEntry>> codex() override {
    if (holdNext) {
      holdNext = false;
      platform::Completer<void> gate;
      held.push_back(gate);
      platform::Task<void> waiting = gate.task();
      co_await waiting;
    }
    co_return entries;
  }
  void releaseHeld() {
    for (auto& gate : held) gate.complete();
    held.clear();
  }

  std::vector<format::CodexEntry> entries;
  bool holdNext = false;
  std::deque<platform::Completer<void>> held;
};

// The binder repository behind the editor's port, counting the splits; a
// test may act once the parts are written, before the editor learns it.
class RepositoryBinder final : public EditorBinderPort {
 public:
  explicit RepositoryBinder(data::ProjectSession& session) : repository(session) {}
  platform::Task<std::string> split(std::string docId, format::DocumentText first,
                                    format::DocumentText second) override {
    ++splits;
    platform::Task<std::string> splitting = repository.split(std::move(docId), std::move(first), std::move(second));
    std::string newId = co_await splitting;
    if (afterSplit) afterSplit();
    co_return newId;
  }

  data::BinderRepository repository;
  int splits = 0;
  std::function<void()> afterSplit;
};

using platform::testing::TempFolder;

// The editor and what it saves through, over the library in a folder: one
// process's view of it, on the fake clock unless given another.
// A rescue for the journal and the folders' backends may be given.
struct EditorOverLibrary {
  explicit EditorOverLibrary(const fs::path& root, platform::Clock* otherClock = nullptr,
                             data::JournalRescue* rescue = nullptr, data::ProjectSession::BackendFactory backends = {})
      : database((root / "tavro.sqlite").string()),
        time(otherClock ? *otherClock : clock),
        projects(database, (root / "projects").string(), time),
        session(projects, std::move(backends)),
        documents(database, session, rescue) {}

  data::AppDatabase database;
  platform::testing::FakeClock clock;
  platform::Clock& time;
  data::ProjectRepository projects;
  data::ProjectSession session;
  data::DocumentRepository documents;
  editor::SessionAccess access{session};
  editor::AiMarksRepository aiMarks{access};
  FakePlan plan;
  RepositoryBinder binder{session};
  EditorBloc bloc{aiMarks, binder, documents, plan, session, time};
};

// The library's folder, made before the library over it.
struct TemporaryLibraryFolder {
  TempFolder temp;
};

class EditorBlocTest : public ::testing::Test, protected TemporaryLibraryFolder, protected EditorOverLibrary {
 protected:
  explicit EditorBlocTest(data::ProjectSession::BackendFactory backends = {})
      : EditorOverLibrary(temp.path(), nullptr, nullptr, std::move(backends)) {}

  void SetUp() override {
    summary = await(projects.create("Novel", format::ProjectType::novel));
    await(session.open(summary));
    scene = *summary.lastDocId;
  }
  void TearDown() override {
    await(bloc.close());
    platform::testing::runUntilIdle();
  }

  void openScene(const std::string& id) {
    bloc.add(EditorOpenRequested(id));
    ASSERT_TRUE(eventually([&] { return bloc.state().status == EditorStatus::ready && bloc.state().docId == id; }));
  }
  // A second scene after the first, with no file yet.
  std::string addScene(const std::string& id, const std::string& title) {
    await(session.mutateStructure(
        [&](const format::Structure& s) {
          auto node = format::BinderNode::make(id, format::NodeKind::text, title);
          node.file = "text/" + id + ".md";
          return s.insertAfter(node, scene);
        },
        format::SnapshotReason::structure, title));
    return id;
  }
  // A long text of numbered paragraphs "p0000000", "p0000001"…, every
  // seventh in italics; the words say which text and paragraph they are.
  static format::DocumentText longText(int paragraphs, const std::u16string& which) {
    std::vector<format::Paragraph> all;
    for (int i = 0; i < paragraphs; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, "p%07d", i);
      all.emplace_back(
          id, std::vector<format::Run>{format::Run{
                  which + u" paragraph " + platform::toUtf16(std::to_string(i)) + u" of a long text.", i % 7 == 0}});
    }
    return format::DocumentText(std::move(all));
  }
  editor::EditorOps& ops() { return *bloc.state().ops; }
  kit::Editor& editor() { return ops().editor(); }
  // Types at the end of the document as the view does.
  void type(const std::u16string& text) {
    const auto at = ops().caret();
    editor().execute({std::make_shared<kit::InsertTextRequest>(at, text),
                      std::make_shared<kit::ChangeSelectionRequest>(
                          kit::DocumentSelection::collapsed({at.nodeId, at.offset + static_cast<int>(text.size())}),
                          kit::SelectionReason::userInteraction)});
    platform::testing::runUntilIdle();
  }
  // Advances the clock, then lets the work the timers started finish.
  void advance(platform::Duration step) {
    clock.advance(step);
    platform::testing::runUntilIdle();
  }
  void settle() {
    ASSERT_TRUE(eventually([&] { return bloc.state().saveStatus != SaveStatus::saving; }));
  }

  std::string path(const std::string& doc) { return *session.current()->structure.find(doc)->file; }
  std::string fileText(const std::string& relative) {
    std::ifstream in(summary.path + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool fileExists(const std::string& relative) { return fs::exists(summary.path + "/" + relative); }
  std::vector<data::JournalEntry> journalRows() { return await(database.journalEntries().select()); }
  std::int64_t wordsToday() { return await(documents.wordsToday()); }
  std::size_t snapshotCount() { return await(session.folder().snapshots().list()).size(); }

  data::ProjectSummary summary;
  std::string scene;
};

}  // namespace tavro::bloc::testing
