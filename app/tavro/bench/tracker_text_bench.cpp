// What journalling and saving a long document cost the main loop to take its
// text from the tracker: the whole text built there, against the shared
// paragraphs a worker builds it from; and what each edit's differs-from-saved
// answer costs in a document holding a node without text (a rule), which the
// project's text leaves out; and what a save pass costs the main loop for the
// speaker and spoken marks of a novel with a speaker in every tenth paragraph:
// learning whether they changed, taking them, and marking them saved.
// Paragraphs of twenty words.
#include <tavro/editor/document_mapping.hpp>
#include <tavro/editor/document_tracker.hpp>
#include <tavro/editor/speaker_marks.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace tavro;

struct TrackedNovel {
  explicit TrackedNovel(long words, bool withRule = false, bool withSpeakers = false) : mapping(u"\u2042") {
    std::vector<format::Paragraph> paragraphs;
    std::vector<editor::SpeakerSpan> speakers;
    for (long p = 0; p < words / 20; ++p) {
      char id[24];
      std::snprintf(id, sizeof id, "p%07ld", p);
      paragraphs.emplace_back(id, std::vector<format::Run>{format::Run{
                                      u"The river ran quiet under the old stone bridge while the lantern swung above "
                                      u"the harbour and the salt wind came in.",
                                      p % 7 == 0}});
      if (withSpeakers && p % 10 == 0) speakers.push_back({id, 4, 9, p % 20 == 0 ? "c0000001" : "c0000002"});
    }
    format::DocumentText text(std::move(paragraphs));
    document = mapping.toEditor(text);
    if (withSpeakers) {
      document =
          editor::withSpeakers(document, speakers, mapping, {{"c0000001", 0xFFAA0000}, {"c0000002", 0xFF0000AA}});
    }
    if (withRule) {
      std::vector<editor_kit::NodePtr> nodes = document.nodes();
      const auto middle = nodes.begin() + static_cast<std::ptrdiff_t>(nodes.size() / 2);
      nodes.insert(middle,
                   std::make_shared<const editor_kit::Node>(editor_kit::Node::block("rule01", "horizontalRule")));
      document = editor_kit::Document(std::move(nodes));
    }
    tracker = std::make_unique<editor::DocumentTracker>(mapping, document,
                                                        editor::SavedDocument{text, std::move(speakers), {}});
  }

  editor::DocumentMapping mapping;
  editor_kit::Document document;
  std::unique_ptr<editor::DocumentTracker> tracker;
};

TrackedNovel& novelOf(long words, bool withRule = false, bool withSpeakers = false) {
  static std::map<std::tuple<long, bool, bool>, std::unique_ptr<TrackedNovel>> made;
  auto& novel = made[{words, withRule, withSpeakers}];
  if (!novel) novel = std::make_unique<TrackedNovel>(words, withRule, withSpeakers);
  return *novel;
}

void BM_TrackerWholeText(benchmark::State& state) {
  TrackedNovel& novel = novelOf(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(novel.tracker->text());
}
BENCHMARK(BM_TrackerWholeText)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_TrackerSnapshot(benchmark::State& state) {
  TrackedNovel& novel = novelOf(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(novel.tracker->snapshot());
}
BENCHMARK(BM_TrackerSnapshot)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_TrackerDiffersWithARule(benchmark::State& state) {
  TrackedNovel& novel = novelOf(state.range(0), true);
  for (auto _ : state) {
    if (novel.tracker->textDiffers()) state.SkipWithError("the rule is not in the text, which is as saved");
  }
}
BENCHMARK(BM_TrackerDiffersWithARule)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Each pass used to take both lists on the loop and compare them with the
// saved ones; it now asks the tallies the edits keep.
void BM_TrackerMarksListedOnTheLoop(benchmark::State& state) {
  TrackedNovel& novel = novelOf(state.range(0), false, true);
  for (auto _ : state) {
    const bool differ = novel.tracker->speakers() != novel.tracker->saved().speakers ||
                        novel.tracker->spoken() != novel.tracker->saved().spoken;
    if (differ) state.SkipWithError("the marks are as saved");
  }
}
BENCHMARK(BM_TrackerMarksListedOnTheLoop)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_TrackerMarksDiffer(benchmark::State& state) {
  TrackedNovel& novel = novelOf(state.range(0), false, true);
  for (auto _ : state) {
    if (novel.tracker->marksDiffer()) state.SkipWithError("the marks are as saved");
  }
}
BENCHMARK(BM_TrackerMarksDiffer)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// A pass whose marks changed takes them for the worker to list.
void BM_TrackerMarksSnapshot(benchmark::State& state) {
  TrackedNovel& novel = novelOf(state.range(0), false, true);
  for (auto _ : state) benchmark::DoNotOptimize(novel.tracker->marksSnapshot());
}
BENCHMARK(BM_TrackerMarksSnapshot)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Marking the speakers saved matches again the marked paragraphs only; it
// used to match every paragraph against the saved text, as this does.
void BM_TrackerMarkSpeakersSaved(benchmark::State& state) {
  TrackedNovel& novel = novelOf(state.range(0), false, true);
  const std::vector<editor::SpeakerSpan> speakers = novel.tracker->saved().speakers;
  for (auto _ : state) novel.tracker->markSpeakersSaved(speakers);
}
BENCHMARK(BM_TrackerMarkSpeakersSaved)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_TrackerMatchedWhole(benchmark::State& state) {
  TrackedNovel& novel = novelOf(state.range(0), false, true);
  const format::DocumentText text = novel.tracker->saved().text;
  for (auto _ : state) {
    state.PauseTiming();
    format::DocumentText copy = text;
    state.ResumeTiming();
    novel.tracker->markTextSaved(std::move(copy));
  }
}
BENCHMARK(BM_TrackerMatchedWhole)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
