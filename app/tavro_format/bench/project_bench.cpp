// A generated project of 150,000 words in 400 scenes with 200 snapshots:
// the cost of a verified write of one scene, of checking for outside
// changes, and of taking a snapshot, beside sha256sum over the same files.
#include "tavro_format/ids.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/project_folder.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace tavro::format;
using tavro::platform::testing::waitUntilDone;

// 400 scenes of 375 words make the 150,000 words.
constexpr int sceneCount = 400;
constexpr int wordsPerScene = 375;
constexpr int snapshotCount = 200;

std::string scenePath(int i) { return "text/scene" + std::to_string(i) + ".md"; }

// Paragraph ids are drawn anew on each call, with the set holding those this scene already uses.
// The text depends on the revision alone.
DocumentText scene(int revision) {
  std::vector<Paragraph> paragraphs;
  std::set<std::string> ids;
  for (int p = 0; p < 15; ++p) {
    std::u16string text;
    // 23 words, the revision mark and the italic "end": 25 words a paragraph.
    for (int w = 0; w < wordsPerScene / 15 - 2; ++w) text += (w % 7 == 0 ? u"Harbour " : u"light ");
    // The letter cycles, so revision 0 ends in "ra.", 1 in "rb." and 26 in "ra." again.
    // Neighbouring revisions differ, which gives a rewrite new content. The revision must not be
    // negative, or the letter falls before "a".
    text += u"r" + std::u16string(1, static_cast<char16_t>(u'a' + revision % 26)) + u".";
    std::string id = newParagraphId(ids);
    ids.insert(id);
    paragraphs.emplace_back(id, std::vector<Run>{Run{text}, Run{u" end", true, false}});
  }
  return DocumentText(std::move(paragraphs));
}

// Builds the project on disk and removes it at the end. The path is fixed, so the constructor
// first clears whatever an earlier run left there.
struct Project {
  std::string root;
  std::unique_ptr<ProjectFolder> folder;

  Project() {
    root = (std::filesystem::temp_directory_path() / "tavro-format-bench").string();
    std::filesystem::remove_all(root);
    auto created =
        waitUntilDone(ProjectFolder::create(std::make_shared<LocalFsBackend>(root), "Bench", ProjectType::novel));
    folder = std::move(created.folder);
    for (int i = 0; i < sceneCount; ++i) waitUntilDone(folder->writeText(scenePath(i), scene(0)));
    // A scene is rewritten before each snapshot, so there is a change to record. With 200
    // snapshots and 400 scenes, the first 200 scenes are rewritten once and the others stay at
    // revision 0.
    for (int s = 0; s < snapshotCount; ++s) {
      waitUntilDone(folder->writeText(scenePath(s % sceneCount), scene(s + 1)));
      waitUntilDone(folder->snapshots().create(SnapshotReason::session, "Scene"));
    }
  }
  ~Project() { std::filesystem::remove_all(root); }
};

// Built on first use, outside the timed loops, and then shared: writes and snapshots made by one
// benchmark are still there for the next.
Project& project() {
  static Project shared;
  return shared;
}

void VerifiedWriteOfOneScene(benchmark::State& state) {
  Project& p = project();
  int revision = 0;
  // Building the scene's text and ids is part of the measured time.
  for (auto _ : state) waitUntilDone(p.folder->writeText(scenePath(7), scene(++revision)));
}
BENCHMARK(VerifiedWriteOfOneScene)->Unit(benchmark::kMillisecond);

void ExternalChanges(benchmark::State& state) {
  Project& p = project();
  for (auto _ : state) benchmark::DoNotOptimize(waitUntilDone(p.folder->externalChanges()));
}
BENCHMARK(ExternalChanges)->Unit(benchmark::kMillisecond);

void CreateSnapshot(benchmark::State& state) {
  Project& p = project();
  for (auto _ : state) benchmark::DoNotOptimize(waitUntilDone(p.folder->snapshots().create(SnapshotReason::manual)));
}
// Each iteration adds a snapshot to the shared project, so the fixed count limits how far it
// grows.
BENCHMARK(CreateSnapshot)->Unit(benchmark::kMillisecond)->Iterations(20);

// The yardstick: sha256sum over every tracked file of the same project.
void Sha256sumOfTrackedFiles(benchmark::State& state) {
  Project& p = project();
  // The .tavro folder is pruned, and null separators keep file names with spaces whole. The time
  // includes starting the shell and its tools.
  std::string command =
      "cd '" + p.root + "' && find . -path ./.tavro -prune -o -type f -print0 | xargs -0 sha256sum > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sha256sum failed");
  }
}
BENCHMARK(Sha256sumOfTrackedFiles)->Unit(benchmark::kMillisecond);

}  // namespace
