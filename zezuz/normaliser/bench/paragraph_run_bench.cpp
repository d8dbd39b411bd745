// A paragraph of one short piece repeated to 5,000, 20,000 and 40,000
// bytes ("." or "12:30 " again and again), as one sentence, on one core
// with the result cache bypassed: the shapes whose time grew with the square
// of the paragraph's length, kept so that it stays linear (four times the
// time for four times the length).

#include "registry.h"
#include "wrapper/normalise.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <string_view>

using namespace tavro::normaliser;

namespace {

struct ParagraphRun {
    std::string_view code;
    std::string_view piece;
};

constexpr ParagraphRun paragraph_runs[] = {
    {"pl", "."},
    {"ro", "."},
    {"ta", "."},
    {"de", "1."},
    {"es", "123 "},
    {"en", "12:30 "},
    {"en", "www."},
    {"de", "12:30 "},
    {"it", "12:30 "},
    {"uk", "12:30 "},
    {"tr", "12:30 "},
    {"bg", "-1"},
    {"ro", "-1"},
    {"ro", "1.1"},
    {"ro", "1/1"},
    {"ro", "1,1"},
    {"es", "."},
    {"es", "-1"},
    {"sk", "."},
    {"fr", "-1"},
    {"ur", "1,1"},
    {"nb", "."},
    {"sk", "-1"},
    {"sk", "1,1"},
    {"sk", "v1.2."},
    {"sk", ".1"},
    {"sk", "www."},
    {"sk", "'a"},
    {"sk", "x@1."},
    {"sk", "1:"},
    {"sk", "1-"},
    {"sk", "--1."},
    {"sk", "1.\u2013"},
    {"sk", "a-1."},
    {"sk", "a\u0431\u03A91."},
    {"es", "("},
    {"es", "1:"},
    {"uk", "1.1"},
    {"uk", "."},
    {"uk", "-"},
    {"uk", "-1-1"},
    {"uk", "1/1"},
    {"uk", "1,1"},
    {"sv", "."},
    {"sv", "1.1"},
    {"sv", "-1"},
    {"sv", "1,1"},
    {"sv", "a.b."},
    {"uk", "a.b."},
    {"bg", "1.1"},
    {"bg", "1:1"},
    {"bg", "#"},
    {"ru", "1.1"},
    {"ru", "-1"},
    {"ru", "1/1"},
    {"ru", "1,1"},
    {"ru", "-"},
    {"ru", "."},
    {"ru", "'"},
    {"ru", "a.b."},
    {"ru", "v1.2."},
    {"ru", "a1.b1"},
    {"ru", "1%"},
    {"ru", "1a."},
    {"ru", "№1"},
    {"ru", "www."},
    {"ru", "a.ru/"},
    {"ro", "a.b"},
    {"ro", "a-b"},
    {"fi", "."},
    {"hu", "."},
    {"ar", "."},
    {"bn", "-"},
    {"ur", "."},
    {"uk", "v1.2."},
    {"uk", "a1.b1"},
    {"uk", "a1.b1."},
    {"uk", "1a."},
    {"uk", "1:1"},
    {"uk", "(1)"},
    {"uk", "1%"},
    {"uk", "$1"},
    {"uk", "1.a"},
    {"uk", "a.1"},
    {"uk", "a.1."},
    {"uk", "1'"},
    {"uk", "()"},
    {"uk", "www."},
    {"uk", "www.a1."},
    {"bg", "www."},
    {"bg", "https://a/"},
    {"bg", "www.a.com/"},
    {"ro", "v1.2."},
    {"ro", "a1.b1"},
    {"ro", "1%"},
    {"ro", "$1"},
    {"ro", "x@1."},
    {"ro", "www."},
    {"ro", "½."},
    {"it", "(1)"},
    {"it", "v1.2."},
    {"kn", "."},
    {"kn", "-"},
    {"ko", "1"},
    {"ko", "1,1"},
    {"ko", "1%"},
    {"zh", "-"},
    {"zh", "1.1"},
    {"zh", "1%"},
    {"vi", "-1"},
    {"vi", "123"},
    {"it", "."},
    {"kn", "%"},
    {"nl", "\u00AB"},
    {"nl", "\u2014-"},
    {"da", ". "},
    {"ta", "<"},
    {"th", "&"},
    {"hi", "&"},
    {"tl", "!"},
    {"th", "\u00BD\u2153"},
    {"it", ". "},
    {"mr", "½."},
    {"pa", "\""},
    {"en", "1.5-"},
    {"en", "1.05'"},
    {"ta", "&"},
    {"ta", "1."},
};

// The piece repeated whole to at most length bytes (so that no character
// is cut), without a space at the end.
std::string paragraph(std::string_view piece, std::size_t length)
{
    std::string text;
    while (text.size() + piece.size() <= length)
        text += piece;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Argument 0: the row of paragraph_runs; argument 1: the length in bytes.
void BM_ParagraphRun(benchmark::State& state)
{
    const ParagraphRun& row = paragraph_runs[state.range(0)];
    const Language* language = language_for_code(row.code);
    const std::string text = paragraph(row.piece, static_cast<std::size_t>(state.range(1)));
    state.SetLabel(std::string(row.code) + " '" + std::string(row.piece) + "'");
    for (auto _ : state)
        benchmark::DoNotOptimize(normalize_guarded(*language, text));
    state.counters["chars_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * text.size()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ParagraphRun)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(paragraph_runs)) - 1, 1),
                   {5000, 20000, 40000}})
    ->Unit(benchmark::kMillisecond);

} // namespace
