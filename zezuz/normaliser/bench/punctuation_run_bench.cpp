// One English sentence around a long run of one punctuation character
// ("-", "." or "="), as a manuscript's rules and leaders are written, on one
// core with the result cache bypassed. The span matcher offers every end of
// a run at each of its positions; the time per sentence shows how the cost
// grows with the run's length (512, 1,024 and 2,048 characters).

#include "registry.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tavro::normaliser;

namespace {

void BM_PunctuationRun(benchmark::State& state, char mark)
{
    const Language* english = language_for_code("en");
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::string sentence = "The chapter ends here " + std::string(length, mark) + " and the next begins.";
    for (auto _ : state)
        benchmark::DoNotOptimize(normalize_guarded(*english, sentence));
    state.counters["run_chars_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * length), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_PunctuationRun, dash, '-')->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PunctuationRun, dot, '.')->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PunctuationRun, equals, '=')->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

} // namespace
