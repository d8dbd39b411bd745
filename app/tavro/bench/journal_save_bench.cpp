// What the journal and the autosave cost while the author types in one long
// document: 60 keys, 100 ms apart on the state holder's fake clock, typed
// midway into a generated document through the editor, with the journal
// written 300 ms after the first key not yet journalled and a save pass at the
// latest 5 s after the first unsaved key, as the program does. Each timer's
// work is waited for (the journal's row, the pass's end) before the next key.
// The CPU column is this process's, every thread: what 60 keys cost the
// workers that build, encode and write the text, and the main loop.
// Run by hand: bench/tavro_app_bench --benchmark_filter=JournalAndSave
#include "app/editor_library.hpp"

#include <tavro_platform/sql/sql_database.hpp>

#include <benchmark/benchmark.h>

namespace tavro::bloc {
namespace {

using namespace bench;
using namespace std::chrono_literals;

constexpr int kKeys = 60;
constexpr platform::Duration kKeyInterval = 100ms;

// The journal rows written so far, read over a connection of its own.
class JournalWrites {
 public:
  explicit JournalWrites(const std::string& path) : sql_(path, [](platform::SqlSession&) {}) {}
  ~JournalWrites() { wait(sql_.close()); }
  std::int64_t count() {
    const auto rows = wait(sql_.query("SELECT seq FROM sqlite_sequence WHERE name = 'journal_entries'"));
    return rows.empty() ? 0 : rows.front().integer("seq");
  }

 private:
  platform::SqlDatabase sql_;
};

void BM_JournalAndSaveWhileTyping(benchmark::State& state) {
  EditorLibrary library(generatedDocument(state.range(0)));
  library.open();
  library.placeCaretMidway();
  platform::testing::runUntilIdle();
  JournalWrites journal(library.database.path());
  std::int64_t written = journal.count();
  // The state holder's rules for its timers, to know which work to wait for.
  int sinceJournalled = 0;
  platform::Duration unsaved = platform::Duration::zero();
  bool anyUnsaved = false;
  long journals = 0, saves = 0;
  for (auto _ : state) {
    for (int key = 0; key < kKeys; ++key) {
      library.typeAtCaret(u"x");
      platform::testing::runUntilIdle();
      anyUnsaved = true;
      library.clock.advance(kKeyInterval);
      unsaved += kKeyInterval;
      std::int64_t expected = written;
      if (++sinceJournalled * kKeyInterval >= EditorBloc::kJournalDelay) {
        sinceJournalled = 0;
        ++expected;
        ++journals;
      }
      const bool saving = anyUnsaved && unsaved >= EditorBloc::kSaveCeiling;
      if (saving) {
        unsaved = platform::Duration::zero();
        anyUnsaved = false;
        ++expected;  // a pass journals the text before it writes the file
        ++saves;
      }
      const bool done = platform::testing::waitUntil(
          [&] {
            return journal.count() >= expected && (!saving || library.bloc.state().saveStatus != SaveStatus::saving);
          },
          std::chrono::minutes(2));
      if (!done) {
        state.SkipWithError("the journal or the save did not come when due");
        return;
      }
      written = expected;
    }
  }
  state.counters["journal_writes_per_60_keys"] =
      benchmark::Counter(static_cast<double>(journals), benchmark::Counter::kAvgIterations);
  state.counters["saves_per_60_keys"] =
      benchmark::Counter(static_cast<double>(saves), benchmark::Counter::kAvgIterations);
  wait(library.bloc.close());
}
BENCHMARK(BM_JournalAndSaveWhileTyping)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace tavro::bloc
