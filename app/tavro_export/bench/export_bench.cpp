// A 150,000-word novel of 400 scenes written in every format. With
// TAVRO_EXPORT_BENCH_OUT set to a folder, the Markdown and DOCX exports are
// saved there once, for comparing with pandoc and LibreOffice by hand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "tavro_export/docx.hpp"
#include "tavro_export/epub.hpp"
#include "tavro_export/markdown.hpp"
#include "tavro_export/pdf.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::exporting {
namespace {

const ExportManuscript& bigNovel() {
  static const ExportManuscript manuscript = [] {
    ExportManuscript m;
    m.title = u"The Long Road";
    m.author = u"Ann Lee";
    m.chaptersOnNewPage = true;
    const char16_t* words[] = {u"the",   u"river",  u"ran",   u"past",   u"old", u"stone",  u"walls", u"and",
                               u"quiet", u"fields", u"where", u"nobody", u"had", u"walked", u"for",   u"years"};
    int word = 0;
    for (int chapter = 0; chapter < 40; ++chapter) {
      for (int scene = 0; scene < 10; ++scene) {
        ExportDocument document{u"Scene", scene == 0, scene == 0 ? 0 : 1, {}};
        if (scene == 0)
          document.blocks.push_back(HeadingBlock{1, u"Chapter " + platform::toUtf16(std::to_string(chapter + 1))});
        for (int paragraph = 0; paragraph < 5; ++paragraph) {
          ParagraphBlock block;
          std::u16string text;
          for (int i = 0; i < 75; ++i) text += std::u16string(words[word++ % 16]) + u" ";
          block.runs = {{text.substr(0, 200)}, {u"emphasised words", true, false}, {text.substr(200)}};
          document.blocks.push_back(block);
        }
        m.documents.push_back(document);
      }
    }
    return m;
  }();
  return manuscript;
}

const auto kNow = std::chrono::system_clock::time_point{};

void saveOnce(const char* name, const std::string& bytes) {
  if (const char* folder = std::getenv("TAVRO_EXPORT_BENCH_OUT"))
    std::ofstream(std::string(folder) + "/" + name) << bytes;
}

void BM_Docx(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(exportDocx(bigNovel(), kNow));
  saveOnce("novel.docx", exportDocx(bigNovel(), kNow));
}
BENCHMARK(BM_Docx)->Unit(benchmark::kMillisecond);

void BM_Epub(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(exportEpub(bigNovel(), kNow));
}
BENCHMARK(BM_Epub)->Unit(benchmark::kMillisecond);

void BM_Markdown(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(exportMarkdown(bigNovel()));
  saveOnce("novel.md", platform::toUtf8(exportMarkdown(bigNovel())));
}
BENCHMARK(BM_Markdown)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state) {
  const StandardPdfFonts fonts = StandardPdfFonts::load(TAVRO_EXPORT_FONTS);
  for (auto _ : state) benchmark::DoNotOptimize(renderPdf(bigNovel(), std::nullopt, fonts, kNow));
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The longest paragraph an import makes, of one word far wider than the
// text column and a short one, beside as many letters in words of seven.
void BM_PdfLongestParagraph(benchmark::State& state) {
  const bool oneWord = state.range(0) == 0;
  std::u16string text = std::u16string(39'994, u'x') + u" moon ";
  if (!oneWord) {
    const std::size_t length = text.size();
    for (text.clear(); text.size() < length;) text += u"xxxxxxx ";
  }
  ExportManuscript m;
  m.title = u"The Long Road";
  m.documents.push_back({u"Scene", false, 0, {ParagraphBlock{{{text}}}}});
  const StandardPdfFonts fonts = StandardPdfFonts::load(TAVRO_EXPORT_FONTS);
  for (auto _ : state) benchmark::DoNotOptimize(renderPdf(m, std::nullopt, fonts, kNow));
  state.SetLabel(oneWord ? "one word of 39,994 letters" : "words of seven letters");
}
BENCHMARK(BM_PdfLongestParagraph)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavro::exporting
