// A spoken edit of a 100,000-character chapter, as dictation carries it out:
// the editor's document flattened, the edit worked out on the flat text and
// written back in one step. Target: the three together within one 16 ms
// frame.
#include <tavro/editor/editor_ops.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_voice_grammar/flat_doc.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro;
namespace kit = editor_kit;

struct Chapter {
  platform::testing::FakeClock clock;
  editor::EditorOps ops;

  static std::vector<kit::Node> paragraphs() {
    std::vector<kit::Node> nodes;
    std::size_t length = 0;
    for (int i = 0; length < 100000; ++i) {
      std::u16string text =
          u"The mill stood by the river, and nobody remembered who built it or why it stood so "
          u"far from the road.";
      length += text.size() + 1;
      nodes.push_back(kit::Node::paragraph("p" + std::to_string(100000 + i), kit::AttributedText(std::move(text))));
    }
    return nodes;
  }
  Chapter() : ops(editor::EditorOps::createEditor(kit::Document::ofNodes(paragraphs()), clock), u"\u2042") {}
};

void flatten(benchmark::State& state) {
  Chapter chapter;
  for (auto _ : state) benchmark::DoNotOptimize(chapter.ops.flatten());
}
BENCHMARK(flatten)->Unit(benchmark::kMillisecond);

void applyCommandOnChapter(benchmark::State& state) {
  Chapter chapter;
  const auto view = chapter.ops.flatten();
  const voice::FlatDoc doc{view.text, view.caretOffset, {}, {}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(voice::applyCommand(doc, voice::Replace{u"old road", u"lane"}, std::nullopt, u"\u2042"));
  }
}
BENCHMARK(applyCommandOnChapter)->Unit(benchmark::kMillisecond);

// Replaces the last word and undoes it again outside the timing.
void applyFlat(benchmark::State& state) {
  Chapter chapter;
  const auto view = chapter.ops.flatten();
  const auto edited = voice::applyCommand(voice::FlatDoc{view.text, view.caretOffset, {}, {}},
                                          voice::Replace{u"road", u"lane"}, std::nullopt, u"\u2042");
  for (auto _ : state) {
    chapter.ops.applyFlat(view, edited.doc.text, edited.doc.caret);
    state.PauseTiming();
    chapter.ops.editor().undo();
    state.ResumeTiming();
  }
}
BENCHMARK(applyFlat)->Unit(benchmark::kMillisecond);

}  // namespace
