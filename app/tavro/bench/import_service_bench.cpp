// Imports of large and hostile files through the import service, from the
// file's bytes to a new project written and checked on disk, as Manage >
// Import a file > As a new project runs them. Peak memory is the process's
// maximum resident size after the runs ("peak_rss_mib"); run each benchmark
// on its own (--benchmark_filter) for its own peak.
// Run by hand: bench/tavro_app_bench --benchmark_filter=Import
#include "../test/generated_project.hpp"

#include "tavro/data/import_service.hpp"

#include <tavro_export/zip_writer.hpp>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

using namespace tavro;
using tavro::testing::awaitTask;

namespace {

void reportPeak(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::vector<std::uint8_t> repeated(std::string_view piece, std::size_t size) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(size);
  while (bytes.size() + piece.size() <= size) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

// The bytes are handed over, as the program hands over a picked file's.
void importEach(benchmark::State& state, const std::string& name, std::vector<std::uint8_t> bytes) {
  const double input = static_cast<double>(bytes.size()) / (1 << 20);
  for (auto _ : state) {
    tavro::testing::GeneratedLibrary library;
    data::ImportService service(*library.session, *library.projects);
    try {
      // Far past the tests' own limit: the slowest import is what is measured.
      platform::testing::waitUntilDone(
          service.importAsNewProject(name, std::move(bytes), data::ImportService::typeFor(name)),
          std::chrono::minutes(10));
    } catch (const std::exception& error) {
      state.SetLabel(error.what());  // a refusal is an answer too: its cost is what is measured
    }
  }
  state.counters["input_mib"] = input;
  reportPeak(state);
}

// 16 MB of one-letter paragraphs: far more paragraphs than an import makes
// of one document, refused once it has read that many.
void BM_ImportOfShortParagraphsAsMarkdown(benchmark::State& state) {
  importEach(state, "short.md", repeated("a\n\n", static_cast<std::size_t>(state.range(0))));
}
void BM_ImportOfShortParagraphsAsFountain(benchmark::State& state) {
  importEach(state, "short.fountain", repeated("a\n\n", static_cast<std::size_t>(state.range(0))));
}
void BM_ImportOfShortParagraphsAsPlainText(benchmark::State& state) {
  importEach(state, "short.txt", repeated("a\n\n", static_cast<std::size_t>(state.range(0))));
}
// 16 MB of prose paragraphs of about 600 bytes.
void BM_ImportOfProseAsMarkdown(benchmark::State& state) {
  std::string paragraph;
  while (paragraph.size() < 600) paragraph += "The rain kept falling on the old house by the river. ";
  importEach(state, "prose.md", repeated(paragraph + "\n\n", data::ImportService::kMaxTextBytes));
}

// A DOCX of a few KB whose 2,000 paragraphs each refer to one footnote of
// 30,000 characters.
void BM_ImportOfARepeatedFootnote(benchmark::State& state) {
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  std::string note;
  while (note.size() < 30'000) note += "word ";
  std::string body;
  for (int i = 0; i < 2000; ++i) body += "<w:p><w:r><w:t>Text</w:t><w:footnoteReference w:id=\"1\"/></w:r></w:p>";
  exporting::ZipWriter zip{std::chrono::system_clock::time_point{}};
  zip.add("word/document.xml", "<w:document " + w + "><w:body>" + body + "</w:body></w:document>");
  zip.add("word/_rels/document.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId1\" Type=\"http://x/footnotes\" Target=\"footnotes.xml\"/></Relationships>");
  zip.add("word/footnotes.xml", "<w:footnotes " + w + "><w:footnote w:id=\"1\"><w:p><w:r><w:t>" + note +
                                    "</w:t></w:r></w:p></w:footnote></w:footnotes>");
  const std::string docx = zip.finish();
  importEach(state, "notes.docx", std::vector<std::uint8_t>(docx.begin(), docx.end()));
}

// A Word file of about 150 KB whose text inflates to 60 MB: 60,001
// paragraphs of 1,000 characters, each within the bounds of a paragraph
// and of a document's paragraphs, past the text a file may make.
void BM_ImportOfAWordFileInflatingFar(benchmark::State& state) {
  const std::string paragraph = "<w:p><w:r><w:t>" + std::string(1000, 'a') + "</w:t></w:r></w:p>";
  std::string body;
  body.reserve(60'001 * paragraph.size());
  for (int i = 0; i <= 60'000; ++i) body += paragraph;
  exporting::ZipWriter zip{std::chrono::system_clock::time_point{}};
  zip.add("word/document.xml",
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
              "</w:body></w:document>");
  std::string().swap(body);
  const std::string docx = zip.finish();
  importEach(state, "big.docx", std::vector<std::uint8_t>(docx.begin(), docx.end()));
}

}  // namespace

BENCHMARK(BM_ImportOfShortParagraphsAsMarkdown)
    ->Arg(1 << 21)
    ->Arg(data::ImportService::kMaxTextBytes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ImportOfShortParagraphsAsFountain)
    ->Arg(1 << 21)
    ->Arg(data::ImportService::kMaxTextBytes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ImportOfShortParagraphsAsPlainText)
    ->Arg(1 << 21)
    ->Arg(data::ImportService::kMaxTextBytes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ImportOfProseAsMarkdown)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOfARepeatedFootnote)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOfAWordFileInflatingFar)->Unit(benchmark::kMillisecond)->Iterations(1);
