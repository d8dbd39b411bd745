// A paragraph holding one character of many marks ("a" and N combining
// acute accents, one grapheme cluster): opening it in a shown view, and a
// key typed after it. Pango shapes the cluster whole each time it lays the
// paragraph out, in time that grows with the square of its length; these
// give the longest cluster that lays out within a frame's budget. Needs a
// display: run under xvfb-run.
#include "tavro_editor_kit_view/document_view.hpp"

#include "../src/keyboard_edits.hpp"
#include "../test/main_loop_steps.hpp"

#include <benchmark/benchmark.h>
#include <gtkmm/window.h>

#include <chrono>

namespace tavro::editor_kit::view {
namespace {

Document paragraphOfOneCluster(std::size_t marks) {
  std::u16string text = u"She said a";
  text.append(marks, u'\u0301');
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

// From the view made to the paragraph laid out and drawn in its window.
void BM_OpenParagraphOfOneCluster(benchmark::State& state) {
  const Document document = paragraphOfOneCluster(static_cast<std::size_t>(state.range(0)));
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
BENCHMARK(BM_OpenParagraphOfOneCluster)
    ->Apply(clusterLengths)
    ->Iterations(3);

// A letter typed at the paragraph's end, then taken back, each with its
// frame: the paragraph is laid out again for each.
void BM_KeyAfterOneCluster(benchmark::State& state) {
  Editor editor(paragraphOfOneCluster(static_cast<std::size_t>(state.range(0))));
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
BENCHMARK(BM_KeyAfterOneCluster)
    ->Apply(clusterLengths)
    ->Iterations(6);

}  // namespace
}  // namespace tavro::editor_kit::view
