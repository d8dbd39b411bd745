// Backup and restore of a generated 150,000-word novel with 200 snapshots,
// against zip -r -q and unzip -q over the same folder. Peak memory is the
// process's maximum resident size after each run ("peak_rss_mib").
// BM_RestoreAgainstUnzip times a restore and an unzip of the same archive
// in each round, taking turns at going first, each after the file system's
// earlier writes have reached the disk (untimed), both warmed by one untimed
// run first. It prints the median of the rounds' ratios ("ratio", restore
// over unzip) with the lowest and highest ("ratio_min", "ratio_max"), the
// medians of the rounds where the restore went first and where unzip did
// ("ratio_restore_first", "ratio_unzip_first"), each side's median time
// ("restore_ms", "unzip_ms"), and the ratio of the processor time each took
// ("cpu_ratio": every thread of this process against unzip's), which a busy
// machine disturbs less, with each one's processor time ("restore_cpu_ms",
// "unzip_cpu_ms"). BM_BackupAgainstZipR times a backup and zip -r of the
// project's folder one after the other and prints their ratio.
#include "../test/generated_project.hpp"

#include "tavro/data/backup_service.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using namespace tavro;
namespace fs = std::filesystem;
using tavro::testing::awaitTask;

namespace {

struct Fixture {
  Fixture() {
    library.create("Bench", format::ProjectType::novel);
    const auto made = tavro::testing::generateManuscript(
        *library.session, {.chapters = 30, .scenesPerChapter = 5, .wordsPerScene = 1000});
    // Each snapshot follows a change of one scene, as writing sessions leave them.
    for (std::size_t i = 0; i < 200; ++i) {
      const format::BinderNode* scene = library.structure().find(made.sceneIds[i % made.sceneIds.size()]);
      awaitTask(library.folder().writeText(*scene->file, tavro::testing::generatedText(1000, 10'000 + i)));
      awaitTask(library.folder().snapshots().create(format::SnapshotReason::manual, "Bench " + std::to_string(i)));
    }
    project = library.session->current()->summary;
    archive = out.path() / "bench.tavro.zip";
  }

  tavro::testing::GeneratedLibrary library;
  data::BackupService backups{*library.projects};
  data::ProjectSummary project;
  platform::testing::TempFolder out;
  fs::path archive;
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

void reportPeak(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::abort();
}

void BM_BackupProject(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) awaitTask(f.backups.backupProject(f.project.id, f.archive.string()));
  state.counters["archive_mib"] = static_cast<double>(fs::file_size(f.archive)) / (1 << 20);
  reportPeak(state);
}

void BM_ZipR(benchmark::State& state) {
  Fixture& f = fixture();
  const fs::path target = f.out.path() / "zip-r.zip";
  for (auto _ : state) {
    fs::remove(target);
    shell("cd '" + f.project.path + "' && zip -r -q '" + target.string() + "' .");
  }
}

// An empty library, its database open as it is whenever its author can ask
// for a restore.
struct EmptyLibrary {
  EmptyLibrary() { awaitTask(projects.list()); }
  ~EmptyLibrary() { awaitTask(database.close()); }

  platform::testing::TempFolder folder;
  data::AppDatabase database{(folder.path() / "tavro.sqlite").string()};
  data::ProjectRepository projects{database, (folder.path() / "projects").string(), platform::systemClock()};
  data::BackupService backups{projects};
};

extern "C" char** environ;

// unzip started straight, with no shell before it, as its own time.
void unzipInto(const fs::path& archive, const fs::path& folder) {
  std::vector<std::string> words{"unzip", "-q", archive.string(), "-d", folder.string()};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, "unzip", nullptr, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

// The writes of the file system under folder reach the disk, so that the
// next timed run meets none left over from the one before.
void settle(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) std::abort();
  ::close(fd);
}

void BM_Restore(benchmark::State& state) {
  Fixture& f = fixture();
  awaitTask(f.backups.backupProject(f.project.id, f.archive.string()));
  for (auto _ : state) {
    // An empty library per run, made and removed outside the timing.
    state.PauseTiming();
    auto into = std::make_unique<EmptyLibrary>();
    state.ResumeTiming();
    awaitTask(into->backups.restore(f.archive.string(), "bench.tavro.zip"));
    state.PauseTiming();
    into.reset();
    state.ResumeTiming();
  }
  reportPeak(state);
}

void BM_Unzip(benchmark::State& state) {
  Fixture& f = fixture();
  awaitTask(f.backups.backupProject(f.project.id, f.archive.string()));
  for (auto _ : state) {
    state.PauseTiming();
    auto into = std::make_unique<platform::testing::TempFolder>();
    state.ResumeTiming();
    unzipInto(f.archive, into->path());
    state.PauseTiming();
    into.reset();
    state.ResumeTiming();
  }
}

double cpuMs(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Timed {
  double ms = 0;
  double cpuMs = 0;
};

void BM_RestoreAgainstUnzip(benchmark::State& state) {
  Fixture& f = fixture();
  awaitTask(f.backups.backupProject(f.project.id, f.archive.string()));
  using Clock = std::chrono::steady_clock;
  const auto restoreOnce = [&](EmptyLibrary& library) {
    settle(library.folder.path());
    const double cpuBefore = cpuMs(RUSAGE_SELF);
    const auto start = Clock::now();
    awaitTask(library.backups.restore(f.archive.string(), "bench.tavro.zip"));
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    return Timed{took.count(), cpuMs(RUSAGE_SELF) - cpuBefore};
  };
  const auto unzipOnce = [&](const platform::testing::TempFolder& plain) {
    settle(plain.path());
    const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
    const auto start = Clock::now();
    unzipInto(f.archive, plain.path());
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    return Timed{took.count(), cpuMs(RUSAGE_CHILDREN) - cpuBefore};
  };
  // The first run of each pays for what a process does once.
  {
    EmptyLibrary library;
    platform::testing::TempFolder plain;
    restoreOnce(library);
    unzipOnce(plain);
  }
  std::vector<double> restoreMs;
  std::vector<double> unzipMs;
  std::vector<double> ratios;
  std::vector<double> restoreFirst;
  std::vector<double> unzipFirst;
  double restoreCpu = 0;
  double unzipCpu = 0;
  for (auto _ : state) {
    auto library = std::make_unique<EmptyLibrary>();
    auto plain = std::make_unique<platform::testing::TempFolder>();
    const bool restoringFirst = ratios.size() % 2 == 0;
    Timed restored;
    Timed unzipped;
    if (restoringFirst) {
      restored = restoreOnce(*library);
      unzipped = unzipOnce(*plain);
    } else {
      unzipped = unzipOnce(*plain);
      restored = restoreOnce(*library);
    }
    restoreMs.push_back(restored.ms);
    unzipMs.push_back(unzipped.ms);
    ratios.push_back(restored.ms / unzipped.ms);
    (restoringFirst ? restoreFirst : unzipFirst).push_back(ratios.back());
    restoreCpu += restored.cpuMs;
    unzipCpu += unzipped.cpuMs;
    // The folders go outside the timing; the next round settles their removal.
    state.PauseTiming();
    library.reset();
    plain.reset();
    state.ResumeTiming();
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["ratio"] = median(ratios);
  state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
  state.counters["ratio_restore_first"] = median(restoreFirst);
  if (!unzipFirst.empty()) state.counters["ratio_unzip_first"] = median(unzipFirst);
  state.counters["restore_ms"] = median(restoreMs);
  state.counters["unzip_ms"] = median(unzipMs);
  state.counters["cpu_ratio"] = restoreCpu / unzipCpu;
  state.counters["restore_cpu_ms"] = restoreCpu / rounds;
  state.counters["unzip_cpu_ms"] = unzipCpu / rounds;
}

// The same for a backup and zip -r of the project's folder.
void BM_BackupAgainstZipR(benchmark::State& state) {
  Fixture& f = fixture();
  const fs::path target = f.out.path() / "zip-r.zip";
  using Clock = std::chrono::steady_clock;
  Clock::duration backingUp{};
  Clock::duration zipping{};
  double backingUpCpu = 0;
  double zippingCpu = 0;
  for (auto _ : state) {
    fs::remove(target);
    const double cpuBefore = cpuMs(RUSAGE_SELF);
    const auto start = Clock::now();
    awaitTask(f.backups.backupProject(f.project.id, f.archive.string()));
    const auto backedUp = Clock::now();
    backingUpCpu += cpuMs(RUSAGE_SELF) - cpuBefore;
    const double childrenBefore = cpuMs(RUSAGE_CHILDREN);
    shell("cd '" + f.project.path + "' && zip -r -q '" + target.string() + "' .");
    zipping += Clock::now() - backedUp;
    zippingCpu += cpuMs(RUSAGE_CHILDREN) - childrenBefore;
    backingUp += backedUp - start;
  }
  const auto ms = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["backup_ms"] = ms(backingUp);
  state.counters["zip_ms"] = ms(zipping);
  state.counters["ratio"] = ms(backingUp) / ms(zipping);
  state.counters["cpu_ratio"] = backingUpCpu / zippingCpu;
}

}  // namespace

BENCHMARK(BM_BackupProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackupAgainstZipR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime();
// An even number of rounds, as many with either side first.
BENCHMARK(BM_RestoreAgainstUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
