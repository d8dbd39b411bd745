// Conversion speed over prose: mostly ASCII with accents, dashes and the
// odd character above U+FFFF.
#include "tavro_text/offsets.hpp"
#include "tavro_text/utf.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace tavro::text {
namespace {

// Measures the UTF-8 and UTF-16 conversions, validation, repair and length count over one sample
// text. The sentence takes 50 bytes and is repeated until the text reaches 1 MiB, which gives
// 20,972 copies or 1,048,600 bytes. Each benchmark builds its input before the timed loop and
// reports throughput by the bytes it reads.
std::string prose() {
  std::string text;
  while (text.size() < (1 << 20))
    text += "The caf\xC3\xA9 was quiet \xE2\x80\x94 she smiled \xF0\x9F\x98\x80 and left. ";
  return text;
}

void Utf8ToUtf16(benchmark::State& state) {
  const std::string text = prose();
  for (auto _ : state) benchmark::DoNotOptimize(utf8ToUtf16(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Utf8ToUtf16);

void Utf16ToUtf8(benchmark::State& state) {
  const std::u16string text = utf8ToUtf16(prose());
  for (auto _ : state) benchmark::DoNotOptimize(utf16ToUtf8(text));
  // Two bytes to a unit: the rate is of UTF-16 read, not of UTF-8 written, so it does not compare
  // directly with the other direction.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(Utf16ToUtf8);

void ValidateUtf8(benchmark::State& state) {
  const std::string text = prose();
  for (auto _ : state) benchmark::DoNotOptimize(isValidUtf8(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ValidateUtf8);

void RepairUtf8(benchmark::State& state) {
  const std::string text = prose();
  // The sample is well-formed, so this times repair with nothing to replace.
  for (auto _ : state) benchmark::DoNotOptimize(repairUtf8(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RepairUtf8);

void Utf16Length(benchmark::State& state) {
  const std::string text = prose();
  for (auto _ : state) benchmark::DoNotOptimize(utf16Length(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Utf16Length);

}  // namespace
}  // namespace tavro::text
