// English sentences per second on one core, every sentence a cache miss:
// checked-in prose with numbers, one sentence per line, through the
// sentence pipeline of the English language object.

#include "lang/en/english.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

using namespace tavro::normaliser;

namespace {

std::vector<std::string> prose_sentences()
{
    std::vector<std::string> out;
    std::ifstream in(TAVRO_EN_PROSE);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

void BM_EnglishProseCacheMiss(benchmark::State& state)
{
    const std::vector<std::string> sentences = prose_sentences();
    if (sentences.empty()) {
        state.SkipWithError("the English prose file is missing");
        return;
    }
    const Language& english = en::en_language();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(normalize_guarded(english, sentences[i]));
        i = (i + 1) % sentences.size();
    }
    state.counters["sentences_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnglishProseCacheMiss);

} // namespace
