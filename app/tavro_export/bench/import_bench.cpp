// Imports of hostile text: each should take time linear in its size (the
// fitted complexity comes out as O(N)) and heap within a small multiple of it.
#include <benchmark/benchmark.h>

#include <string>

#include "tavro_export/docx.hpp"
#include "tavro_export/markdown.hpp"
#include "tavro_export/plain_text.hpp"
#include "tavro_export/zip_writer.hpp"
#include "tavro_testing/heap_counter.hpp"

namespace tavro::exporting {
namespace {

std::u16string repeated(std::u16string_view piece, std::size_t length) {
  std::u16string text;
  text.reserve(length + piece.size());
  while (text.size() < length) text += piece;
  return text;
}

// Imports the input at every iteration; gives the most heap one import took.
template <typename Input, typename Import>
std::size_t peakOfImports(benchmark::State& state, const Input& input, Import import) {
  std::size_t peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, testing::peakHeapOf([&] {
                      try {
                        benchmark::DoNotOptimize(import(input, u"Hostile"));
                      } catch (const std::exception&) {
                        // A refusal is an answer too: its cost is what is measured.
                      }
                    }));
  }
  return peak;
}

template <typename Import>
void importAndCount(benchmark::State& state, const std::u16string& text, Import import) {
  const std::size_t peak = peakOfImports(state, text, import);
  state.SetComplexityN(static_cast<std::int64_t>(text.size()));
  // The input's own UTF-16 code units count as two bytes each.
  state.counters["peakHeapPerInputByte"] = static_cast<double>(peak) / static_cast<double>(2 * text.size());
}

void markdown(benchmark::State& state, std::u16string_view piece) {
  importAndCount(state, repeated(piece, static_cast<std::size_t>(state.range(0))), importMarkdown);
}

void BM_MarkdownImportOfBrackets(benchmark::State& state) { markdown(state, u"["); }
void BM_MarkdownImportOfLinkOpenings(benchmark::State& state) { markdown(state, u"[a]("); }
void BM_MarkdownImportOfAsteriskLine(benchmark::State& state) { markdown(state, u"*"); }
void BM_MarkdownImportOfAlternatingEmphasis(benchmark::State& state) { markdown(state, u"*a"); }
void BM_MarkdownImportOfHeadings(benchmark::State& state) { markdown(state, u"# h\n"); }
void BM_MarkdownImportOfUnclosedCode(benchmark::State& state) { markdown(state, u"``x`"); }
void BM_MarkdownImportOfUnclosedComments(benchmark::State& state) { markdown(state, u"<!-- x "); }
void BM_MarkdownImportOfSpacedHeading(benchmark::State& state) {
  importAndCount(state, u"# " + repeated(u" ", static_cast<std::size_t>(state.range(0))) + u"x", importMarkdown);
}

void BM_PlainTextImportOfSpaces(benchmark::State& state) {
  importAndCount(state, u"a" + repeated(u" ", static_cast<std::size_t>(state.range(0))) + u"b", importPlainText);
}
void BM_PlainTextImportOfChapters(benchmark::State& state) {
  importAndCount(state, repeated(u"Chapter 1\n\nText.\n\n", static_cast<std::size_t>(state.range(0))), importPlainText);
}

// A small DOCX whose main part inflates to range(0) bytes of empty paragraphs.
void BM_DocxImportOfEmptyParagraphs(benchmark::State& state) {
  std::string body;
  while (body.size() < static_cast<std::size_t>(state.range(0))) body += "<w:p/>";
  ZipWriter zip{std::chrono::system_clock::time_point{}};
  zip.add("word/document.xml",
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
              "</w:body></w:document>");
  const std::string docx = zip.finish();
  const std::size_t peak = peakOfImports(state, docx, importDocx);
  state.counters["docxBytes"] = static_cast<double>(docx.size());
  // The parsed tree is pugixml's, taken with malloc and not counted here.
  state.counters["peakHeapPerDocxByte"] = static_cast<double>(peak) / static_cast<double>(docx.size());
}
BENCHMARK(BM_DocxImportOfEmptyParagraphs)->Arg(120 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

// A small DOCX whose relationships name its one notes part, a megabyte of
// 14,000 footnotes, range(0) times: the part is read once however often it
// is named, so every count takes about as long as one.
void BM_DocxImportOfANotesPartNamedOften(benchmark::State& state) {
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    rels += "<Relationship Id=\"r" + std::to_string(i) + "\" Type=\"http://x/footnotes\" Target=\"footnotes.xml\"/>";
  }
  rels += "</Relationships>";
  std::string notes = "<w:footnotes " + w + ">";
  for (int id = 0; id < 14'000; ++id) {
    notes += "<w:footnote w:id=\"" + std::to_string(id) + "\"><w:p><w:r><w:t>n</w:t></w:r></w:p></w:footnote>";
  }
  notes += "</w:footnotes>";
  ZipWriter zip{std::chrono::system_clock::time_point{}};
  zip.add("word/document.xml", "<w:document " + w +
                                   "><w:body><w:p><w:r><w:t>Text</w:t><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
                                   "</w:body></w:document>");
  zip.add("word/_rels/document.xml.rels", rels);
  zip.add("word/footnotes.xml", notes);
  const std::string docx = zip.finish();
  const std::size_t peak = peakOfImports(state, docx, importDocx);
  state.counters["docxBytes"] = static_cast<double>(docx.size());
  state.counters["peakHeapPerDocxByte"] = static_cast<double>(peak) / static_cast<double>(docx.size());
}
BENCHMARK(BM_DocxImportOfANotesPartNamedOften)->Arg(1)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace

#define TAVRO_LINEAR_IMPORT(name) BENCHMARK(name)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()
TAVRO_LINEAR_IMPORT(BM_MarkdownImportOfBrackets);
TAVRO_LINEAR_IMPORT(BM_MarkdownImportOfLinkOpenings);
TAVRO_LINEAR_IMPORT(BM_MarkdownImportOfAsteriskLine);
TAVRO_LINEAR_IMPORT(BM_MarkdownImportOfAlternatingEmphasis);
TAVRO_LINEAR_IMPORT(BM_MarkdownImportOfHeadings);
TAVRO_LINEAR_IMPORT(BM_MarkdownImportOfUnclosedCode);
TAVRO_LINEAR_IMPORT(BM_MarkdownImportOfUnclosedComments);
TAVRO_LINEAR_IMPORT(BM_MarkdownImportOfSpacedHeading);
TAVRO_LINEAR_IMPORT(BM_PlainTextImportOfSpaces);
TAVRO_LINEAR_IMPORT(BM_PlainTextImportOfChapters);

}  // namespace tavro::exporting
