// What journalling and saving a long document cost the main loop to take its
// text from the tracker: the whole text built there, against the shared
// paragraphs a worker builds it from; and what each edit's differs-from-saved
// answer costs in a document holding a node without text (a rule), which the
// project's text leaves out. Paragraphs of twenty words.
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
  explicit TrackedNovel(long words, bool withRule = false) : mapping(u"\u2042") {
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
    if (withRule) {
      std::vector<editor_kit::NodePtr> nodes = document.nodes();
      const auto middle = nodes.begin() + static_cast<std::ptrdiff_t>(nodes.size() / 2);
      nodes.insert(middle, std::make_shared<const editor_kit::Node>(editor_kit::Node::block("rule01", "horizontalRule")));
      document = editor_kit::Document(std::move(nodes));
    }
    tracker = std::make_unique<editor::DocumentTracker>(mapping, document, editor::SavedDocument{text, {}, {}});
  }

  editor::DocumentMapping mapping;
  editor_kit::Document document;
  std::unique_ptr<editor::DocumentTracker> tracker;
};

TrackedNovel& novelOf(long words, bool withRule = false) {
  static std::map<std::pair<long, bool>, std::unique_ptr<TrackedNovel>> made;
  auto& novel = made[{words, withRule}];
  if (!novel) novel = std::make_unique<TrackedNovel>(words, withRule);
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

}  // namespace
