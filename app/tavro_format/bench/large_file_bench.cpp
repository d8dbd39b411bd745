// Opening a project that holds one file just under the size limit and one
// far past it (both sparse): checking for outside changes and taking a
// snapshot, with the process's peak resident memory. Hashing streams, so
// the peak stays near the program's own size; storing the file under the
// limit reads it whole once. Run each benchmark in a process of its own
// (--benchmark_filter) for a peak that is its own.
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/project_folder.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

using namespace tavro::format;
using tavro::platform::testing::waitUntilDone;

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

void makeSparse(const std::filesystem::path& path, std::uint64_t size) {
  std::filesystem::create_directories(path.parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) std::abort();
  ::close(fd);
}

double peakResidentMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct LargeProject {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "tavro-format-large-bench";
  std::unique_ptr<ProjectFolder> folder;

  LargeProject() {
    std::filesystem::remove_all(root);
    auto created = waitUntilDone(
        ProjectFolder::create(std::make_shared<LocalFsBackend>(root.string()), "Bench", ProjectType::novel));
    folder = std::move(created.folder);
    waitUntilDone(folder->acknowledgeExternalChanges());
    makeSparse(root / "research/under.md", 240 * MiB);
    makeSparse(root / "research/past.md", 1024 * MiB);
  }
  ~LargeProject() { std::filesystem::remove_all(root); }
};

void ExternalChangesWithLargeFiles(benchmark::State& state) {
  LargeProject project;
  const double before = peakResidentMiB();
  for (auto _ : state) benchmark::DoNotOptimize(waitUntilDone(project.folder->externalChanges()));
  state.counters["peak_rss_MiB"] = peakResidentMiB();
  state.counters["peak_rss_growth_MiB"] = peakResidentMiB() - before;
}
BENCHMARK(ExternalChangesWithLargeFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void SnapshotWithLargeFiles(benchmark::State& state) {
  LargeProject project;
  const double before = peakResidentMiB();
  for (auto _ : state)
    benchmark::DoNotOptimize(waitUntilDone(project.folder->snapshots().create(SnapshotReason::manual)));
  state.counters["peak_rss_MiB"] = peakResidentMiB();
  state.counters["peak_rss_growth_MiB"] = peakResidentMiB() - before;
}
BENCHMARK(SnapshotWithLargeFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
