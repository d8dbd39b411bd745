// The cost the Light voice's worker adds to the engine library: the time to
// the first part and the time per part of a whole job, through the engine
// (worker thread, posting to the main loop) against a plain loop of tz_read
// on the same library, here the build over scripted models.
#include <tavro_zezuz/tavro_zezuz.h>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_voices/zezuz_voice_engine.hpp>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace tavro;
using Clock = std::chrono::steady_clock;

// Written into the backbone file of the scripted model, so both benchmarks ask for the same amount
// of work.
constexpr int steps = 120;

// Lays out a temporary folder with the library under the name that both sides load, the two model
// files and a configuration pointing at them.
struct Fixture {
  Fixture() {
    fs::create_directories(dir / "lib");
    fs::create_symlink(TAVRO_ZEZUZ_FAKE_LIBRARY, dir / "lib/libtavro_zezuz.so");
    std::ofstream(dir / "bb.json") << R"({"steps": )" << steps << "}";
    std::ofstream(dir / "dec.json") << "{}";
    config.libDir = (dir / "lib").string();
    config.backbonePath = (dir / "bb.json").string();
    config.decoderPath = (dir / "dec.json").string();
  }
  platform::testing::TempFolder folder;
  // Initialised from folder, so it has to stay declared after it.
  fs::path dir = folder.path();
  voices::ZezuzEngineConfig config;
};

// The library called directly, as the worker calls it.
struct Direct {
  explicit Direct(const Fixture& fixture) {
    // RTLD_NOW resolves the symbols at load time, which keeps lazy binding out of the measured
    // calls.
    handle = dlopen((fixture.dir / "lib/libtavro_zezuz.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    // Taking the type from the header keeps the pointer in step with the declaration, and decltype
    // does not evaluate the name, so the benchmark need not link against the library.
    init = reinterpret_cast<decltype(&tz_init)>(dlsym(handle, "tz_init"));
    start = reinterpret_cast<decltype(&tz_start)>(dlsym(handle, "tz_start"));
    read = reinterpret_cast<decltype(&tz_read)>(dlsym(handle, "tz_read"));
    jobFree = reinterpret_cast<decltype(&tz_job_free)>(dlsym(handle, "tz_job_free"));
    engineFree = reinterpret_cast<decltype(&tz_free)>(dlsym(handle, "tz_free"));
    TzInitParams params{};
    params.abi = TZ_ABI;
    params.backbone_path = fixture.config.backbonePath.c_str();
    params.decoder_path = fixture.config.decoderPath.c_str();
    params.backbone_threads = 2;
    params.decoder_threads = 2;
    engine = init(&params);
  }
  // The engine goes first, because the code that frees it lives in the library being closed.
  ~Direct() {
    engineFree(engine);
    dlclose(handle);
  }

  // Reads one job; the time to its first block and the number of blocks.
  std::pair<double, int> job() {
    TzTtsParams params{};
    params.abi = TZ_ABI;
    params.text = "A sentence long enough to speak in several parts.";
    params.speaker_embedding = embedding.data();
    params.seed = 1;
    params.first_chunk_frames = 1;
    params.max_chunk_frames = 15;
    // Started before the job is, so the time to the first block includes starting it.
    auto began = Clock::now();
    TzJob* running = start(engine, &params);
    double first = 0;
    int parts = 0;
    // A negative result ends the job. Zero means that no samples came with this call, so it is
    // neither counted nor taken as the first block.
    for (int32_t n; (n = read(running, buffer.data(), 24'000, 200)) >= 0;) {
      if (n == 0) continue;
      if (parts++ == 0) first = std::chrono::duration<double>(Clock::now() - began).count();
    }
    jobFree(running);
    return {first, parts};
  }

  void* handle;
  decltype(&tz_init) init;
  decltype(&tz_start) start;
  decltype(&tz_read) read;
  decltype(&tz_job_free) jobFree;
  decltype(&tz_free) engineFree;
  TzEngine* engine;
  // Members rather than locals of job(), so allocating them is not part of the timing.
  std::vector<float> embedding = std::vector<float>(8, 0.5F);
  std::vector<float> buffer = std::vector<float>(24'000);
};

// The same measurement through the engine, with the same sentence and embedding as Direct::job, so
// that the difference shows the cost of the worker.
std::pair<double, int> workerJob(voices::ZezuzVoiceEngine& engine) {
  voices::VoiceReference reference;
  reference.id = "bench";
  reference.embedding = std::vector<float>(8, 0.5F);
  auto began = Clock::now();
  double first = 0;
  int parts = 0;
  bool done = false;
  // The callbacks write to the locals above by reference and so depend on this frame while parts
  // are still arriving.
  auto listening =
      engine.speakParts("A sentence long enough to speak in several parts.", reference, 1, "English", std::nullopt)
          .listen(
              [&](const voices::VoiceAudio&) {
                if (parts++ == 0) first = std::chrono::duration<double>(Clock::now() - began).count();
              },
              nullptr, [&] { done = true; });
  platform::testing::waitUntil([&] { return done; }, std::chrono::minutes(1));
  return {first, parts};
}

// Turns totals in seconds into averages. With 2 runs, 0.5 s in total and 20 parts, it reports 25
// ms per part and 10 parts. The time per part is spread over whole jobs, including the wait for
// the first part.
void report(benchmark::State& state, double firstTotal, double wholeTotal, int partsTotal) {
  auto runs = static_cast<double>(state.iterations());
  state.counters["first_part_ms"] = firstTotal / runs * 1e3;
  state.counters["per_part_ms"] = wholeTotal / partsTotal * 1e3;
  state.counters["parts"] = partsTotal / runs;
}

void BM_ZezuzDirectRead(benchmark::State& state) {
  Fixture fixture;
  // Declared after the fixture and so destroyed before it: the library is closed while its folder
  // still exists. Loading it here also keeps that cost out of the loop.
  Direct direct(fixture);
  double first = 0, whole = 0;
  int parts = 0;
  for (auto _ : state) {
    auto began = Clock::now();
    auto [firstPart, count] = direct.job();
    whole += std::chrono::duration<double>(Clock::now() - began).count();
    first += firstPart;
    parts += count;
  }
  report(state, first, whole, parts);
}

void BM_ZezuzThroughWorker(benchmark::State& state) {
  Fixture fixture;
  voices::ZezuzVoiceEngine engine(fixture.config);
  // This unmeasured job matches the setup that Direct does in its constructor; without it, the
  // first iteration would carry the loading time.
  workerJob(engine);  // the native engine is made by the first request
  double first = 0, whole = 0;
  int parts = 0;
  for (auto _ : state) {
    auto began = Clock::now();
    auto [firstPart, count] = workerJob(engine);
    whole += std::chrono::duration<double>(Clock::now() - began).count();
    first += firstPart;
    parts += count;
  }
  report(state, first, whole, parts);
  // Closing is asynchronous, so it is waited for here, before the engine and the fixture's folder
  // are destroyed.
  platform::Task<void> closing = engine.close();
  platform::testing::waitUntilDone(closing);
}

// Repeats until about two seconds have been measured. The counters rest on the steady clock
// readings above, not on the CPU time that the library reports.
BENCHMARK(BM_ZezuzDirectRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZezuzThroughWorker)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
