// Loading the snapshot history of a project with 2,000 snapshots: the whole
// project's list and one document's, each with its changed paths.
#include "../test/bloc/recording_editor_port.hpp"
#include "../test/generated_project.hpp"

#include "tavro/bloc/library/history_cubit.hpp"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tavro;
using tavro::testing::awaitTask;

namespace {

struct Fixture {
  Fixture() {
    library.create("History", format::ProjectType::novel);
    const auto made = tavro::testing::generateManuscript(*library.session,
                                                         {.chapters = 10, .scenesPerChapter = 5, .wordsPerScene = 300});
    // With 50 scenes taken in turn, the first is rewritten on passes 0, 50 and so on up to 1950,
    // so 40 of the 2,000 snapshots follow a change to it.
    sceneId = made.sceneIds.front();
    // Each snapshot follows a change of one scene, in turn.
    for (std::size_t i = 0; i < 2000; ++i) {
      const format::BinderNode* scene = library.structure().find(made.sceneIds[i % made.sceneIds.size()]);
      // The second argument differs on every pass, from 20,000 to 21,999, so no two passes ask for
      // the same text. The write must finish before the snapshot is taken, or the snapshot would
      // miss the change.
      awaitTask(library.folder().writeText(*scene->file, tavro::testing::generatedText(300, 20'000 + i)));
      awaitTask(library.folder().snapshots().create(format::SnapshotReason::session));
    }
  }

  tavro::testing::GeneratedLibrary library;
  bloc::testing::RecordingEditorPort editor;
  std::string sceneId;
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

// No doc means the whole project's history. The cubit is new on each pass, so it holds no entries
// from an earlier load.
void loadHistory(benchmark::State& state, std::optional<std::string> doc) {
  Fixture& f = fixture();
  std::size_t entries = 0;
  for (auto _ : state) {
    bloc::HistoryCubit cubit(*f.library.session, doc, f.editor);
    awaitTask(cubit.load());
    // Read before the cubit is closed; the counter shows how long a list the time stands for.
    entries = cubit.state().entries.size();
    awaitTask(cubit.close());
  }
  state.counters["entries"] = static_cast<double>(entries);
}

void BM_ProjectHistory(benchmark::State& state) { loadHistory(state, std::nullopt); }
void BM_DocumentHistory(benchmark::State& state) { loadHistory(state, fixture().sceneId); }

}  // namespace

// Real time counts what this thread spends waiting in awaitTask, which its processor time would
// leave out.
BENCHMARK(BM_ProjectHistory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentHistory)->Unit(benchmark::kMillisecond)->UseRealTime();
