// Reading the table of a file with many keys or many tensors: each name is
// checked against those before it, which must stay linear in their number.
#include "gguf_file.h"
#include "gguf_table_bytes.h"

#include <benchmark/benchmark.h>

namespace {

using tavro::zezuz::testing::ManyEntries;

void read_table(benchmark::State& state, const ManyEntries& entries) {
  const std::string bytes = tavro::zezuz::testing::many_entries_gguf(entries);
  for (auto _ : state) {
    tavro::zezuz::GgufFile file;
    std::string why;
    benchmark::DoNotOptimize(tavro::zezuz::parse_gguf(bytes, file, why));
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.SetItemsProcessed(state.iterations() * (entries.keys + entries.tensors));
}

void BM_ManyKeys(benchmark::State& state) { read_table(state, {.keys = state.range(0)}); }
void BM_ManyTensors(benchmark::State& state) { read_table(state, {.tensors = state.range(0)}); }

// 300,000 keys make a file of about 6.8 MB.
BENCHMARK(BM_ManyKeys)->RangeMultiplier(4)->Range(1 << 12, 1 << 16)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyTensors)->RangeMultiplier(4)->Range(1 << 12, 1 << 16)->Unit(benchmark::kMillisecond);

}  // namespace
