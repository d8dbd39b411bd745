// What journalling and saving a long document cost the main loop to take its
// text from the tracker: the whole text built there, against the shared
// paragraphs a worker builds it from. Paragraphs of twenty words.
#include <tavro/editor/document_mapping.hpp>
#include <tavro/editor/document_tracker.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro;

struct TrackedNovel {
  explicit TrackedNovel(long words) : mapping(u"\u2042") {
    std::vector<format::Paragraph> paragraphs;
    for (long p = 0; p < words / 20; ++p) {
      char id[24];
      std::snprintf(id, sizeof id, "p%07ld", p);
      paragraphs.emplace_back(id, std::vector<format::Run>{format::Run{
                                      u"The river ran quiet under the old stone bridge while the lantern swung above "
                                      u"the harbour and the salt wind came in.",
                                      p % 7 == 0}});
    }
    format::DocumentText text(std::move(paragraphs));
    document = mapping.toEditor(text);
    tracker = std::make_unique<editor::DocumentTracker>(mapping, document, editor::SavedDocument{text, {}, {}});
  }

  editor::DocumentMapping mapping;
  editor_kit::Document document;
  std::unique_ptr<editor::DocumentTracker> tracker;
};

TrackedNovel& novelOf(long words) {
  static std::map<long, std::unique_ptr<TrackedNovel>> made;
  auto& novel = made[words];
  if (!novel) novel = std::make_unique<TrackedNovel>(words);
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

}  // namespace
