// Sentences per second through tn_normalize's pipeline and cache, on the toy
// language of the test tree (the languages' own taggers live elsewhere).

#include "cache.h"
#include "support/toy_language.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tavro::normaliser;

namespace {

const std::string sentence = "On day 12 we walked 345 km, then rested (for 2 days) before 67 more.";

void BM_CacheMiss(benchmark::State& state)
{
    const testing::ToyLanguage toy;
    for (auto _ : state)
        benchmark::DoNotOptimize(normalize_guarded(toy, sentence));
    state.counters["sentences_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CacheMiss);

void BM_CacheHit(benchmark::State& state)
{
    ResultCache cache;
    const testing::ToyLanguage toy;
    cache.store(0, sentence, normalize_guarded(toy, sentence));
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.find(0, sentence));
    state.counters["sentences_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CacheHit);

} // namespace
