#include "tavro_rtf/document.hpp"

#include <benchmark/benchmark.h>

#include <string>

#include "tavro_testing/heap_counter.hpp"

namespace {

// One paragraph of n bytes of body text with some formatting, escapes and
// Unicode, the shape of a long chapter written without paragraph breaks.
std::string singleParagraph(std::size_t n) {
  const std::string piece = "Lorem ipsum {\\b dolor} sit \\'e9t \\u8212\\'97 amet, <$Scr_H::1> ";
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fcharset0 Helvetica;}\\f0 ";
  while (rtf.size() < n) rtf += piece;
  return rtf + "}";
}

// Prose as a word processor writes a novel: long paragraphs of plain text
// with the odd italic word, accented letter, curly quote and dash.
std::string textHeavy(std::size_t n) {
  const std::string paragraph =
      "\\pard\\pardirnatural\\partightenfactor0\\f0\\fs24 \\cf0 The rain had not stopped for three days, and "
      "the river below the house ran brown and fast. She stood at the window with her coffee going cold, "
      "watching the far bank where the willows leaned into the current. {\\i Nobody} had come up the lane "
      "since Tuesday. Her brother\\'92s letter lay open on the table: \\'93Come home before the caf\\'e9 "
      "closes\\'94 \\u8212\\'97 as if the caf\\'e9 had ever closed for anyone. She read it again, folded it "
      "along its old creases and put it in the drawer with the others, under the spare keys and the "
      "string.\\\n";
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2580\n\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss"
      "\\fcharset0 Helvetica;}\n{\\colortbl;\\red255\\green255\\blue255;}\n";
  while (rtf.size() < n) rtf += paragraph;
  return rtf + "}";
}

void decodeAndCount(benchmark::State& state, const std::string& rtf) {
  std::size_t peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, tavro::testing::peakHeapOf([&] {
                      auto document = tavro::rtf::RtfDocument::parse(rtf);
                      benchmark::DoNotOptimize(document->paragraphs().size());
                    }));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rtf.size()));
  // Everything the decoding held at its peak, the document's copy of the
  // input included, per byte of input.
  state.counters["peakHeapPerInputByte"] = static_cast<double>(peak) / static_cast<double>(rtf.size());
}

void BM_DecodeSingleParagraph(benchmark::State& state) {
  decodeAndCount(state, singleParagraph(static_cast<std::size_t>(state.range(0))));
  state.SetComplexityN(state.range(0));
}

void BM_DecodeTextHeavy(benchmark::State& state) {
  decodeAndCount(state, textHeavy(static_cast<std::size_t>(state.range(0))));
}

// A document of unclosed braces: what each brace costs at the peak.
void BM_DecodeUnclosedBraces(benchmark::State& state) {
  decodeAndCount(state, "{\\rtf1 a" + std::string(static_cast<std::size_t>(state.range(0)), '{') + "deep");
}

// Nothing but paragraph breaks, as a hostile Scrivener package may hold.
void BM_DecodeParagraphBreaks(benchmark::State& state) {
  std::string rtf = "{\\rtf1 a";
  while (rtf.size() < static_cast<std::size_t>(state.range(0))) rtf += "\\par";
  decodeAndCount(state, rtf + "}");
}

}  // namespace

// Linear time: the fitted complexity should come out as O(N).
BENCHMARK(BM_DecodeSingleParagraph)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity();
// Ten megabytes of prose: throughput and peak heap per input byte.
BENCHMARK(BM_DecodeTextHeavy)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);
// Four megabytes of unclosed braces.
BENCHMARK(BM_DecodeUnclosedBraces)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
// Forty megabytes of paragraph breaks.
BENCHMARK(BM_DecodeParagraphBreaks)->Arg(40 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
