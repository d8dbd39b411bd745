// Cost of one 20 ms device period of the playback callback's work, which
// runs on the audio thread and must stay far below the period itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tempo_stream.h"

namespace {

constexpr uint32_t kRate = 24000;
constexpr uint32_t kPeriod = kRate / 50;

void BM_RenderPeriod(benchmark::State& state) {
  const double tempo = static_cast<double>(state.range(0)) / 100.0;
  tavro::audio::TempoStream stream(kRate);
  stream.set_tempo(tempo);
  std::vector<float> second(kRate);
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<float>(0.3 * std::sin(0.05 * i));
  std::vector<float> period(kPeriod);
  for (auto _ : state) {
    // Keeps the queue from running dry, so every period is stretched speech.
    if (stream.written() - stream.position() < kRate) {
      state.PauseTiming();
      stream.write(second.data(), static_cast<int32_t>(second.size()));
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(stream.render(period.data(), kPeriod));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderPeriod)->Arg(100)->Arg(150)->Arg(200);

}  // namespace
