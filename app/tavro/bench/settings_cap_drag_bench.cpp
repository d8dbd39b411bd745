// A cap-slider drag: 60 changes a second for 5 seconds through the settings
// state holder, as the slider sends them. Reports how many times the
// preferences file was rewritten ("writes": each atomic replace gives the
// file a new inode) and checks that it ends with the last value.
#include "tavro/bloc/settings/settings_cubit.hpp"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

using namespace tavro;

namespace {

ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

void BM_CapSliderDrag(benchmark::State& state) {
  for (auto _ : state) {
    platform::testing::TempFolder folder;
    auto opening = services::PreferencesStore::open(folder.path().string());
    auto store = platform::testing::waitUntilDone(opening);
    services::SettingsRepository repository{*store, false};
    bloc::SettingsCubit cubit{repository};
    const std::string path = folder.path().string() + "/" + services::PreferencesStore::fileName;
    std::set<ino_t> versions;
    double last = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int change = 0; change < 300; ++change) {
      last = 0.05 + 0.05 * (change % 99);
      platform::detach(cubit.setAiCapUsd(last));
      platform::testing::runUntilIdle();
      versions.insert(inodeOf(path));
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * (change + 1)));
    }
    platform::testing::waitUntil(
        [&] {
          std::ifstream in(path);
          auto json = nlohmann::json::parse(in, nullptr, false);
          return json.is_object() && json.value("aiCapUsd", -1.0) == last;
        },
        std::chrono::seconds(10));
    versions.insert(inodeOf(path));
    std::ifstream in(path);
    const bool endsWithLast = nlohmann::json::parse(in).value("aiCapUsd", -1.0) == last;
    state.counters["writes"] = static_cast<double>(versions.size());
    state.counters["ends_with_last"] = endsWithLast ? 1 : 0;
  }
}
BENCHMARK(BM_CapSliderDrag)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
