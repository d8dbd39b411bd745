// Export of a generated 150,000-word, 400-scene novel to DOCX, EPUB and a
// zipped Scrivener package, beside pandoc turning the same novel's Markdown
// export into DOCX, EPUB and RTF.
#include "../test/generated_project.hpp"

#include "tavro/data/export_service.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

using namespace tavro;
using tavro::testing::awaitTask;

namespace {

struct Fixture {
  Fixture() {
    library.create("Bench", format::ProjectType::novel);
    tavro::testing::generateManuscript(*library.session,
                                       {.chapters = 40, .scenesPerChapter = 10, .wordsPerScene = 375});
    // Read only after the manuscript is generated, and listed in reading order: front matter,
    // draft, back matter.
    roots = {library.structure().frontMatter().id, library.structure().draft().id, library.structure().backMatter().id};
    markdown = out.path() / "bench.md";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before pandoc reads it.
    std::ofstream(markdown) << awaitTask(exports.exportFile(data::ExportFormat::markdown, true, roots));
  }

  tavro::testing::GeneratedLibrary library;
  // This initializer runs before the constructor's body, so library must be declared above it and
  // already hold a session before create is called. The font source can stay empty because no
  // format exported here is PDF.
  data::ExportService exports{*library.session, data::PdfFontSource{}};
  std::vector<std::string> roots;
  platform::testing::TempFolder out;
  std::filesystem::path markdown;
};

// Built on the first call, which the benchmarks make ahead of their timed loops, and then shared.
Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_Export(benchmark::State& state) {
  Fixture& f = fixture();
  const auto format = static_cast<data::ExportFormat>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = awaitTask(f.exports.exportFile(format, true, f.roots)).size();
  state.SetLabel(std::string(data::exportFormatLabel(format)));
  // Size of the last export in MiB: 3,145,728 bytes shows as 3.
  state.counters["output_mib"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_Export)
    ->Arg(static_cast<int>(data::ExportFormat::docx))
    ->Arg(static_cast<int>(data::ExportFormat::epub))
    ->Arg(static_cast<int>(data::ExportFormat::scrivener))
    ->Unit(benchmark::kMillisecond);

// Each pass starts a shell and pandoc, so process startup is part of the time. The child's work
// does not show in this process's processor time; read the wall clock.
void BM_Pandoc(benchmark::State& state) {
  Fixture& f = fixture();
  const char* formats[] = {"docx", "epub", "rtf"};
  const std::string to = formats[state.range(0)];
  // The single quotes keep a temporary path with spaces in one piece.
  const std::string command = "pandoc -f markdown -t " + to + " -s -o '" + (f.out.path() / ("pandoc." + to)).string() +
                              "' '" + f.markdown.string() + "' 2>/dev/null";
  for (auto _ : state) {
    // The status is also nonzero when pandoc is not installed.
    if (std::system(command.c_str()) != 0) state.SkipWithError("pandoc failed");
  }
  state.SetLabel("pandoc to " + to);
}
// Both ends are included, giving 0, 1 and 2, one for each entry of formats.
BENCHMARK(BM_Pandoc)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
