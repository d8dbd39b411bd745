// Every text under bench/texts/<code>/, for every language that has some, on
// one core with the result cache bypassed: prose.txt (about 10 KB of prose
// with numbers), digits.txt (a digit-heavy paragraph of about 2 KB) and the
// worst cases a language adds, each named for its shape: digit_groups.txt
// (2 KB of digit groups apart by single spaces), dotted_name.txt (one dotted
// name of 2 KB), currency_led.txt, ruler_span.txt, letter_run.txt,
// telephone_led.txt and the like (the README's language sections say what
// each holds). Each
// file holds one sentence a line, paragraphs apart by blank lines. Reported: characters
// per second, time per paragraph, and the 95th percentile of the time one
// sentence takes alone.

#include "registry.h"
#include "text/utf8.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>

using namespace tavro::normaliser;

namespace {

struct BenchText {
    std::vector<std::string> paragraphs;
    std::vector<std::string> sentences;
    std::size_t characters = 0;
};

BenchText read_text(const std::filesystem::path& path)
{
    BenchText text;
    std::ifstream in(path);
    std::string paragraph;
    const auto end_paragraph = [&] {
        if (!paragraph.empty())
            text.paragraphs.push_back(std::move(paragraph));
        paragraph.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            end_paragraph();
            continue;
        }
        text.sentences.push_back(line);
        paragraph += paragraph.empty() ? line : " " + line;
    }
    end_paragraph();
    for (const std::string& p : text.paragraphs)
        text.characters += to_code_points(p).size();
    return text;
}

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time of this thread, so that other work on a shared machine
// does not count.
double seconds_for(const Language& language, const std::string& sentence)
{
    const double start = thread_seconds();
    benchmark::DoNotOptimize(normalize_guarded(language, sentence));
    return thread_seconds() - start;
}

void run_text(benchmark::State& state, const Language* language, const BenchText& text)
{
    for (auto _ : state)
        for (const std::string& paragraph : text.paragraphs)
            benchmark::DoNotOptimize(normalize_guarded(*language, paragraph));
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["chars_per_second"] =
        benchmark::Counter(iterations * static_cast<double>(text.characters), benchmark::Counter::kIsRate);
    // Shown as the time one paragraph takes.
    state.counters["paragraph_time"] = benchmark::Counter(iterations * static_cast<double>(text.paragraphs.size()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::vector<double> times;
    for (int round = 0; round < 5; ++round)
        for (const std::string& sentence : text.sentences)
            times.push_back(seconds_for(*language, sentence));
    std::sort(times.begin(), times.end());
    state.counters["sentence_p95_us"] = times[times.size() * 95 / 100] * 1e6;
}

// Registered before main runs: one benchmark per language and text found.
const bool registered = [] {
    for (std::string_view code : language_codes()) {
        const std::filesystem::path folder = std::filesystem::path(TN_BENCH_TEXTS) / std::string(code);
        if (!std::filesystem::is_directory(folder))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".txt")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            const std::string name = file.stem().string();
            const Language* language = language_for_code(code);
            benchmark::RegisterBenchmark(("BM_" + name + "/" + std::string(code)).c_str(),
                                         [language, text = read_text(file)](benchmark::State& state) {
                                             run_text(state, language, text);
                                         })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
