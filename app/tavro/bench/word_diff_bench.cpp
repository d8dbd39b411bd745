#include "tavro/editor/word_diff.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A middle of 2,000 tokens on each side: the largest table the diff builds.
void BM_DiffWordsAtCellCap(benchmark::State& state) {
  std::string oldText = "\t", newText = "\n";
  for (int i = 0; i < 1000; ++i) {
    oldText += (i ? " w" : "w") + std::to_string(i % 7 == 0 ? i : i * 3);
    newText += (i ? " w" : "w") + std::to_string(i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(tavro::editor::diffWords(oldText, newText));
}
BENCHMARK(BM_DiffWordsAtCellCap)->Unit(benchmark::kMillisecond);

// One word changed in a long paragraph: prefix and suffix leave a tiny middle.
void BM_DiffWordsSmallEditInLongText(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "word" + std::to_string(i) + " ";
  std::string edited = text;
  edited.replace(edited.find("word2500"), 8, "changed");
  for (auto _ : state) benchmark::DoNotOptimize(tavro::editor::diffWords(text, edited));
}
BENCHMARK(BM_DiffWordsSmallEditInLongText)->Unit(benchmark::kMicrosecond);

}  // namespace
