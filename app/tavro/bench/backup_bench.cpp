// Backup and restore of a generated 150,000-word novel with 200 snapshots,
// against zip -r -q and unzip -q over the same folder. Peak memory is the
// process's maximum resident size after each run ("peak_rss_mib").
// BM_RestoreAgainstUnzip times a restore and an unzip of the same archive
// one after the other in each iteration, so that both meet the same load,
// and prints their ratio ("ratio"), and the ratio of the processor time
// each took ("cpu_ratio": every thread of this process against unzip's),
// which a busy machine disturbs less, with each one's processor time
// ("restore_cpu_ms", "unzip_cpu_ms"). BM_BackupAgainstZipR does the same for
// a backup and zip -r of the project's folder.
#include "../test/generated_project.hpp"

#include "tavro/data/backup_service.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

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

void unzipInto(const fs::path& archive, const fs::path& folder) {
  shell("unzip -q '" + archive.string() + "' -d '" + folder.string() + "'");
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

void BM_RestoreAgainstUnzip(benchmark::State& state) {
  Fixture& f = fixture();
  awaitTask(f.backups.backupProject(f.project.id, f.archive.string()));
  using Clock = std::chrono::steady_clock;
  Clock::duration restoring{};
  Clock::duration unzipping{};
  double restoringCpu = 0;
  double unzippingCpu = 0;
  for (auto _ : state) {
    auto library = std::make_unique<EmptyLibrary>();
    auto plain = std::make_unique<platform::testing::TempFolder>();
    const double cpuBefore = cpuMs(RUSAGE_SELF);
    const auto start = Clock::now();
    awaitTask(library->backups.restore(f.archive.string(), "bench.tavro.zip"));
    const auto restored = Clock::now();
    restoringCpu += cpuMs(RUSAGE_SELF) - cpuBefore;
    const double childrenBefore = cpuMs(RUSAGE_CHILDREN);
    unzipInto(f.archive, plain->path());
    unzipping += Clock::now() - restored;
    unzippingCpu += cpuMs(RUSAGE_CHILDREN) - childrenBefore;
    restoring += restored - start;
  }
  const auto ms = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["restore_ms"] = ms(restoring);
  state.counters["unzip_ms"] = ms(unzipping);
  state.counters["ratio"] = ms(restoring) / ms(unzipping);
  state.counters["cpu_ratio"] = restoringCpu / unzippingCpu;
  state.counters["restore_cpu_ms"] = restoringCpu / static_cast<double>(state.iterations());
  state.counters["unzip_cpu_ms"] = unzippingCpu / static_cast<double>(state.iterations());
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
BENCHMARK(BM_RestoreAgainstUnzip)->Unit(benchmark::kMillisecond)->UseRealTime();
