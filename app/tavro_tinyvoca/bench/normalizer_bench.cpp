// The normal forms and the normaliser, by hand:
//   build/release/bench/tavro_tinyvoca_bench
// python3's own figure for the same NFKC text comes from
//   python3 bench/nfkc_python.py
// which builds that text the same way (see sample_texts.hpp).
#include "sample_texts.hpp"
#include "tavro_tinyvoca/dizione/normalizer.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <benchmark/benchmark.h>

#include <tavro_text/utf.hpp>

#include <fstream>

namespace tavro::tinyvoca {
namespace {

void nfkcOfMixedScripts(benchmark::State& state) {
  const std::u16string text = bench::mixedScriptText(512 * 1024);  // 1 MB of UTF-16
  for (auto _ : state) benchmark::DoNotOptimize(nfkc(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(nfkcOfMixedScripts)->Unit(benchmark::kMillisecond);

TableTexts sampleTables() {
  return {
      {"abbreviations.txt", u"mr\ttitle\tmister\nno\tnumber\tnumber\nest\tother\testablished\n"},
      {"units.txt", u"m\tmetre\tmetres\nkm\tkilometre\tkilometres\nkg\tkilogram\tkilograms\n"},
      {"chat.txt", u"lol\tlaughing out loud\nk\tokay\talone\n"},
      {"endings.txt", u"com\tword\n"},
  };
}

void rewriteOfAChapter(benchmark::State& state) {
  const std::size_t words = 10000;
  const std::u16string chapter = bench::chapterWithFigures(words);
  Normalizer normalizer([](std::u16string_view word) { return word.size() > 3; }, sampleTables());
  for (auto _ : state) benchmark::DoNotOptimize(normalizer.rewrite(chapter));
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * words), benchmark::Counter::kIsRate);
}
BENCHMARK(rewriteOfAChapter)->Unit(benchmark::kMillisecond);

// Writes the NFKC sample as UTF-8 for the python3 comparison.
void writeNfkcSample(benchmark::State& state) {
  for (auto _ : state) {
    std::ofstream("/tmp/tinyvoca-nfkc-sample.txt", std::ios::binary)
        << text::utf16ToUtf8(bench::mixedScriptText(512 * 1024));
  }
}
BENCHMARK(writeNfkcSample)->Iterations(1);

}  // namespace
}  // namespace tavro::tinyvoca
