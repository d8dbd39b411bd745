// Cutting a paragraph into the sentences read aloud, where every sentence
// ends in an initial and so runs on into the next ("A. A. A. …"), up to the
// longest paragraph.
#include "tavro/audio/read_aloud/sentences.hpp"

#include <tavro_platform/text/paragraph_length.hpp>

#include <benchmark/benchmark.h>

namespace {

void BM_SplitSentencesOfInitials(benchmark::State& state) {
  std::u16string paragraph;
  while (paragraph.size() + 3 <= static_cast<std::size_t>(state.range(0))) paragraph += u"A. ";
  for (auto _ : state) benchmark::DoNotOptimize(tavro::audio::splitSentences(paragraph));
  state.counters["code_units"] = static_cast<double>(paragraph.size());
}
BENCHMARK(BM_SplitSentencesOfInitials)
    ->Arg(tavro::platform::kMaxParagraphLength / 4)
    ->Arg(tavro::platform::kMaxParagraphLength / 2)
    ->Arg(tavro::platform::kMaxParagraphLength)
    ->Unit(benchmark::kMillisecond);

}  // namespace
