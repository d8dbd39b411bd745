// A model download from a server on this computer, through the repository
// and the application's HTTP client, against curl fetching the same files
// into the same folder. Run by hand: build/release/bench/tavro_dictation_bench
#include <fake_server.hpp>
#include <tavro_dictation/voice_models_repository.hpp>
#include <tavro_dictation_testing/memory_preferences.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace tavro::dictation {
namespace {

namespace fs = std::filesystem;

// 41,943,040 bytes. The shift is done in int, so a size of 2 GiB or more needs a 64-bit operand.
constexpr std::int64_t kFileBytes = 40 << 20;

// Three files, as large as a model's middle-sized ones.
MoonshineModel benchModel() {
  return {"small",
          "small-streaming-en",
          moonshine::MoonshineArch::smallStreaming,
          {{"decoder_kv.ort", kFileBytes}, {"encoder.ort", kFileBytes}, {"tokenizer.bin", kFileBytes}},
          "Moonshine Small"};
}

// One body answers for every file name under the route, so its length has to equal the size that
// benchModel lists for each file.
struct Served {
  ai::testing::FakeServer server;
  std::string body = std::string(static_cast<std::size_t>(kFileBytes), 'm');
  Served() {
    server.get(R"(/model/small-streaming-en/quantized_26_08_21/(.+))",
               [this](const httplib::Request&, httplib::Response& response) {
                 response.set_content(body, "application/octet-stream");
               });
  }
};

// Built on the first call and shared by both benchmarks. Each calls it before its timed loop, so
// filling the body and starting the server are not measured.
Served& served() {
  static Served instance;
  return instance;
}

void BM_RepositoryDownload(benchmark::State& state) {
  platform::testing::TempFolder temp;
  testing::MemoryPreferences preferences;
  platform::HttpClient http;
  HttpModelDownloader downloader(http);
  const MoonshineModel model = benchModel();
  VoiceModelsRepository repository(temp.path().string() + "/models", preferences, downloader, served().server.url(),
                                   {model});
  for (auto _ : state) {
    // Clears the installed folder and any partial download, so each iteration starts with no file
    // to resume from. The deletion counts towards the measured time.
    repository.remove(model);
    platform::testing::waitUntilDone(repository.download(model, {}, [](std::int64_t, std::int64_t) {}),
                                     std::chrono::minutes(5));
  }
  state.SetBytesProcessed(state.iterations() * model.downloadBytes());
}
// Wall-clock time, because CPU time of the benchmark's own thread would leave out time spent
// waiting for the transfer.
BENCHMARK(BM_RepositoryDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlDownload(benchmark::State& state) {
  platform::testing::TempFolder temp;
  const MoonshineModel model = benchModel();
  std::string command = "curl -s";
  // One command carries all three output and address pairs, so a single curl process fetches the
  // whole model.
  for (const auto& file : model.files) {
    command += " -o " + (temp.path() / file.name).string() + " " + served().server.url() +
               "/model/small-streaming-en/quantized_26_08_21/" + file.name;
  }
  for (auto _ : state) {
    // Starting the shell and curl is part of each measured iteration; the files of the previous
    // one are overwritten.
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(state.iterations() * model.downloadBytes());
}
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tavro::dictation
