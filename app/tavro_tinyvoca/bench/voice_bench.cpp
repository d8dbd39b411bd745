// The voice's worker start and one model run, by hand, on two cores:
//   taskset -c 2-3 build/release/bench/tavro_tinyvoca_voice_bench
// The worker starts with the front-end assets of TINYVOCA_ASSETS (a folder
// laid out as "packages/tavro_tinyvoca/assets" is), else the test fixtures,
// and the stand-in model that test/oracle/make_voice_models.py writes; its
// "ready" time is reported as ready_us. The run at 500 tokens is measured
// through OrtSession.run and as the bare Run call of the runtime's function
// table on the same tensors, made once (copy:1 also copies the audio out,
// as synthesis does with each piece it keeps).
#include "ort_api.hpp"
#include "tavro_tinyvoca/engine/voice_worker.hpp"
#include "tavro_tinyvoca/tiny_voca/model.hpp"

#include <benchmark/benchmark.h>

#include <tavro_platform/testing/loop.hpp>

#include <dlfcn.h>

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
    worker->close();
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

// The runtime's own calls, everything but Run made once.
void BareRun(benchmark::State& state) {
  void* library = ::dlopen(TAVRO_ONNXRUNTIME, RTLD_NOW | RTLD_LOCAL);
  const auto* base = reinterpret_cast<const OrtApiBase* (*)()>(::dlsym(library, "OrtGetApiBase"))();
  const void* const* table = base->getApi(kOrtApiVersion);
  const auto entry = [table](std::size_t position) { return const_cast<void*>(table[position]); };
  Ort::Api api{};
  api.createEnv = reinterpret_cast<decltype(api.createEnv)>(entry(ort_entry::createEnv));
  api.fromArray = reinterpret_cast<decltype(api.fromArray)>(entry(ort_entry::createSessionFromArray));
  api.run = reinterpret_cast<decltype(api.run)>(entry(ort_entry::run));
  api.createSessionOptions = reinterpret_cast<decltype(api.createSessionOptions)>(entry(ort_entry::createSessionOptions));
  api.setOptimization = reinterpret_cast<decltype(api.setOptimization)>(entry(ort_entry::setGraphOptimizationLevel));
  api.setIntraThreads = reinterpret_cast<decltype(api.setIntraThreads)>(entry(ort_entry::setIntraOpThreads));
  api.setInterThreads = reinterpret_cast<decltype(api.setInterThreads)>(entry(ort_entry::setInterOpThreads));
  api.tensor = reinterpret_cast<decltype(api.tensor)>(entry(ort_entry::createTensorWithData));
  api.cpuInfo = reinterpret_cast<decltype(api.cpuInfo)>(entry(ort_entry::createCpuMemoryInfo));
  api.releaseValue = reinterpret_cast<decltype(api.releaseValue)>(entry(ort_entry::releaseValue));
  api.typeAndShape = reinterpret_cast<decltype(api.typeAndShape)>(entry(ort_entry::getTensorTypeAndShape));
  api.elementCount = reinterpret_cast<decltype(api.elementCount)>(entry(ort_entry::getTensorShapeElementCount));
  api.releaseTypeAndShape = reinterpret_cast<decltype(api.releaseTypeAndShape)>(entry(ort_entry::releaseTypeAndShape));
  api.mutableData = reinterpret_cast<decltype(api.mutableData)>(entry(ort_entry::getTensorMutableData));
  // With 1, the audio is also copied out, as synthesis does with each piece.
  const bool copyAudio = state.range(0) == 1;

  void* env = nullptr;
  api.createEnv(2, "bench", &env);
  void* options = nullptr;
  api.createSessionOptions(&options);
  api.setOptimization(options, 99);
  api.setIntraThreads(options, 2);
  api.setInterThreads(options, 1);
  const auto model = readBytes(models() / "ramp.ort");
  void* session = nullptr;
  api.fromArray(env, model.data(), model.size(), options, &session);
  void* cpu = nullptr;
  api.cpuInfo(1, 0, &cpu);

  const ModelTokens made = tokens();
  std::vector<std::int64_t> ids = made.ids, stress = made.stress, voice{1};
  std::vector<float> speed{1.0f}, shift{0.0f}, range{1.0f};
  const std::int64_t matrix[2] = {1, kTokens};
  const std::int64_t single[1] = {1};
  std::vector<void*> inputs(6);
  api.tensor(cpu, ids.data(), ids.size() * 8, matrix, 2, kOrtInt64, &inputs[0]);
  api.tensor(cpu, stress.data(), stress.size() * 8, matrix, 2, kOrtInt64, &inputs[1]);
  api.tensor(cpu, voice.data(), 8, single, 1, kOrtInt64, &inputs[2]);
  api.tensor(cpu, speed.data(), 4, single, 1, kOrtFloat, &inputs[3]);
  api.tensor(cpu, shift.data(), 4, single, 1, kOrtFloat, &inputs[4]);
  api.tensor(cpu, range.data(), 4, single, 1, kOrtFloat, &inputs[5]);
  const char* inputNames[] = {"tokens", "stress", "voice", "speed", "pitch_shift", "pitch_range"};
  const char* outputNames[] = {"audio", "durations"};
  for (auto _ : state) {
    void* outputs[2] = {nullptr, nullptr};
    if (api.run(session, nullptr, inputNames, inputs.data(), 6, outputNames, 2, outputs)) {
      state.SkipWithError("the run failed");
      break;
    }
    if (copyAudio) {
      void* info = nullptr;
      std::size_t count = 0;
      void* data = nullptr;
      api.typeAndShape(outputs[0], &info);
      api.elementCount(info, &count);
      api.releaseTypeAndShape(info);
      api.mutableData(outputs[0], &data);
      std::vector<float> copy(static_cast<float*>(data), static_cast<float*>(data) + count);
      benchmark::DoNotOptimize(copy.data());
    }
    api.releaseValue(outputs[0]);
    api.releaseValue(outputs[1]);
  }
}
BENCHMARK(BareRun)->ArgName("copy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace tavro::tinyvoca
