// One keystroke in a long document (request, reactions, listeners and the
// view's update) and loading that document into the view. Needs a display:
// run under xvfb-run.
#include "tavro_editor_kit_view/document_view.hpp"

#include "../src/keyboard_edits.hpp"

#include <benchmark/benchmark.h>
#include <gtkmm/application.h>
#include <gtkmm/window.h>

namespace tavro::editor_kit::view {
namespace {

// 2,000 paragraphs of ten words: 20,000 words, some of them styled.
Document longDocument() {
  std::vector<Node> nodes;
  for (int i = 0; i < 2000; ++i) {
    AttributedText text(u"The quick brown fox jumps over the lazy dog again.");
    if (i % 3 == 0) text.addAttribution(styles::italics(), 4, 14);
    if (i % 5 == 0) text.addAttribution(styles::bold(), 20, 29);
    nodes.push_back(Node::paragraph(newNodeId(), std::move(text)));
  }
  return Document::ofNodes(std::move(nodes));
}

void drain() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

EditorOptions typingOptions() {
  EditorOptions options;
  options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
  return options;
}

void placeCaretMidway(Editor& editor) {
  const Node& middle = editor.document().nodeAt(1000);
  editor.execute(std::make_shared<ChangeSelectionRequest>(DocumentSelection::collapsed({middle.id, 10}),
                                                          SelectionReason::userInteraction));
}

// Types a letter, then takes it back on the next keystroke, so that the
// paragraph keeps its length however many iterations run.
void keystroke(Editor& editor, bool& typed) {
  if (typed) {
    edits::deleteBackward(editor);
  } else {
    edits::typeText(editor, u"x");
  }
  typed = !typed;
}

void BM_KeystrokeModelOnly(benchmark::State& state) {
  Editor editor(longDocument(), typingOptions());
  int notified = 0;
  editor.addDocumentListener([&](const auto&) { ++notified; });
  placeCaretMidway(editor);
  bool typed = false;
  for (auto _ : state) keystroke(editor, typed);
  benchmark::DoNotOptimize(notified);
}
BENCHMARK(BM_KeystrokeModelOnly);

void BM_KeystrokeWithView(benchmark::State& state) {
  Editor editor(longDocument(), typingOptions());
  DocumentView view(editor, standardStyle);
  Gtk::Window window;
  window.set_default_size(800, 600);
  window.add(view);
  window.show_all();
  drain();
  placeCaretMidway(editor);
  drain();
  bool typed = false;
  for (auto _ : state) {
    keystroke(editor, typed);
    drain();  // layout and drawing of the change
  }
}
BENCHMARK(BM_KeystrokeWithView)->Unit(benchmark::kMicrosecond);

void BM_EnterWithView(benchmark::State& state) {
  Editor editor(longDocument(), typingOptions());
  DocumentView view(editor, standardStyle);
  Gtk::Window window;
  window.set_default_size(800, 600);
  window.add(view);
  window.show_all();
  drain();
  placeCaretMidway(editor);
  for (auto _ : state) {
    edits::splitAtCaret(editor);
    drain();
  }
}
BENCHMARK(BM_EnterWithView)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_LoadIntoView(benchmark::State& state) {
  const Document document = longDocument();
  for (auto _ : state) {
    Editor editor(document, typingOptions());
    DocumentView view(editor, standardStyle);
    Gtk::Window window;
    window.set_default_size(800, 600);
    window.add(view);
    window.show_all();
    drain();
  }
}
BENCHMARK(BM_LoadIntoView)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tavro::editor_kit::view

int main(int argc, char** argv) {
  auto app = Gtk::Application::create("org.tavro.editorkit.bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
