// Finding which codex entries a passage names, for a character whose name
// is of so many words, none of them in the passage: each word is looked
// for, so the search grows with the name's words and the passage together.
#include "tavro_ai/context.hpp"
#include "tavro_platform/text/utf16.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace tavro::ai {
namespace {

// Capitalised words, each of them once, as "Wora Worb … Worab …".
std::string nameOfWords(std::size_t words) {
  std::string name;
  for (std::size_t i = 0; i < words; ++i) {
    name += name.empty() ? "Wor" : " Wor";
    for (std::size_t n = i; n > 0 || name.back() == 'r'; n /= 26) name += static_cast<char>('a' + n % 26);
  }
  return name;
}

void BM_DetectCharacterOfManyWords(benchmark::State& state) {
  const auto words = static_cast<std::size_t>(state.range(0));
  const std::vector<NamedEntry> entries{{.id = "c", .name = nameOfWords(words), .isCharacter = true}};
  std::u16string passage;
  for (std::size_t i = 0; i < words; ++i) passage += u"the tide ";
  for (auto _ : state) benchmark::DoNotOptimize(detectNames(passage, entries));
  state.counters["name_words"] = static_cast<double>(words);
}
BENCHMARK(BM_DetectCharacterOfManyWords)->Arg(1'000)->Arg(4'000)->Arg(16'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavro::ai
