// The pronunciation side's readers, ARPAbet conversion and phonemizing, by
// hand:
//   build/release/bench/tavro_tinyvoca_asset_bench
// The chapter for the espeak-ng comparison is written to
// /tmp/tinyvoca-chapter.txt; time `espeak-ng -q -x -f` on it. The asset
// benchmarks read the folder named by TINYVOCA_ASSETS, else the test
// fixture's small set.
// The lexicon is synthetic but of the dictionary's size (135,000 sorted
// entries, about 3 MB), so its figure stands in for the shipped one until
// the assets exist.
#include "sample_texts.hpp"
#include "tavro_tinyvoca/dizione/asset_folder.hpp"
#include "tavro_tinyvoca/dizione/convert.hpp"
#include "tavro_tinyvoca/dizione/lexicon.hpp"

#include <benchmark/benchmark.h>

#include <tavro_text/utf.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

namespace tavro::tinyvoca {
namespace {

constexpr std::size_t kDictionaryEntries = 135000;

std::u16string syntheticLexicon() {
  std::mt19937 random(5);
  std::vector<std::u16string> words;
  for (std::size_t k = 0; k < kDictionaryEntries; ++k) {
    std::u16string word;
    const std::size_t length = 3 + random() % 9;
    for (std::size_t c = 0; c < length; ++c) word += static_cast<char16_t>(u'a' + random() % 26);
    words.push_back(word);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::u16string text;
  for (const std::u16string& word : words) text += word + u"\tk \u02c8\u00e6 t \u0259 l \u026a\u014b\n";
  return text;
}

void loadTheLexicon(benchmark::State& state) {
  const std::u16string text = syntheticLexicon();
  for (auto _ : state) {
    const Lexicon lexicon(text);
    benchmark::DoNotOptimize(lexicon.size());
  }
}
BENCHMARK(loadTheLexicon)->Unit(benchmark::kMillisecond);

void loadTheLexiconOutOfOrder(benchmark::State& state) {
  std::u16string text = syntheticLexicon();
  text = u"zzzz\tz\n" + text;  // one entry out of place sends every lookup to the map
  for (auto _ : state) {
    const Lexicon lexicon(text);
    benchmark::DoNotOptimize(lexicon.size());
  }
}
BENCHMARK(loadTheLexiconOutOfOrder)->Unit(benchmark::kMillisecond);

void lookUpInTheLexicon(benchmark::State& state) {
  const Lexicon lexicon(syntheticLexicon());
  const std::vector<std::u16string> words{u"hello", u"abcdef", u"zzz", u"qwerty", u"mnop"};
  std::size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(lexicon.value(words[k++ % words.size()]));
}
BENCHMARK(lookUpInTheLexicon);

void convertWords(benchmark::State& state) {
  const std::vector<std::u16string> symbols{u"P", u"AH0", u"T", u"EY1", u"T", u"OW2", u"Z"};
  const std::vector<std::u16string> letters{u"p", u"o", u"t", u"a", u"t", u"oe", u"s"};
  for (auto _ : state) benchmark::DoNotOptimize(convert(u"potatoes", symbols, letters));
  state.counters["words/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(convertWords);

std::filesystem::path assetFolder() {
  const char* given = std::getenv("TINYVOCA_ASSETS");
  return given != nullptr ? std::filesystem::path(given) : std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "assets";
}

// Everything Dizione.load costs from the files: gunzip, index, tables,
// homographs, network arrays and the normaliser's patterns.
void loadTheAssets(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Dizione::load(readAssetFolder(assetFolder())));
}
BENCHMARK(loadTheAssets)->Unit(benchmark::kMillisecond);

// A 10,000-word chapter from a fresh dictionary, so every distinct word is
// looked up once (then the word cache keeps it, as it does in use).
void phonemizeAChapter(benchmark::State& state) {
  const std::size_t words = 10000;
  const std::u16string chapter = bench::chapterWithFigures(words);
  std::ofstream("/tmp/tinyvoca-chapter.txt", std::ios::binary) << text::utf16ToUtf8(chapter);
  const DizioneData data = readAssetFolder(assetFolder());
  for (auto _ : state) {
    const auto dizione = Dizione::load(data);
    benchmark::DoNotOptimize(dizione->phonemize(chapter));
  }
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * words), benchmark::Counter::kIsRate);
}
BENCHMARK(phonemizeAChapter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavro::tinyvoca
