// Whole words looked for in a paragraph the length of the longest one, with
// words that begin again inside themselves: a name of N letters over a
// paragraph of that letter, ignoring case, in Latin and in astral letters
// (two code units each).
#include "tavro_platform/text/paragraph_length.hpp"
#include "tavro_platform/text/whole_words.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::u16string repeated(std::u16string_view piece, std::size_t units) {
  std::u16string text;
  while (text.size() + piece.size() <= units) text += piece;
  return text;
}

void nameOverItsLetter(benchmark::State& state, std::u16string_view letter) {
  const std::u16string text = repeated(letter, tavro::platform::kMaxParagraphLength);
  const std::u16string name = repeated(letter, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavro::platform::findWholeWords(text, name, {.caseInsensitive = true}));
  }
}

void nameLengths(benchmark::internal::Benchmark* run) {
  for (const int units : {2'000, 10'000, 20'000, 30'000}) run->Arg(units);
  run->Unit(benchmark::kMillisecond);
}

void BM_NameOverAParagraphOfItsLetter(benchmark::State& state) { nameOverItsLetter(state, u"a"); }
BENCHMARK(BM_NameOverAParagraphOfItsLetter)->Apply(nameLengths);

void BM_AstralNameOverAParagraphOfItsLetter(benchmark::State& state) { nameOverItsLetter(state, u"\U0001D41A"); }
BENCHMARK(BM_AstralNameOverAParagraphOfItsLetter)->Apply(nameLengths);

}  // namespace
