// A paragraph holding one character of many marks ("a" and N combining
// acute accents, one grapheme cluster), or many such characters: opening it
// in a shown view, and a key typed after it. Pango shapes each cluster whole
// each time it lays the paragraph out, in time that grows with the square of
// its length; these give the longest cluster, and the most long clusters of
// a paragraph, that lay out within a frame's budget. Needs a display: run
// under xvfb-run.
#include "tavro_editor_kit_view/document_view.hpp"

#include "../src/keyboard_edits.hpp"
#include "../test/main_loop_steps.hpp"

#include <benchmark/benchmark.h>
#include <gtkmm/window.h>

#include <chrono>

namespace tavro::editor_kit::view {
namespace {

// "She said" and clusters of "a" and that many marks, then " and left."
Document paragraphOfClusters(std::size_t clusters, std::size_t marks) {
  std::u16string text = u"She said ";
  for (std::size_t i = 0; i < clusters; ++i) {
    text += u'a';
    text.append(marks, u'\u0301');
  }
  text += u" and left.";
  return Document::ofNodes({Node::paragraph(newNodeId(), AttributedText(u"Chapter")),
                            Node::paragraph(newNodeId(), AttributedText(std::move(text)))});
}

double millisecondsSince(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Lengths of the cluster in marks, each timed by hand in milliseconds.
void clusterLengths(benchmark::internal::Benchmark* run) {
  for (const int marks : {250, 500, 1000, 2000, 3000, 5000}) run->Arg(marks);
  run->Unit(benchmark::kMillisecond)->UseManualTime();
}

// Clusters and the marks of each: paragraphs of long clusters as costly as
// the bound lets them be (one of 999 marks, 3 of 576, 39 of 159, 100 of 99,
// 500 of 43), the longest paragraph of clusters too short to count (1,250
// of 30 marks), and the 39 of 999 marks that the bound refuses.
void clustersAtTheBound(benchmark::internal::Benchmark* run) {
  for (const auto& [clusters, marks] :
       std::vector<std::pair<int, int>>{{1, 999}, {3, 576}, {39, 159}, {100, 99}, {500, 43}, {1250, 30}, {39, 999}}) {
    run->Args({clusters, marks});
  }
  run->Unit(benchmark::kMillisecond)->UseManualTime();
}

// From the view made to the paragraph laid out and drawn in its window.
void openParagraph(benchmark::State& state, const Document& document) {
  for (auto _ : state) {
    Editor editor(document);
    Gtk::Window window;
    window.set_default_size(800, 600);
    const auto started = std::chrono::steady_clock::now();
    DocumentView view(editor, standardStyle);
    window.add(view);
    window.show_all();
    testing::drainEvents();
    testing::paintOnce(view);
    state.SetIterationTime(millisecondsSince(started) / 1000);
  }
}

void BM_OpenParagraphOfOneCluster(benchmark::State& state) {
  openParagraph(state, paragraphOfClusters(1, static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_OpenParagraphOfOneCluster)->Apply(clusterLengths)->Iterations(3);

void BM_OpenParagraphOfClusters(benchmark::State& state) {
  openParagraph(
      state, paragraphOfClusters(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1))));
}
BENCHMARK(BM_OpenParagraphOfClusters)->Apply(clustersAtTheBound)->Iterations(3);

// A letter typed at the paragraph's end, then taken back, each with its
// frame: the paragraph is laid out again for each.
void typeAfterParagraph(benchmark::State& state, const Document& document) {
  Editor editor(document);
  Gtk::Window window;
  window.set_default_size(800, 600);
  DocumentView view(editor, standardStyle);
  window.add(view);
  window.show_all();
  testing::drainEvents();
  const Node& paragraph = editor.document().nodeAt(1);
  editor.execute(std::make_shared<ChangeSelectionRequest>(
      DocumentSelection::collapsed({paragraph.id, static_cast<int>(paragraph.text.length())}),
      SelectionReason::userInteraction));
  testing::drainEvents();
  bool typed = false;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    if (typed) {
      edits::deleteBackward(editor);
    } else {
      edits::typeText(editor, u"x");
    }
    typed = !typed;
    testing::drainEvents();
    testing::paintOnce(view);
    state.SetIterationTime(millisecondsSince(started) / 1000);
  }
}

void BM_KeyAfterOneCluster(benchmark::State& state) {
  typeAfterParagraph(state, paragraphOfClusters(1, static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_KeyAfterOneCluster)->Apply(clusterLengths)->Iterations(6);

void BM_KeyAfterClusters(benchmark::State& state) {
  typeAfterParagraph(
      state, paragraphOfClusters(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1))));
}
BENCHMARK(BM_KeyAfterClusters)->Apply(clustersAtTheBound)->Iterations(6);

}  // namespace
}  // namespace tavro::editor_kit::view
