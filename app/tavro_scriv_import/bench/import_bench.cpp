// The import of a generated Scrivener package of 400 documents and 150,000
// words, beside LibreOffice's text conversion of the same 400 content.rtf
// files; and the longest the main loop waits between two of its turns while
// a 5,000-item package is imported ("longest_wait_ms").
#include "package_fixture.hpp"
#include "tavro_scriv_import/importer.hpp"

#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

using namespace tavro;
namespace fs = std::filesystem;

namespace {

constexpr const char* kWords[] = {"river", "the",  "light", "she",  "walked", "over",   "bridge", "and",
                                  "never", "said", "a",     "word", "about",  "winter", "boats",  "morning"};

// RTF as Scrivener writes it: a header, then paragraphs of generated words
// with some italic and bold.
std::string contentRtf(std::size_t words, std::mt19937& random) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n{\\fonttbl\\f0\\froman\\fcharset0 Palatino;}\n"
      "\\pard\\fi720\\sl360\\slmult1\\pardirnatural\n\\f0\\fs26 \\cf0 ";
  for (std::size_t i = 0; i < words; ++i) {
    const char* word = kWords[random() % std::size(kWords)];
    if (i % 97 == 5) {
      rtf += std::string("{\\i ") + word + "}";
    } else if (i % 131 == 7) {
      rtf += std::string("{\\b ") + word + "}";
    } else {
      rtf += word;
    }
    rtf += (i % 120 == 119) ? ".\\\n" : " ";
  }
  return rtf + "}";
}

// A package with the given number of text documents under the Draft, in
// folders of twenty or another number.
struct GeneratedPackage {
  GeneratedPackage(std::size_t documents, std::size_t totalWords, std::size_t perFolder = 20,
                   bool withTemplates = false, const std::function<void(const fs::path&)>& beside = {}) {
    const std::string templateOf = withTemplates ? "<DefaultChildTemplateUUID>TPL</DefaultChildTemplateUUID>" : "";
    std::mt19937 random(20261217);
    std::string draft;
    for (std::size_t folderIndex = 0; folderIndex * perFolder < documents; ++folderIndex) {
      std::string children;
      for (std::size_t i = folderIndex * perFolder; i < documents && i < (folderIndex + 1) * perFolder; ++i) {
        const std::string id = "T" + std::to_string(i);
        children += scriv::test::item("Text", id, "Scene " + std::to_string(i + 1), templateOf);
        const fs::path file = "Files/Data/" + id + "/content.rtf";
        package.write(file.string(), contentRtf(totalWords / documents, random));
        contentFiles.push_back(package.root() / file);
      }
      draft += scriv::test::item("Folder", "F" + std::to_string(folderIndex),
                                 "Chapter " + std::to_string(folderIndex + 1), "<Children>" + children + "</Children>");
    }
    package.write("Novel.scrivx",
                  scriv::test::binderXml(
                      scriv::test::item("DraftFolder", "D", "Draft", "<Children>" + draft + "</Children>") +
                      scriv::test::item("ResearchFolder", "R", "Research",
                                        "<Children>" + scriv::test::item("Text", "TPL", "Template") + "</Children>") +
                      scriv::test::item("TrashFolder", "X", "Trash")));
    if (beside) beside(package.root());
    opened = package.open();
    if (!opened.package) std::abort();
  }

  scriv::test::PackageFolder package;
  std::vector<fs::path> contentFiles;
  scriv::ScrivOpenResult opened;
};

scriv::ScrivImportResult importInto(const GeneratedPackage& generated, const fs::path& destination,
                                    std::function<void(std::int64_t, std::int64_t)> progress = {}) {
  fs::remove_all(destination);
  fs::create_directories(destination);
  scriv::ScrivImportRequest request{
      "Novel.scriv", generated.package.root().string(), "Novel", generated.opened.report, std::move(progress), {}};
  return platform::testing::waitUntilDone(
      scriv::ScrivImporter::importPackage(generated.opened.package,
                                          std::make_shared<scriv::FreshFolderBackend>(destination.string()),
                                          std::move(request)),
      std::chrono::minutes(10));
}

GeneratedPackage& novel() {
  static GeneratedPackage made(400, 150'000);
  return made;
}

void BM_ImportNovel(benchmark::State& state) {
  GeneratedPackage& generated = novel();
  const fs::path destination = generated.package.root().parent_path() / "Imported";
  for (auto _ : state) {
    const scriv::ScrivImportResult result = importInto(generated, destination);
    benchmark::DoNotOptimize(result.report.words);
    state.counters["words"] = static_cast<double>(result.report.words);
  }
}
BENCHMARK(BM_ImportNovel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LibreOfficeTextOfTheSameFiles(benchmark::State& state) {
  GeneratedPackage& generated = novel();
  // The files under distinct names in one folder, as one conversion run.
  const fs::path folder = generated.package.root().parent_path() / "office";
  fs::create_directories(folder);
  std::string command = "soffice -env:UserInstallation=file://" + (folder / "profile").string() +
                        " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir '" + (folder / "out").string() +
                        "'";
  for (std::size_t i = 0; i < generated.contentFiles.size(); ++i) {
    const fs::path named = folder / ("scene" + std::to_string(i) + ".rtf");
    fs::copy_file(generated.contentFiles[i], named, fs::copy_options::overwrite_existing);
    command += " '" + named.string() + "'";
  }
  command += " >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("soffice failed or is not installed");
  }
}
BENCHMARK(BM_LibreOfficeTextOfTheSameFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

// Packages of many short documents: the time per item should not grow with
// their number (the fitted complexity comes out as O(N)).
void BM_ImportManyItems(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const GeneratedPackage generated(n, n * 5, static_cast<std::size_t>(state.range(1)));
  const fs::path destination = generated.package.root().parent_path() / "Imported";
  for (auto _ : state) benchmark::DoNotOptimize(importInto(generated, destination).report.words);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Every item names the template of its new pages.
void BM_ImportManyItemsWithTemplates(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const GeneratedPackage generated(n, n * 5, 20, true);
  const fs::path destination = generated.package.root().parent_path() / "Imported";
  for (auto _ : state) benchmark::DoNotOptimize(importInto(generated, destination).report.words);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportManyItemsWithTemplates)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(1);

// In folders of twenty, and all in one folder.
BENCHMARK(BM_ImportManyItems)
    ->ArgsProduct({{2000, 8000, 32000}, {20, 1'000'000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

// A file of a head, a piece written count times and a tail, written a
// piece at a time so that the bench itself never holds it.
void writeRepeated(const fs::path& file, std::string_view head, std::size_t count,
                   const std::function<std::string(std::size_t)>& piece, std::string_view tail) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << head;
  for (std::size_t i = 0; i < count; ++i) out << piece(i);
  out << tail;
}

// A small package beside a lock of two million lines (58 MB, argument 1),
// settings files whose names are 30 million letters (2), or both (3): what
// opening and importing it hold for those files shows as its peak memory,
// each run alone under /usr/bin/time -v (--benchmark_filter=SideFiles/1).
void BM_ImportWithLargeSideFiles(benchmark::State& state) {
  const std::int64_t files = state.range(0);
  const GeneratedPackage generated(20, 2'000, 20, false, [files](const fs::path& root) {
    if (files & 1) {
      writeRepeated(
          root / "Files/user.lock", "", 2'000'000,
          [](std::size_t i) { return "e" + std::to_string(1'000'000 + i) + "=/Users/author/N.scriv\n"; }, "");
    }
    if (!(files & 2)) return;
    const auto letters = [](std::size_t) { return std::string(1'000, 'a'); };
    writeRepeated(root / "Settings/scriptformat.xml", "<ScriptFormat><Name>", 30'000, letters,
                  "</Name></ScriptFormat>");
    writeRepeated(root / "Settings/templateinfo.xml", "<Template><Title>", 30'000, letters,
                  "</Title><Category>Fiction</Category></Template>");
  });
  const fs::path destination = generated.package.root().parent_path() / "Imported";
  for (auto _ : state) benchmark::DoNotOptimize(importInto(generated, destination).report.words);
}
BENCHMARK(BM_ImportWithLargeSideFiles)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The main thread's processor time so far. On a loaded machine a wait is
// longer than the work the loop did in it; this tells the two apart.
double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The loop's longest wait: a probe that puts itself back on the loop each
// time it runs records the gaps between its turns while the import goes on,
// in time ("longest_wait_ms") and in the main thread's processor time
// ("longest_work_ms").
void BM_LongestLoopWaitOn5000Items(benchmark::State& state) {
  static GeneratedPackage generated(5000, 250'000);
  const fs::path destination = generated.package.root().parent_path() / "Imported";
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    auto longest = std::chrono::nanoseconds(0);
    double longestWork = 0;
    auto last = Clock::now();
    double lastCpu = threadCpuMs();
    bool importing = true;
    std::function<void()> probe = [&] {
      const auto now = Clock::now();
      const double cpu = threadCpuMs();
      longest = std::max(longest, std::chrono::duration_cast<std::chrono::nanoseconds>(now - last));
      longestWork = std::max(longestWork, cpu - lastCpu);
      last = now;
      lastCpu = cpu;
      if (importing) platform::postToLoop(probe);
    };
    platform::postToLoop(probe);
    importInto(generated, destination);
    importing = false;
    platform::testing::runUntilIdle();
    state.counters["longest_wait_ms"] = std::chrono::duration<double, std::milli>(longest).count();
    state.counters["longest_work_ms"] = longestWork;
  }
}
BENCHMARK(BM_LongestLoopWaitOn5000Items)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
