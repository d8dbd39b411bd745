// The voice's worker start and one model run, by hand, on two cores:
//   taskset -c 2-3 build/release/bench/tavro_tinyvoca_voice_bench
// The worker starts with the front-end assets of TINYVOCA_ASSETS (a folder
// laid out as "packages/tavro_tinyvoca/assets" is), else the test fixtures,
// and the stand-in model that test/oracle/make_voice_models.py writes; its
// "ready" time is reported as ready_us. The run at 500 tokens is measured
// through OrtSession.run and as the bare Run call of the runtime's function
// table on the same tensors, made once (copy:1 also copies the audio out,
// as synthesis does with each piece it keeps), and the two in turn
// (RunBesideBareRun: their medians and ratio, the figure to read on a busy
// machine).
#include "ort_api.hpp"
#include "tavro_tinyvoca/engine/voice_worker.hpp"
#include "tavro_tinyvoca/tiny_voca/model.hpp"

#include <benchmark/benchmark.h>

#include <tavro_platform/testing/loop.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tavro::tinyvoca {
namespace {

constexpr std::int64_t kTokens = 500;

const std::filesystem::path& models() {
  static const std::filesystem::path folder = [] {
    auto made = std::filesystem::temp_directory_path() / "tinyvoca-bench-models";
    const std::string command = "/usr/bin/python3 '" + std::string(TINYVOCA_MODEL_SCRIPT) + "' '" + made.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the stand-in models could not be written");
    return made;
  }();
  return folder;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TinyVocaAssets benchAssets() {
  TinyVocaAssets assets;
  if (const char* root = std::getenv("TINYVOCA_ASSETS")) {
    assets = TinyVocaAssets::fromBundle(root);
  } else {
    const std::filesystem::path fixtures = std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "assets";
    for (const char* name : {"lexicon.tsv.gz", "align.json", "homographs.json", "g2p.json", "g2p.npz"}) {
      assets.dataFiles[name] = readBytes(fixtures / name);
    }
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
      if (entry.path().extension() == ".txt") {
        const auto bytes = readBytes(entry.path());
        assets.textTables[entry.path().filename().string()] = std::string(bytes.begin(), bytes.end());
      }
    }
  }
  assets.modelBytes = readBytes(models() / "ramp.ort");
  return assets;
}

void WorkerStart(benchmark::State& state) {
  const TinyVocaAssets assets = benchAssets();
  double readyMicros = 0;
  for (auto _ : state) {
    auto spawning = VoiceWorker::spawn(assets, 2, std::string(TAVRO_ONNXRUNTIME));
    auto worker = platform::testing::waitUntilDone(spawning, std::chrono::seconds(120));
    readyMicros += static_cast<double>(worker->startUpTime().count());
    platform::testing::waitUntilDone(worker->close(), std::chrono::seconds(120));
  }
  state.counters["ready_us"] = benchmark::Counter(readyMicros, benchmark::Counter::kAvgIterations);
}
BENCHMARK(WorkerStart)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

ModelTokens tokens() {
  ModelTokens made;
  for (std::int64_t at = 0; at < kTokens; ++at) {
    made.ids.push_back(1 + at % 70);
    made.stress.push_back(at % 3);
  }
  return made;
}

void SessionRun(benchmark::State& state) {
  auto session = Ort::load(TAVRO_ONNXRUNTIME)->session(readBytes(models() / "ramp.ort"), 2);
  TinyVocaModel model(session, nullptr);
  const ModelTokens made = tokens();
  for (auto _ : state) benchmark::DoNotOptimize(model.utterance(made, TinyVocaVoice::m2));
}
BENCHMARK(SessionRun)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The runtime's own calls on a session of their own: everything but Run
// made once.
class BareSession {
 public:
  BareSession() {
    void* library = ::dlopen(TAVRO_ONNXRUNTIME, RTLD_NOW | RTLD_LOCAL);
    const auto* base = reinterpret_cast<const OrtApiBase* (*)()>(::dlsym(library, "OrtGetApiBase"))();
    const void* const* table = base->getApi(kOrtApiVersion);
    const auto bind = [table](auto& slot, std::size_t position) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(const_cast<void*>(table[position]));
    };
    bind(api_.createEnv, ort_entry::createEnv);
    bind(api_.fromArray, ort_entry::createSessionFromArray);
    bind(api_.run, ort_entry::run);
    bind(api_.createSessionOptions, ort_entry::createSessionOptions);
    bind(api_.setOptimization, ort_entry::setGraphOptimizationLevel);
    bind(api_.setIntraThreads, ort_entry::setIntraOpThreads);
    bind(api_.setInterThreads, ort_entry::setInterOpThreads);
    bind(api_.tensor, ort_entry::createTensorWithData);
    bind(api_.cpuInfo, ort_entry::createCpuMemoryInfo);
    bind(api_.releaseValue, ort_entry::releaseValue);
    bind(api_.typeAndShape, ort_entry::getTensorTypeAndShape);
    bind(api_.elementCount, ort_entry::getTensorShapeElementCount);
    bind(api_.releaseTypeAndShape, ort_entry::releaseTypeAndShape);
    bind(api_.mutableData, ort_entry::getTensorMutableData);

    void* env = nullptr;
    api_.createEnv(2, "bench", &env);
    void* options = nullptr;
    api_.createSessionOptions(&options);
    api_.setOptimization(options, 99);
    api_.setIntraThreads(options, 2);
    api_.setInterThreads(options, 1);
    const auto model = readBytes(models() / "ramp.ort");
    api_.fromArray(env, model.data(), model.size(), options, &session_);
    void* cpu = nullptr;
    api_.cpuInfo(1, 0, &cpu);
    const std::int64_t matrix[2] = {1, kTokens};
    const std::int64_t single[1] = {1};
    api_.tensor(cpu, made_.ids.data(), made_.ids.size() * 8, matrix, 2, kOrtInt64, &inputs_[0]);
    api_.tensor(cpu, made_.stress.data(), made_.stress.size() * 8, matrix, 2, kOrtInt64, &inputs_[1]);
    api_.tensor(cpu, &voice_, 8, single, 1, kOrtInt64, &inputs_[2]);
    api_.tensor(cpu, &speed_, 4, single, 1, kOrtFloat, &inputs_[3]);
    api_.tensor(cpu, &shift_, 4, single, 1, kOrtFloat, &inputs_[4]);
    api_.tensor(cpu, &range_, 4, single, 1, kOrtFloat, &inputs_[5]);
  }

  // One Run; copyAudio also copies the audio out, as synthesis does with
  // each piece. False when the run failed.
  bool run(bool copyAudio) {
    static const char* const inputNames[] = {"tokens", "stress", "voice", "speed", "pitch_shift", "pitch_range"};
    static const char* const outputNames[] = {"audio", "durations"};
    void* outputs[2] = {nullptr, nullptr};
    if (api_.run(session_, nullptr, inputNames, inputs_.data(), 6, outputNames, 2, outputs)) return false;
    if (copyAudio) {
      void* info = nullptr;
      std::size_t count = 0;
      void* data = nullptr;
      api_.typeAndShape(outputs[0], &info);
      api_.elementCount(info, &count);
      api_.releaseTypeAndShape(info);
      api_.mutableData(outputs[0], &data);
      std::vector<float> copy(static_cast<float*>(data), static_cast<float*>(data) + count);
      benchmark::DoNotOptimize(copy.data());
    }
    api_.releaseValue(outputs[0]);
    api_.releaseValue(outputs[1]);
    return true;
  }

 private:
  Ort::Api api_{};
  void* session_ = nullptr;
  ModelTokens made_ = tokens();
  std::int64_t voice_ = 1;
  float speed_ = 1.0f, shift_ = 0.0f, range_ = 1.0f;
  std::array<void*, 6> inputs_{};
};

void BareRun(benchmark::State& state) {
  BareSession bare;
  for (auto _ : state) {
    if (!bare.run(state.range(0) == 1)) {
      state.SkipWithError("the run failed");
      break;
    }
  }
}
BENCHMARK(BareRun)->ArgName("copy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The two in turn, so that a busy machine slows both alike: the median of
// each, in microseconds, and their ratio.
void RunBesideBareRun(benchmark::State& state) {
  auto session = Ort::load(TAVRO_ONNXRUNTIME)->session(readBytes(models() / "ramp.ort"), 2);
  TinyVocaModel model(session, nullptr);
  const ModelTokens made = tokens();
  BareSession bare;
  std::vector<double> binding;
  std::vector<double> plain;
  const auto micros = [](auto from, auto to) { return std::chrono::duration<double, std::micro>(to - from).count(); };
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(model.utterance(made, TinyVocaVoice::m2));
    const auto between = std::chrono::steady_clock::now();
    if (!bare.run(false)) {
      state.SkipWithError("the run failed");
      break;
    }
    binding.push_back(micros(start, between));
    plain.push_back(micros(between, std::chrono::steady_clock::now()));
  }
  const auto median = [](std::vector<double>& times) {
    if (times.empty()) return 0.0;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
  };
  const double throughBinding = median(binding);
  const double bareRun = median(plain);
  state.counters["session_us"] = throughBinding;
  state.counters["bare_us"] = bareRun;
  state.counters["ratio"] = bareRun > 0 ? throughBinding / bareRun : 0;
}
BENCHMARK(RunBesideBareRun)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace tavro::tinyvoca
