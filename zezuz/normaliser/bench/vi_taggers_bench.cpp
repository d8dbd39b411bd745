// The Vietnamese number, date, measure, money and address taggers, tag and
// render, alone on their test-only language:
// every text of bench/texts/vi/ as one input, on one core with the result
// cache bypassed (processor time of this thread). The 2 KB worst cases
// (grouped amounts with currencies, runs of 25 digits, the digit paragraph)
// also run doubled to 4 KB, to show the time grows with the length, and
// through English's taggers, the yardstick for text of the same shape; and
// 2 and 4 KB of one short mark repeated ("1/", "1.", "~", "$1"), the
// shapes whose spans could grow over the whole run.

#include "registry.h"
#include "test_language.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <time.h>

using namespace tavro::normaliser;

namespace {

std::string vi_bench_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

double vi_thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void vi_run(benchmark::State& state, const Language* language, const std::string& text)
{
    for (auto _ : state) {
        const double start = vi_thread_seconds();
        benchmark::DoNotOptimize(normalize_guarded(*language, text));
        state.SetIterationTime(vi_thread_seconds() - start);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void vi_register(const std::string& name, const Language* language, std::string text)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [language, text = std::move(text)](benchmark::State& state) {
                                     vi_run(state, language, text);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

const bool vi_registered = [] {
    const std::filesystem::path folder = std::filesystem::path(TN_BENCH_TEXTS) / "vi";
    const Language* vietnamese = &vi::testing::vi_test_language();
    const Language* english = language_for_code("en");
    for (const char* file : {"prose", "digits", "grouped_amounts", "digit_runs"}) {
        const std::string text = vi_bench_text(folder / (std::string(file) + ".txt"));
        vi_register(std::string("BM_vi_taggers/") + file, vietnamese, text);
        if (std::string_view(file) == "prose")
            continue;
        vi_register(std::string("BM_vi_taggers/") + file + "_4kb", vietnamese, text + " " + text);
        vi_register(std::string("BM_vi_taggers_english/") + file, english, text);
    }
    for (const char* mark : {"1/", "1.", "1,", ".", "~", "$1", "a.", "-1", "1 "}) {
        std::string run;
        while (run.size() < 2048)
            run += mark;
        vi_register(std::string("BM_vi_taggers_mark_run/") + mark, vietnamese, run);
        vi_register(std::string("BM_vi_taggers_mark_run/") + mark + "_4kb", vietnamese, run + run);
    }
    return true;
}();

} // namespace
