// Sentences per second through tn_normalize's pipeline and cache, on the toy
// language of the test tree (the languages' own taggers live elsewhere).

#include "cache.h"
#include "handle.h"
#include "support/toy_language.h"
#include "tavro_normaliser/tn.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tavro::normaliser;

namespace {

const std::string sentence = "On day 12 we walked 345 km, then rested (for 2 days) before 67 more.";

void report_sentences_per_second(benchmark::State& state)
{
    state.counters["sentences_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                benchmark::Counter::kIsRate);
}

void BM_CacheMiss(benchmark::State& state)
{
    const testing::ToyLanguage toy;
    for (auto _ : state)
        benchmark::DoNotOptimize(normalize_guarded(toy, sentence));
    report_sentences_per_second(state);
}
BENCHMARK(BM_CacheMiss);

void BM_CacheHit(benchmark::State& state)
{
    ResultCache cache;
    const testing::ToyLanguage toy;
    cache.store(0, sentence, normalize_guarded(toy, sentence));
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.find(0, sentence));
    report_sentences_per_second(state);
}
BENCHMARK(BM_CacheHit);

const Language* toy_for(std::string_view code)
{
    static const testing::ToyLanguage toy;
    return code == "en" ? &toy : nullptr;
}

// A hit as the speech engine sees it: decoding, the cache lock, the lookup,
// the returned copy and its release.
void BM_CacheHitThroughC(benchmark::State& state)
{
    NormalizerHandle* handle = tn_handle_new(nullptr, 0);
    handle->languages = toy_for;
    tn_string_free(tn_normalize(handle, sentence.data(), sentence.size(), "en", 2));
    for (auto _ : state) {
        char* result = tn_normalize(handle, sentence.data(), sentence.size(), "en", 2);
        benchmark::DoNotOptimize(result);
        tn_string_free(result);
    }
    report_sentences_per_second(state);
    tn_handle_free(handle);
}
BENCHMARK(BM_CacheHitThroughC);

} // namespace
