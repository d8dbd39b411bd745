// A replace reviewed and applied over one scene of N paragraphs, each
// "Filler line N of words here and more words to fill it out." (two matches
// of "words"): Apply of all N items, then a toggle of one item among N; and
// the Apply with the scene open in the editor and keys typed into it every
// 10 ms, until the editor shows the scene again with the keys carried onto
// it and a second after. The longest hold counters are the longest the main
// loop went without a turn, as a 1 ms timeout beside the work sees it.
// Run by hand: bench/tavro_app_bench --benchmark_filter='ChangesetApply|ToggleAmong|KeysCarried'
#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"
#include "tavro/bloc/shared/editor_bloc_document_port.hpp"
#include "tavro/bloc/write/editor_bloc.hpp"
#include "tavro/data/project_search.hpp"
#include "tavro/editor/changeset_applier.hpp"
#include "tavro/editor/changeset_session_port.hpp"
#include "tavro/editor/find_replace_changeset.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <benchmark/benchmark.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

using namespace tavro;
namespace fs = std::filesystem;
namespace kit = tavro::editor_kit;

namespace {

template <typename T>
T wait(platform::Task<T> task) {
  return platform::testing::waitUntilDone(task, std::chrono::minutes(30));
}

// The longest gap between turns of the main loop while it is watched.
class HoldWatch {
 public:
  HoldWatch() : last_(std::chrono::steady_clock::now()) { source_ = g_timeout_add(1, &HoldWatch::tick, this); }
  ~HoldWatch() { g_source_remove(source_); }
  double longestMs() const { return longest_.count(); }

 private:
  static gboolean tick(gpointer self) {
    auto* watch = static_cast<HoldWatch*>(self);
    const auto now = std::chrono::steady_clock::now();
    watch->longest_ = std::max(watch->longest_, std::chrono::duration<double, std::milli>(now - watch->last_));
    watch->last_ = now;
    return G_SOURCE_CONTINUE;
  }

  guint source_ = 0;
  std::chrono::steady_clock::time_point last_;
  std::chrono::duration<double, std::milli> longest_{0};
};

class QuietEditor : public bloc::EditorDocumentPort {
 public:
  platform::Task<void> flush() override { co_return; }
  std::optional<std::string> openDocId() const override { return std::nullopt; }
  void reload(const std::string&) override {}
};

// A project of one scene of n filler paragraphs, and the replace of "words" over it.
struct ReplaceOverOneScene {
  explicit ReplaceOverOneScene(int n)
      : folder(fs::temp_directory_path() / ("tavro-apply-bench-" + std::to_string(getpid()) + "-" + std::to_string(n))),
        database((fs::create_directories(folder), (folder / "tavro.sqlite").string())),
        repository(database, (folder / "projects").string(), platform::systemClock()),
        session(repository),
        search(session),
        port(session),
        applier(database, port) {
    wait(session.open(wait(repository.create("Bench", format::ProjectType::novel))));
    const std::string draft = session.current()->structure.draft().id;
    format::BinderNode node = format::BinderNode::make("d0000001", format::NodeKind::text, "Filler");
    node.file = "text/d0000001.md";
    std::vector<format::Paragraph> paragraphs;
    for (int i = 0; i < n; ++i) {
      const std::string text = "Filler line " + std::to_string(i) + " of words here and more words to fill it out.";
      char id[16];
      std::snprintf(id, sizeof id, "%06x", i + 1);
      paragraphs.emplace_back(id, std::vector<format::Run>{format::Run{platform::toUtf16(text)}});
    }
    wait(session.folder().writeText(*node.file, format::DocumentText(std::move(paragraphs))));
    wait(session.mutateStructure([node, draft](const format::Structure& s) { return s.insert(node, draft); },
                                 format::SnapshotReason::structure));
    const data::SearchOptions options{false, true};
    const auto hits = wait(search.find("words", data::SearchScope::draft, std::nullopt, options));
    changeset = editor::findReplaceChangeset(hits, "bench", options, "words", "WORDS", data::SearchScope::draft);
  }
  ~ReplaceOverOneScene() { fs::remove_all(folder); }

  fs::path folder;
  data::AppDatabase database;
  data::ProjectRepository repository;
  data::ProjectSession session;
  data::ProjectSearch search;
  editor::SessionChangesetProject port;
  editor::ChangesetApplier applier;
  editor::Changeset changeset;
};

// Apply as the review's button runs it, then Undo, outside the timing.
void BM_ChangesetApplyOfAReplace(benchmark::State& state) {
  ReplaceOverOneScene replace(static_cast<int>(state.range(0)));
  QuietEditor editor;
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto review = std::make_unique<bloc::ChangesetReviewCubit>(
        replace.applier, replace.changeset, [] {}, editor);
    state.ResumeTiming();
    HoldWatch watch;
    wait(review->apply());
    longest = std::max(longest, watch.longestMs());
    state.PauseTiming();
    if (review->state().status != bloc::ReviewStatus::applied) state.SkipWithError("the review did not apply");
    if (!wait(review->undo())) state.SkipWithError("the application did not undo");
    wait(review->close());
    review.reset();
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(replace.changeset.items.size());
  state.counters["longest_hold_ms"] = longest;
}
BENCHMARK(BM_ChangesetApplyOfAReplace)
    ->Arg(5'000)
    ->Arg(15'000)
    ->Arg(40'000)
    ->Arg(150'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One toggle of the review's state holder, as the item's switch makes it.
void BM_ToggleAmongItems(benchmark::State& state) {
  ReplaceOverOneScene replace(static_cast<int>(state.range(0)));
  QuietEditor editor;
  bloc::ChangesetReviewCubit review(
      replace.applier, replace.changeset, [] {}, editor);
  const std::string middle = replace.changeset.items[replace.changeset.items.size() / 2].id;
  for (auto _ : state) {
    review.toggle(middle);
    benchmark::DoNotOptimize(review.state().accepted.size());
  }
}
BENCHMARK(BM_ToggleAmongItems)->Arg(5'000)->Arg(150'000)->Unit(benchmark::kMillisecond);

class NoCodex final : public bloc::EditorPlanPort {
 public:
  platform::Task<std::vector<format::CodexEntry>> codex() override { co_return std::vector<format::CodexEntry>{}; }
};

class NoSplits final : public bloc::EditorBinderPort {
 public:
  platform::Task<std::string> split(std::string, format::DocumentText, format::DocumentText) override {
    co_return std::string();
  }
};

// Types a key at the caret of the document shown every 10 ms, as the text
// view does, as long as it lives.
class Typist {
 public:
  explicit Typist(bloc::EditorBloc& editor) : editor_(editor) { source_ = g_timeout_add(10, &Typist::key, this); }
  ~Typist() { g_source_remove(source_); }
  int typed() const { return typed_; }

 private:
  static gboolean key(gpointer self) {
    auto* typist = static_cast<Typist*>(self);
    const auto& ops = typist->editor_.state().ops;
    const auto caret = ops ? ops->editor().selection() : std::nullopt;
    if (!caret) return G_SOURCE_CONTINUE;
    const kit::DocumentPosition at = caret->extent;
    ops->editor().execute({std::make_shared<kit::InsertTextRequest>(at, u"k"),
                           std::make_shared<kit::ChangeSelectionRequest>(
                               kit::DocumentSelection::collapsed({at.nodeId, at.offset + 1}),
                               kit::SelectionReason::userInteraction)});
    ++typist->typed_;
    return G_SOURCE_CONTINUE;
  }

  bloc::EditorBloc& editor_;
  guint source_ = 0;
  int typed_ = 0;
};

// Apply over the open scene with keys typed meanwhile; its time is the
// Apply's, then the editor's reopen with the keys carried, outside it.
void BM_KeysCarriedOntoAnApplyOfTheOpenScene(benchmark::State& state) {
  ReplaceOverOneScene replace(static_cast<int>(state.range(0)));
  data::DocumentRepository documents(replace.database, replace.session);
  editor::SessionAccess access(replace.session);
  editor::AiMarksRepository aiMarks(access);
  NoCodex plan;
  NoSplits binder;
  platform::testing::FakeClock clock;  // no save falls due
  bloc::EditorBloc editor(aiMarks, binder, documents, plan, replace.session, clock);
  bloc::EditorBlocDocumentPort port(editor);
  editor.add(bloc::EditorOpenRequested("d0000001"));
  platform::testing::waitUntil([&] { return editor.state().status == bloc::EditorStatus::ready; },
                               std::chrono::minutes(5));
  double applyHold = 0;
  double carryHold = 0;
  double reopenMs = 0;
  for (auto _ : state) {
    auto review = std::make_unique<bloc::ChangesetReviewCubit>(
        replace.applier, replace.changeset, [] {}, port);
    const int revision = editor.state().docRevision;
    Typist typist(editor);
    {
      HoldWatch watch;
      wait(review->apply());
      applyHold = watch.longestMs();
    }
    state.PauseTiming();
    const auto given = std::chrono::steady_clock::now();
    HoldWatch watch;
    platform::testing::waitUntil(
        [&] { return editor.state().status == bloc::EditorStatus::ready && editor.state().docRevision > revision; },
        std::chrono::minutes(5));
    reopenMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - given).count();
    platform::testing::waitUntil([] { return false; }, std::chrono::seconds(1));
    carryHold = watch.longestMs();
    const std::u16string shown = editor.state().ops->flatten().text;
    const std::u16string first = shown.substr(0, shown.find(u'\n'));
    const auto carried = std::count(shown.begin(), shown.end(), u'k');
    state.counters["keys"] = typist.typed();
    wait(review->close());
    if (review->state().status != bloc::ReviewStatus::applied) {
      state.SkipWithError("the review did not apply");
    } else if (first.find(u"WORDS") == std::u16string::npos) {
      state.SkipWithError("the editor shows the text before");
    } else if (carried != typist.typed()) {
      std::fprintf(stderr, "%ld of %d keys shown\n", static_cast<long>(carried), typist.typed());
      state.SkipWithError("keys were lost");
    } else {
      state.ResumeTiming();
    }
  }
  wait(editor.close());
  state.counters["apply_hold_ms"] = applyHold;
  state.counters["carry_hold_ms"] = carryHold;
  state.counters["reopen_ms"] = reopenMs;
}
BENCHMARK(BM_KeysCarriedOntoAnApplyOfTheOpenScene)
    ->Arg(40'000)
    ->Arg(95'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
