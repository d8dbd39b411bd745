#include "tavro_rtf/document.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One paragraph of n bytes of body text with some formatting, escapes and
// Unicode, the shape of a long chapter written without paragraph breaks.
std::string singleParagraph(std::size_t n) {
  const std::string piece = "Lorem ipsum {\\b dolor} sit \\'e9t \\u8212\\'97 amet, <$Scr_H::1> ";
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fcharset0 Helvetica;}\\f0 ";
  while (rtf.size() < n) rtf += piece;
  return rtf + "}";
}

void BM_DecodeSingleParagraph(benchmark::State& state) {
  const std::string rtf = singleParagraph(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto document = tavro::rtf::RtfDocument::parse(rtf);
    benchmark::DoNotOptimize(document->paragraphs().size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rtf.size()));
  state.SetComplexityN(state.range(0));
}

}  // namespace

// Linear time: the fitted complexity should come out as O(N).
BENCHMARK(BM_DecodeSingleParagraph)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity();
