// Opening a package of many binder items, each with its folder of files:
// every item's files are looked up in the package's index, which must cost
// the same however many other files the package holds.
#include "tavro_platform/testing/loop.hpp"
#include "tavro_scriv/package.hpp"
#include "tavro_scriv/storage.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace tavro;
using scriv::Bytes;

// A package held in memory, so that the figures show the reader, not the disk.
class MemoryStorage : public scriv::ScrivStorage {
 public:
  explicit MemoryStorage(std::map<std::string, Bytes> files) : files_(std::move(files)) {}

  platform::Task<std::vector<std::string>> list() override {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : files_) paths.push_back(path);
    scriv::sortByCodeUnits(paths);
    co_return paths;
  }
  platform::Task<std::optional<scriv::ScrivFileStat>> stat(std::string path) override {
    const auto it = files_.find(path);
    if (it == files_.end()) co_return std::nullopt;
    co_return scriv::ScrivFileStat{static_cast<std::int64_t>(it->second.size()), {}};
  }
  platform::Task<std::optional<Bytes>> read(std::string path) override {
    const auto it = files_.find(path);
    if (it == files_.end()) co_return std::nullopt;
    co_return it->second;
  }

 private:
  std::map<std::string, Bytes> files_;
};

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string uuidOf(int i) {
  char uuid[40];
  std::snprintf(uuid, sizeof uuid, "%08X-0000-4000-8000-%012X", i, i);
  return uuid;
}

// A draft of n texts in chapters of twenty, each text with its content and synopsis.
std::map<std::string, Bytes> packageOf(int n) {
  std::map<std::string, Bytes> files;
  std::string binder;
  for (int chapter = 0; chapter * 20 < n; ++chapter) {
    const std::string chapterId = uuidOf(1000000 + chapter);
    binder += "<BinderItem UUID=\"" + chapterId + "\" Type=\"Folder\"><Title>Chapter</Title><Children>";
    for (int i = chapter * 20; i < n && i < chapter * 20 + 20; ++i) {
      const std::string id = uuidOf(i);
      binder +=
          "<BinderItem UUID=\"" + id + "\" Type=\"Text\"><Title>Scene " + std::to_string(i) + "</Title></BinderItem>";
      files["Files/Data/" + id + "/content.rtf"] = bytesOf("{\\rtf1\\ansi Scene text.}");
      files["Files/Data/" + id + "/synopsis.txt"] = bytesOf("What happens.");
    }
    binder += "</Children></BinderItem>\n";
  }
  files["Novel.scrivx"] = bytesOf(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrivenerProject Version=\"2.0\"><Binder>"
      "<BinderItem UUID=\"D\" Type=\"DraftFolder\"><Title>Draft</Title><Children>" +
      binder +
      "</Children></BinderItem><BinderItem UUID=\"R\" Type=\"ResearchFolder\"><Title>Research</Title></BinderItem>"
      "<BinderItem UUID=\"T\" Type=\"TrashFolder\"><Title>Trash</Title></BinderItem></Binder></ScrivenerProject>\n");
  files["Files/version.txt"] = bytesOf("23");
  return files;
}

void BM_OpenPackage(benchmark::State& state) {
  const auto files = packageOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto storage = std::make_shared<MemoryStorage>(files);
    const scriv::ScrivOpenResult opened =
        platform::testing::runUntilDone(scriv::ScrivPackage::open(storage, "Novel.scriv"));
    if (!opened.package) state.SkipWithError("the package did not open");
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_OpenPackage)->Arg(2000)->Arg(8000)->Arg(32000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same package as a folder on disk, read in the calling thread or on a
// worker (one trip to the worker and back per file).
void openFolder(benchmark::State& state, bool onWorker) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("tavro-open-bench-" + std::to_string(state.range(0))) / "Novel.scriv";
  if (!fs::exists(root / "Novel.scrivx")) {
    for (const auto& [path, bytes] : packageOf(static_cast<int>(state.range(0)))) {
      fs::create_directories((root / path).parent_path());
      std::ofstream(root / path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  const auto worker = onWorker ? std::make_shared<platform::Worker>("bench-reader") : nullptr;
  for (auto _ : state) {
    auto opening = scriv::ScrivPackage::open(std::make_shared<scriv::LocalScrivStorage>(root, worker), "Novel.scriv");
    if (!platform::testing::waitUntilDone(opening, std::chrono::minutes(10)).package) {
      state.SkipWithError("the package did not open");
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OpenFolderInThread(benchmark::State& state) { openFolder(state, false); }
void BM_OpenFolderOnWorker(benchmark::State& state) { openFolder(state, true); }

BENCHMARK(BM_OpenFolderInThread)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFolderOnWorker)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
