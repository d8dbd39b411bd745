// One English sentence around a long run of one punctuation character
// ("-", "." or "="), as a manuscript's rules and leaders are written, on one
// core with the result cache bypassed. The span matcher offers every end of
// a run at each of its positions; the time per sentence shows how the cost
// grows with the run's length (512, 1,024 and 2,048 characters).
//
// The same for languages whose own taggers grow spans over such a run: a
// bare run of one mark (length in characters) as the whole sentence, the
// shape that reaches every span start of the run; and a decimal whose
// fraction runs on.

#include "registry.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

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
BENCHMARK_CAPTURE(BM_PunctuationRun, equals, '=')->Arg(512)->Arg(1024)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond);

struct LanguageRun {
    std::string_view code;
    std::string_view mark; // one character, or a short piece, in UTF-8
};

// The worst shapes the sweep (tools/punctuation_run_sweep.py) finds, the
// mended ones kept so that they stay linear.
constexpr std::array<LanguageRun, 27> language_runs{{
    {"sk", "-"},
    {"sk", "."},
    {"sk", "("},
    {"sk", ","},
    {"da", "-"},
    {"da", "."},
    {"da", "("},
    {"uk", "-"},
    {"uk", "."},
    {"uk", ":"},
    {"uk", "'"},
    {"uk", "’"},
    {"uk", "…"},
    {"uk", "—"},
    {"es", "-"},
    {"es", "\""},
    {"es", "…"},
    {"es", "1."},
    {"es", "="},
    {"bg", "!"},
    {"nb", "-"},
    {"nb", "("},
    {"fi", "."},
    {"fi", "–"},
    {"mr", "."},
    {"mr", "/"},
    {"en", "-"},
}};

// Argument 0: the row of language_runs; argument 1: the run's length.
void BM_LanguagePunctuationRun(benchmark::State& state)
{
    const LanguageRun& row = language_runs[static_cast<std::size_t>(state.range(0))];
    const Language* language = language_for_code(row.code);
    const auto length = static_cast<std::size_t>(state.range(1));
    std::string sentence;
    for (std::size_t i = 0; i < length; ++i)
        sentence += row.mark;
    state.SetLabel(std::string(row.code) + " '" + std::string(row.mark) + "'");
    for (auto _ : state)
        benchmark::DoNotOptimize(normalize_guarded(*language, sentence));
    state.counters["run_chars_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * length), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LanguagePunctuationRun)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(language_runs.size()) - 1, 1), {512, 1024, 2048}})
    ->Unit(benchmark::kMillisecond);

// A decimal whose fraction runs on: "2,5" and then that many digits. The
// decimal readers of these languages read each longer fraction afresh at
// every digit (quadratic) before fractions stopped at 40 digits.
constexpr std::array<std::string_view, 4> fraction_run_languages{"es", "it", "fr", "de"};

// Argument 0: the row of fraction_run_languages; argument 1: the digits after "2,5".
void BM_FractionDigitRun(benchmark::State& state)
{
    const std::string_view code = fraction_run_languages[static_cast<std::size_t>(state.range(0))];
    const Language* language = language_for_code(code);
    const auto length = static_cast<std::size_t>(state.range(1));
    const std::string sentence = "2,5" + std::string(length, '9');
    state.SetLabel(std::string(code));
    for (auto _ : state)
        benchmark::DoNotOptimize(normalize_guarded(*language, sentence));
    state.counters["run_chars_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * length), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FractionDigitRun)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(fraction_run_languages.size()) - 1, 1),
                   {512, 1024, 2048}})
    ->Unit(benchmark::kMillisecond);

} // namespace
