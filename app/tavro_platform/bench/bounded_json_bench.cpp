// Reading JSON from outside: objects of many members, in both kinds of
// value (sorted members and members in the order of the text), beside the
// JSON library's own reader of the same text.
#include "tavro_platform/json/bounded_json.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// {"k0": {}, "k1": {}, ...} with `members` members.
std::string manyMembers(std::int64_t members) {
  std::string text = "{";
  for (std::int64_t i = 0; i < members; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":{}";
  return text + "}";
}

template <typename Read>
void readMembers(benchmark::State& state, Read read) {
  const std::string text = manyMembers(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(read(text));
  state.SetComplexityN(state.range(0));
}

void BM_OrderedManyMembers(benchmark::State& state) { readMembers(state, tavro::platform::readOrderedJson); }
BENCHMARK(BM_OrderedManyMembers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_SortedManyMembers(benchmark::State& state) { readMembers(state, tavro::platform::readJson); }
BENCHMARK(BM_SortedManyMembers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The library's own reader, for comparison: it looks each key up by a scan
// of the members read so far.
void BM_LibraryOrderedManyMembers(benchmark::State& state) {
  readMembers(state, [](const std::string& text) { return nlohmann::ordered_json::parse(text); });
}
BENCHMARK(BM_LibraryOrderedManyMembers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 14)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
