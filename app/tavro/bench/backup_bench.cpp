// Backup and restore of a generated 150,000-word novel with 200 snapshots,
// against zip -r -q and unzip -q over the same folder. Peak memory is the
// process's maximum resident size after each run ("peak_rss_mib").
#include "../test/generated_project.hpp"

#include "tavro/data/backup_service.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

void BM_Restore(benchmark::State& state) {
  Fixture& f = fixture();
  awaitTask(f.backups.backupProject(f.project.id, f.archive.string()));
  for (auto _ : state) {
    // An empty library per run, made and removed outside the timing.
    state.PauseTiming();
    auto into = std::make_unique<platform::testing::TempFolder>();
    auto database = std::make_unique<data::AppDatabase>((into->path() / "tavro.sqlite").string());
    auto projects = std::make_unique<data::ProjectRepository>(*database, (into->path() / "projects").string(),
                                                              platform::systemClock());
    auto backups = std::make_unique<data::BackupService>(*projects);
    state.ResumeTiming();
    awaitTask(backups->restore(f.archive.string(), "bench.tavro.zip"));
    state.PauseTiming();
    backups.reset();
    projects.reset();
    awaitTask(database->close());
    database.reset();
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
    shell("unzip -q '" + f.archive.string() + "' -d '" + into->path().string() + "'");
    state.PauseTiming();
    into.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_BackupProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime();
