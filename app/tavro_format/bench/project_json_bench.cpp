// Reading the JSON files of a project folder from their text: a file of
// nothing but empty objects, a structure file of the same kind at half the
// size, and real binders of 40,000 nodes, flat and in chapters.
#include "tavro_format/deterministic_json.hpp"
#include "tavro_format/structure.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using namespace tavro::format;

// {"items": [{}, {}, ...]} of about `bytes` bytes.
std::string emptyObjects(const char* member, std::size_t bytes) {
  std::string text = std::string("{\"") + member + "\": [";
  while (text.size() + 4 < bytes) text += "{},";
  text += "{}]}";
  return text;
}

BinderNode scene(int number) {
  BinderNode node = BinderNode::make("s" + std::to_string(number), NodeKind::text, "Scene " + std::to_string(number));
  node.file = "text/s" + std::to_string(number) + ".md";
  node.synopsis = "Mira reaches the harbour before the light goes.";
  node.status = "draft";
  return node;
}

// The text of a structure file whose draft holds `nodes` scenes, in chapters
// of `perChapter` scenes, or all side by side when perChapter is 0.
std::string binder(int nodes, int perChapter) {
  BinderNode draft = BinderNode::make("draft", NodeKind::draftRoot, "Draft");
  for (int made = 0; made < nodes;) {
    if (perChapter == 0) {
      draft.children.push_back(scene(made++));
      continue;
    }
    BinderNode chapter = BinderNode::make("c" + std::to_string(made), NodeKind::folder, "Chapter");
    for (int i = 0; i < perChapter && made < nodes; ++i) chapter.children.push_back(scene(made++));
    draft.children.push_back(std::move(chapter));
  }
  return encodeDeterministicJson(Structure::withMatter({std::move(draft)}).toJson());
}

void readText(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(parseJsonObject(text, "bench.json"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["kB"] = static_cast<double>(text.size()) / 1000;
}

void BM_EmptyObjects937KB(benchmark::State& state) { readText(state, emptyObjects("items", 937'000)); }
BENCHMARK(BM_EmptyObjects937KB)->Unit(benchmark::kMillisecond);

void BM_StructureOfEmptyObjects468KB(benchmark::State& state) { readText(state, emptyObjects("roots", 468'000)); }
BENCHMARK(BM_StructureOfEmptyObjects468KB)->Unit(benchmark::kMillisecond);

// The text of a structure file into JSON only.
void BM_Binder40000NodesText(benchmark::State& state) {
  readText(state, binder(40'000, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Binder40000NodesText)->ArgName("perChapter")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

// The whole read of a structure file: its text into the binder.
void BM_Binder40000Nodes(benchmark::State& state) {
  const std::string text = binder(40'000, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Structure::fromJson(parseJsonObject(text, "structure.json")));
  state.counters["kB"] = static_cast<double>(text.size()) / 1000;
}
BENCHMARK(BM_Binder40000Nodes)->ArgName("perChapter")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
