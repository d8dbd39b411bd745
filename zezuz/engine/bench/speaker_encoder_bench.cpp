// One speaker embedding from a generated encoder of the real file's size,
// for 10 and 60 seconds of noise at 16,000 and 44,100 Hz on 2 and 4
// threads, with the process's peak memory; and the feature front end beside
// the numpy version on the same input. Run by hand, one case a process for
// the peak memory of that case:
//   build/release/bench/zezuz_speaker_encoder_bench --benchmark_filter='BM_Embedding/60/16000/2'
#include "spk/encoder.h"
#include "spk_generator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace tavro::zezuz {
namespace {

const std::string& model_path() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "zezuz_bench_speaker_encoder.gguf";
    if (!std::filesystem::exists(file)) testing::write_speaker_encoder(file.string());
    return file.string();
  }();
  return path;
}

std::vector<float> noise(size_t count) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> out(count);
  for (float& v : out) v = uniform(random);
  return out;
}

double peak_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Arguments: seconds, rate, threads.
void BM_Embedding(benchmark::State& state) {
  const auto seconds = static_cast<int32_t>(state.range(0));
  const auto rate = static_cast<int32_t>(state.range(1));
  SpkEncoder enc;
  if (!spk_encoder_load(enc, model_path(), false, static_cast<int32_t>(state.range(2)))) {
    state.SkipWithError("the generated encoder did not load");
    return;
  }
  const std::vector<float> samples = noise(static_cast<size_t>(seconds) * static_cast<size_t>(rate));
  std::vector<float> out;
  for (auto _ : state) {
    if (!spk_encoder_embed(enc, samples.data(), static_cast<int64_t>(samples.size()), rate, out)) {
      state.SkipWithError("no embedding");
      break;
    }
  }
  state.counters["peak_MiB"] = peak_mib();
  spk_encoder_reset(enc);
}
BENCHMARK(BM_Embedding)
    ->ArgsProduct({{10, 60}, {16000, 44100}, {2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The front end on 60 s at the rate given, beside the numpy version's own
// timing of its computation on the same tables and samples.
void BM_FrontEnd(benchmark::State& state) {
  const auto rate = static_cast<int32_t>(state.range(0));
  SpkEncoder enc;
  if (!spk_encoder_load(enc, model_path(), false, 1)) {
    state.SkipWithError("the generated encoder did not load");
    return;
  }
  const std::vector<float> samples = noise(static_cast<size_t>(60 * rate));
  SpkFeatures features;
  for (auto _ : state) {
    spk_front_end(enc, samples.data(), static_cast<int64_t>(samples.size()), rate, {}, features);
    benchmark::DoNotOptimize(features.input.data());
  }
  const auto dir = std::filesystem::temp_directory_path() / "zezuz_bench_front_end";
  std::filesystem::create_directories(dir);
  const auto write = [&](const char* name, const std::vector<float>& v) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(float)));
  };
  write("window.f32", enc.window);
  write("mel_banks.f32", enc.mel_banks);
  write("resample.f32", enc.resample_matrix);
  write("samples.f32", samples);
  const std::string command = std::string(TAVRO_PYTHON3) + " " + TAVRO_SPK_NUMPY + " " + dir.string() + " " +
                              std::to_string(rate) + " 3 > " + (dir / "seconds.txt").string();
  double numpy_seconds = 0.0;
  if (std::system(command.c_str()) == 0) std::ifstream(dir / "seconds.txt") >> numpy_seconds;
  state.counters["numpy_ms"] = numpy_seconds * 1000.0;
  std::filesystem::remove_all(dir);
  spk_encoder_reset(enc);
}
BENCHMARK(BM_FrontEnd)->Arg(16000)->Arg(44100)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace tavro::zezuz

BENCHMARK_MAIN();
