#pragma once

// Real project folders for tests and benchmarks: a library in a temporary
// folder with its database and session, and generators that fill the open
// project with a novel or a screenplay of a given shape, a plan (notes,
// codex, mind map) and snapshots. Everything is written through the
// project format, so the folders are what the application itself writes.

#include "tavro/data/app_database.hpp"
#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_format/local_fs_backend.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/project_meta.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavro::testing {

template <typename T>
T awaitTask(platform::Task<T> task) {
  return platform::testing::waitUntilDone(task);
}

// Runs the loop (and waits on worker threads) until condition holds.
inline bool eventually(const std::function<bool()>& condition) {
  return platform::testing::waitUntil(condition, std::chrono::seconds(30));
}

// Holds back what reads of project files whose path starts with holdPrefix
// found until released, so a test can make one load overtake another.
struct ReadGate {
  std::optional<std::string> holdPrefix;
  std::vector<platform::Completer<void>> held;
  void release() {
    holdPrefix.reset();
    for (auto& read : std::exchange(held, {})) read.complete();
  }
};

class GatedBackend final : public format::LocalFsBackend {
 public:
  GatedBackend(std::string root, std::shared_ptr<ReadGate> gate)
      : LocalFsBackend(std::move(root)), gate_(std::move(gate)) {}
  // The file is read at once; its bytes are handed back once released.
  platform::Task<std::optional<format::Bytes>> read(std::string path) override {
    const bool hold = gate_->holdPrefix && path.starts_with(*gate_->holdPrefix);
    platform::Task<std::optional<format::Bytes>> reading = LocalFsBackend::read(std::move(path));
    std::optional<format::Bytes> bytes = co_await reading;
    if (hold) {
      platform::Completer<void> opened;
      gate_->held.push_back(opened);
      platform::Task<void> waiting = opened.task();
      co_await waiting;
    }
    co_return bytes;
  }

 private:
  std::shared_ptr<ReadGate> gate_;
};

// The application's library over a fresh folder, with the clock tests give.
class GeneratedLibrary {
 public:
  explicit GeneratedLibrary(platform::Clock& clock = platform::systemClock())
      : database(std::make_unique<data::AppDatabase>((root / "tavro.sqlite").string())),
        projects(std::make_unique<data::ProjectRepository>(*database, (root / "projects").string(), clock)),
        session(std::make_unique<data::ProjectSession>(
            *projects, [gate = gate](const std::string& path) { return std::make_shared<GatedBackend>(path, gate); })) {
  }
  ~GeneratedLibrary() {
    // A write still under way (a retried save, say) holds the session's turn
    // while a thread writes its file, and the loop is idle meanwhile: the
    // session may go only once the last such write has let its turn go.
    // Without a project open there is no turn to take.
    if (session->current()) {
      platform::Task<data::ProjectSession::ChangeTurn> last = session->takeTurn();
      platform::testing::waitUntil([&] { return last.isDone(); }, std::chrono::seconds(30));
    }
    session->close();
    platform::testing::runUntilIdle();
    awaitTask(database->close());
  }
  GeneratedLibrary(const GeneratedLibrary&) = delete;
  GeneratedLibrary& operator=(const GeneratedLibrary&) = delete;

  // A new project of the type, opened.
  data::ProjectSummary create(const std::string& title, format::ProjectType type) {
    data::ProjectSummary summary = awaitTask(projects->create(title, type));
    awaitTask(session->open(summary));
    return summary;
  }
  format::ProjectFolder& folder() { return session->folder(); }
  const format::Structure& structure() { return session->current()->structure; }
  std::string projectPath() { return session->current()->summary.path; }

 private:
  platform::testing::TempFolder folder_;

 public:
  const std::filesystem::path root = folder_.path();
  std::shared_ptr<ReadGate> gate = std::make_shared<ReadGate>();
  std::unique_ptr<data::AppDatabase> database;
  std::unique_ptr<data::ProjectRepository> projects;
  std::unique_ptr<data::ProjectSession> session;
};

// "Word0 word1 word2 …": count words of plain text, the same for the same seed.
inline std::u16string generatedWords(std::size_t count, std::size_t seed) {
  static const char* const kWords[] = {"the", "rain",  "kept",  "falling",  "on",     "Mara", "and",   "her",
                                       "old", "house", "while", "somebody", "waited", "by",   "river", "quietly"};
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += kWords[(seed * 7 + i * 3 + i / 5) % std::size(kWords)];
  }
  return platform::toUtf16(text);
}

// Paragraphs of at most 60 words, count words in all.
inline format::DocumentText generatedText(std::size_t words, std::size_t seed) {
  std::vector<format::Paragraph> paragraphs;
  std::set<std::string> ids;
  for (std::size_t done = 0, n = 0; done < words; ++n) {
    const std::size_t take = std::min<std::size_t>(60, words - done);
    std::string id = format::newParagraphId(ids);
    ids.insert(id);
    paragraphs.emplace_back(id, std::vector<format::Run>{format::Run{generatedWords(take, seed + n)}});
    done += take;
  }
  return format::DocumentText(std::move(paragraphs));
}

struct ManuscriptShape {
  std::size_t chapters = 3;
  std::size_t scenesPerChapter = 3;
  std::size_t wordsPerScene = 40;  // 0 leaves the scenes empty
  bool synopses = true;            // "What happens in <title>."
  bool labels = false;             // each scene one of a new project's labels, in turn
};

struct GeneratedManuscript {
  std::vector<std::string> chapterIds;
  std::vector<std::string> sceneIds;  // in reading order
};

// Replaces the draft of a project folder of the given type with chapters of
// scenes and writes the scenes' files.
inline GeneratedManuscript writeManuscript(format::ProjectFolder& folder, format::ProjectType type,
                                           ManuscriptShape shape) {
  const bool script = type == format::ProjectType::screenplay || type == format::ProjectType::stagePlay;
  format::Structure structure = awaitTask(folder.readStructure());
  const std::string draftId = structure.draft().id;
  structure = structure.updateNode(draftId, [](const format::BinderNode& draft) {
    format::BinderNode emptied = draft;
    emptied.children.clear();
    return emptied;
  });
  const std::vector<format::LabelDef> labels = format::ProjectMeta::defaultLabels();
  GeneratedManuscript made;
  for (std::size_t c = 0; c < shape.chapters; ++c) {
    format::BinderNode chapter = format::BinderNode::make(format::newId(8), format::NodeKind::folder,
                                                          (script ? "Act " : "Chapter ") + std::to_string(c + 1));
    for (std::size_t s = 0; s < shape.scenesPerChapter; ++s) {
      const std::string title = "Scene " + std::to_string(c + 1) + "." + std::to_string(s + 1);
      format::BinderNode scene = format::BinderNode::make(format::newId(8), format::NodeKind::text, title);
      scene.file = "text/" + scene.id + "." + std::string(format::textExtension(type));
      scene.status = "todo";
      if (shape.synopses) scene.synopsis = "What happens in " + title + ".";
      if (shape.labels) scene.label = labels[made.sceneIds.size() % labels.size()].id;
      if (shape.wordsPerScene > 0) {
        awaitTask(folder.writeText(*scene.file, generatedText(shape.wordsPerScene, made.sceneIds.size())));
      }
      made.sceneIds.push_back(scene.id);
      chapter.children.push_back(std::move(scene));
    }
    made.chapterIds.push_back(chapter.id);
    structure = structure.insert(std::move(chapter), draftId);
  }
  awaitTask(folder.writeStructure(structure));
  return made;
}

// The same in the open project, then reloads the session.
inline GeneratedManuscript generateManuscript(data::ProjectSession& session, ManuscriptShape shape) {
  GeneratedManuscript made = writeManuscript(session.folder(), session.current()->meta.type, shape);
  awaitTask(session.reload());
  return made;
}

struct GeneratedPlan {
  std::vector<std::string> noteIds;   // Synopsis, Plot outline, Style
  std::vector<std::string> codexIds;  // two characters, then a place
  std::string mindMapRootId;
};

// Plan notes, codex entries and a mind map of a root with two ideas.
inline GeneratedPlan generatePlan(data::ProjectSession& session) {
  format::ProjectFolder& folder = session.folder();
  GeneratedPlan plan;
  std::vector<format::PlanNoteRef> notes;
  const std::pair<const char*, const char*> kNotes[] = {{"Synopsis", "A girl finds a door in the river."},
                                                        {"Plot outline", "She opens it.\nShe goes through."},
                                                        {"Style", "Tense: past tense."}};
  for (const auto& [title, text] : kNotes) {
    format::PlanNoteRef note{format::newId(8), title, "", false};
    note.file = "plan/notes/" + note.id + ".md";
    std::vector<format::Paragraph> paragraphs;
    std::string rest = text;
    for (std::size_t at; !rest.empty();) {
      at = rest.find('\n');
      paragraphs.emplace_back(format::newParagraphId(),
                              std::vector<format::Run>{format::Run{platform::toUtf16(rest.substr(0, at))}});
      rest = at == std::string::npos ? "" : rest.substr(at + 1);
    }
    awaitTask(folder.writeText(note.file, format::DocumentText(std::move(paragraphs))));
    plan.noteIds.push_back(note.id);
    notes.push_back(std::move(note));
  }
  awaitTask(folder.writeNotesIndex(notes));
  const std::pair<const char*, const char*> kCodex[] = {
      {"character", "Mara"}, {"character", "Tomas"}, {"place", "The river"}};
  for (const auto& [kind, name] : kCodex) {
    format::CodexEntry entry;
    entry.id = format::newId(8);
    entry.kind = kind;
    entry.name = name;
    awaitTask(folder.writeCodexEntry(entry));
    plan.codexIds.push_back(entry.id);
  }
  format::MindMapNode root{format::newId(8), "The door", {}, {}};
  root.children.push_back(format::MindMapNode{format::newId(8), "Who built it", {}, {}});
  root.children.push_back(format::MindMapNode{format::newId(8), "Where it leads", {}, {}});
  awaitTask(folder.writeMindMap(root));
  plan.mindMapRootId = root.id;
  session.planChanged();
  return plan;
}

// count snapshots with the notes "Generated 1", "Generated 2", …
inline std::vector<std::string> generateSnapshots(format::ProjectFolder& folder, std::size_t count) {
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < count; ++i) {
    ids.push_back(
        awaitTask(folder.snapshots().create(format::SnapshotReason::manual, "Generated " + std::to_string(i + 1))).id);
  }
  return ids;
}

}  // namespace tavro::testing
