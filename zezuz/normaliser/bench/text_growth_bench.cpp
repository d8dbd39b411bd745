// How the time of one sentence grows with its length: the first 512, 1,024
// and 2,048 bytes of a text (its lines joined, cut at a character's start)
// as one sentence, on one core with the result cache bypassed, for the
// long unbroken texts of languages that read a sentence as a whole, and
// English on text of the same length beside them.

#include "registry.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

using namespace tavro::normaliser;

namespace {

struct GrowthText {
    std::string_view code;
    std::string_view file; // under bench/texts/<code>/
};

constexpr std::array<GrowthText, 3> growth_texts{{
    {"ja", "datetime_run.txt"},
    {"ja", "digits.txt"},
    {"en", "digits.txt"},
}};

// The text's lines joined, cut to at most `bytes` at a character's start.
std::string first_bytes(const GrowthText& text, std::size_t bytes)
{
    std::ifstream in(std::filesystem::path(TN_BENCH_TEXTS) / std::string(text.code) / std::string(text.file));
    std::string joined;
    for (std::string line; std::getline(in, line);)
        joined += line;
    if (joined.size() <= bytes)
        return joined;
    while (bytes > 0 && (static_cast<unsigned char>(joined[bytes]) & 0xC0) == 0x80)
        --bytes;
    return joined.substr(0, bytes);
}

// Argument 0: the row of growth_texts; argument 1: the length in bytes.
void BM_TextGrowth(benchmark::State& state)
{
    const GrowthText& row = growth_texts[static_cast<std::size_t>(state.range(0))];
    const Language* language = language_for_code(row.code);
    const std::string sentence = first_bytes(row, static_cast<std::size_t>(state.range(1)));
    state.SetLabel(std::string(row.code) + "/" + std::string(row.file));
    for (auto _ : state)
        benchmark::DoNotOptimize(normalize_guarded(*language, sentence));
    state.counters["bytes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * sentence.size()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_TextGrowth)
    ->ArgsProduct({{0, 1, 2}, {512, 1024, 2048}})
    ->Unit(benchmark::kMillisecond);

} // namespace
