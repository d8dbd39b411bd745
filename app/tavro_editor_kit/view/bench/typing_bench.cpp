// One keystroke in a long document (request, reactions, listeners, the
// view's update, then GTK's layout and paint of one frame), loading that
// document into the view, and opening and closing a novel-length one. Needs
// a display: run under xvfb-run.
//
// Frames come at the display's pace, so the real time of a benchmark with a
// frame per key is about 16.7 ms whatever the work; the CPU column (this
// process, all threads; not the X server) is the cost of a key.
#include "tavro_editor_kit_view/document_view.hpp"

#include "../src/keyboard_edits.hpp"
#include "../test/main_loop_steps.hpp"

#include <benchmark/benchmark.h>
#include <gtkmm/application.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "tavro_text/utf.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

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

using testing::drainEvents;

// What follows a key: everything the change queued, then one frame.
void showChange(Gtk::Widget& widget) {
  drainEvents();
  testing::paintOnce(widget);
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

// An editor shown in a window, laid out and drawn once.
struct ShownEditor {
  explicit ShownEditor(Document document) : editor(std::move(document), typingOptions()), view(editor, standardStyle) {
    window.set_default_size(800, 600);
    window.add(view);
    window.show_all();
    drainEvents();
  }

  Editor editor;
  DocumentView view;
  Gtk::Window window;
};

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
  ShownEditor shown(longDocument());
  Editor& editor = shown.editor;
  placeCaretMidway(editor);
  drainEvents();
  bool typed = false;
  for (auto _ : state) {
    keystroke(editor, typed);
    showChange(shown.view);
  }
}
BENCHMARK(BM_KeystrokeWithView)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// For comparison, a frame that draws the whole visible view again with
// nothing changed; a keystroke redraws only what its change touched.
void BM_RedrawWithView(benchmark::State& state) {
  ShownEditor shown(longDocument());
  Editor& editor = shown.editor;
  placeCaretMidway(editor);
  showChange(shown.view);
  for (auto _ : state) {
    shown.view.textView().queue_draw();
    showChange(shown.view);
  }
}
BENCHMARK(BM_RedrawWithView)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_EnterWithView(benchmark::State& state) {
  ShownEditor shown(longDocument());
  Editor& editor = shown.editor;
  placeCaretMidway(editor);
  for (auto _ : state) {
    edits::splitAtCaret(editor);
    showChange(shown.view);
  }
}
BENCHMARK(BM_EnterWithView)->Unit(benchmark::kMicrosecond)->Iterations(200)->MeasureProcessCPUTime();

void BM_LoadIntoView(benchmark::State& state) {
  const Document document = longDocument();
  for (auto _ : state) {
    ShownEditor shown(document);
  }
}
BENCHMARK(BM_LoadIntoView)->Unit(benchmark::kMillisecond)->Iterations(5);

// A novel of paragraphs of twenty words, some of them styled.
Document novel(int paragraphs) {
  std::vector<Node> nodes;
  nodes.reserve(static_cast<std::size_t>(paragraphs));
  for (int i = 0; i < paragraphs; ++i) {
    AttributedText text(
        u"The river ran quiet under the old stone bridge while the lantern swung above the harbour "
        u"and the salt wind came in.");
    if (i % 7 == 0) text.addAttribution(styles::italics(), 4, 14);
    nodes.push_back(Node::paragraph("p" + std::to_string(i), std::move(text)));
  }
  return Document::ofNodes(std::move(nodes));
}

// The longest the main loop is held by one dispatch until nothing is left
// to do, in milliseconds.
double longestStepUntilIdle() {
  double longest = 0;
  for (;;) {
    const auto started = std::chrono::steady_clock::now();
    if (!g_main_context_iteration(nullptr, FALSE)) break;
    longest = std::max(longest,
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  return longest;
}

// Closing a fully loaded long document: the view's own destruction, then
// the longest main-loop step until everything it left behind is done.
void BM_CloseLongDocument(benchmark::State& state) {
  Editor editor(novel(static_cast<int>(state.range(0))), typingOptions());
  for (auto _ : state) {
    state.PauseTiming();
    Gtk::Window window;
    window.set_default_size(800, 600);
    auto view = std::make_unique<DocumentView>(editor, standardStyle);
    window.add(*view);
    window.show_all();
    const auto lines = static_cast<int>(editor.document().size());
    auto buffer = view->textView().get_buffer();
    while (buffer->get_line_count() != lines) g_main_context_iteration(nullptr, TRUE);
    buffer.reset();
    drainEvents();
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    window.remove();
    view.reset();
    state.counters["destroy_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    state.counters["longest_step_ms"] = longestStepUntilIdle();
  }
}
BENCHMARK(BM_CloseLongDocument)->Arg(20'000)->Arg(400'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Frames until the view's scrolling has come to rest: a scroll to the caret
// is animated over several frames, each of which draws the whole view.
void settleScrolling(Gtk::Widget& drawn, const Glib::RefPtr<Gtk::Adjustment>& adjustment) {
  for (int still = 0, frames = 0; still < 5 && frames < 600; ++frames) {
    const double before = adjustment->get_value();
    drainEvents();
    testing::paintOnce(drawn);
    still = adjustment->get_value() == before ? still + 1 : 0;
  }
}

double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The peer: a plain text view shown the same text as one string, as a
// plain text editor shows a file. Opening it lays out every line, as the
// document view does; then each key types into or takes back from the
// middle line, with one frame after it. The main thread's CPU time of each.
struct PlainTextViewCost {
  double openMs = 0;
  double keyMs = 0;
};

// The document's paragraphs as lines of one string, as a plain text view holds them.
std::string plainText(const Document& document) {
  std::string all;
  for (std::size_t i = 0; i < document.size(); ++i) {
    if (i > 0) all += '\n';
    all += text::utf16ToUtf8(document.nodeAt(i).text.text());
  }
  return all;
}

// A plain GTK text view in a window of the benchmarks' size, shown and empty.
struct PlainTextView {
  PlainTextView() {
    window.set_default_size(800, 600);
    view.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    scrolled.add(view);
    window.add(scrolled);
    window.show_all();
    drainEvents();
  }

  Gtk::Window window;
  Gtk::ScrolledWindow scrolled;
  Gtk::TextView view;
};

// The benchmarks' keys: even ones type an "x", odd ones take it back.
void typeOrTakeBack(const Glib::RefPtr<Gtk::TextBuffer>& buffer, int key) {
  if (key % 2 == 0) {
    buffer->insert_at_cursor("x");
    return;
  }
  Gtk::TextIter end = buffer->get_insert()->get_iter();
  Gtk::TextIter start = end;
  start.backward_char();
  buffer->erase(start, end);
}

PlainTextViewCost plainTextView(const Document& document, int keys) {
  const std::string all = plainText(document);
  PlainTextView plain;
  Gtk::TextView& view = plain.view;
  PlainTextViewCost cost;
  const double opening = threadCpuMilliseconds();
  auto buffer = view.get_buffer();
  buffer->set_text(all);
  drainEvents();
  cost.openMs = threadCpuMilliseconds() - opening;
  const int middle = static_cast<int>(document.size() / 2);
  buffer->place_cursor(buffer->get_iter_at_line_offset(middle, 10));
  // Typed where it shows, as an author types.
  view.scroll_to(buffer->get_insert());
  settleScrolling(view, plain.scrolled.get_vadjustment());
  const double typing = threadCpuMilliseconds();
  for (int key = 0; key < keys; ++key) {
    typeOrTakeBack(buffer, key);
    drainEvents();
    testing::paintOnce(view);
  }
  if (keys > 0) cost.keyMs = (threadCpuMilliseconds() - typing) / keys;
  return cost;
}

// A key in the middle of a novel wholly loaded and laid out, with one frame
// after it: the main thread's CPU time a key costs, which should not grow
// with the document (7,500 paragraphs are 150,000 words, 50,000 a million).
// Both views have scrolled to the caret and come to rest first: frames of a
// scroll still under way would draw the whole view with each key.
void BM_KeystrokeInNovel(benchmark::State& state) {
  Editor editor(novel(static_cast<int>(state.range(0))), typingOptions());
  Gtk::Window window;
  window.set_default_size(800, 600);
  DocumentView view(editor, standardStyle);
  window.add(view);
  window.show_all();
  const auto lines = static_cast<int>(editor.document().size());
  while (view.textView().get_buffer()->get_line_count() != lines) g_main_context_iteration(nullptr, TRUE);
  drainEvents();
  const Node& middle = editor.document().nodeAt(editor.document().size() / 2);
  editor.execute(std::make_shared<ChangeSelectionRequest>(DocumentSelection::collapsed({middle.id, 10}),
                                                          SelectionReason::userInteraction));
  settleScrolling(view, view.get_vadjustment());
  bool typed = false;
  const double cpuBefore = threadCpuMilliseconds();
  for (auto _ : state) {
    keystroke(editor, typed);
    showChange(view);
  }
  const double perKey = (threadCpuMilliseconds() - cpuBefore) / static_cast<double>(state.iterations());
  const PlainTextViewCost peer = plainTextView(editor.document(), static_cast<int>(state.iterations()));
  state.counters["main_cpu_ms_per_key"] = perKey;
  state.counters["plain_view_main_cpu_ms_per_key"] = peer.keyMs;
  state.counters["against_plain_view"] = perKey / peer.keyMs;
}

// Opening a long document in a shown window: the longest main-loop step
// while the view puts the text in, and after, while GTK lays out the lines
// still waiting for it. Steps are timed in the main thread's CPU time, which
// a loaded machine stretches less than real time.
void BM_OpenLongDocument(benchmark::State& state) {
  Editor editor(novel(static_cast<int>(state.range(0))), typingOptions());
  const auto lines = static_cast<int>(editor.document().size());
  for (auto _ : state) {
    Gtk::Window window;
    window.set_default_size(800, 600);
    window.show_all();
    drainEvents();
    const double cpuBefore = threadCpuMilliseconds();
    auto view = std::make_unique<DocumentView>(editor, standardStyle);
    window.add(*view);
    view->show_all();
    auto buffer = view->textView().get_buffer();
    double loading = 0;
    double layout = 0;
    for (;;) {
      const bool loaded = buffer->get_line_count() == lines;
      const double started = threadCpuMilliseconds();
      if (!g_main_context_iteration(nullptr, FALSE)) break;
      double& longest = loaded ? layout : loading;
      longest = std::max(longest, threadCpuMilliseconds() - started);
    }
    state.counters["longest_loading_step_cpu_ms"] = loading;
    state.counters["longest_layout_step_cpu_ms"] = layout;
    const double opened = threadCpuMilliseconds() - cpuBefore;
    state.counters["main_cpu_ms"] = opened;
    state.PauseTiming();
    if (state.range(0) <= 50'000) {
      const double peer = plainTextView(editor.document(), 0).openMs;
      state.counters["plain_view_main_cpu_ms"] = peer;
      state.counters["against_plain_view"] = opened / peer;
    }
    window.remove();
    view.reset();
    drainEvents();
    state.ResumeTiming();
  }
}
// Runs the main loop for this long of real time after each key, as between
// the keys of an author typing ten a second; whatever waits in the loop
// (GTK's layout of lines not laid out yet) runs then, on the main thread.
constexpr auto kKeyPace = std::chrono::milliseconds(100);
constexpr int kPacedKeys = 60;

void runFor(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(200);
  }
}

// The main thread's CPU time per key over keys typed at that pace, each
// key followed by one frame.
template <typename Key>
double pacedKeys(Gtk::Widget& drawn, Key key) {
  const double before = threadCpuMilliseconds();
  for (int i = 0; i < kPacedKeys; ++i) {
    key(i);
    testing::paintOnce(drawn);
    runFor(kKeyPace);
  }
  return (threadCpuMilliseconds() - before) / kPacedKeys;
}

// The peer of the paced keys: a plain text view given the text as one
// string, typed into at the same pace from the moment it holds the text.
double plainTextViewPacedKeys(const Document& document) {
  PlainTextView plain;
  auto buffer = plain.view.get_buffer();
  buffer->set_text(plainText(document));
  buffer->place_cursor(buffer->get_iter_at_line_offset(static_cast<int>(document.size() / 2), 10));
  // Typed where it shows, as the document view scrolls to its caret.
  plain.view.scroll_to(buffer->get_insert());
  const double perKey = pacedKeys(plain.view, [&](int key) { typeOrTakeBack(buffer, key); });
  drainEvents();
  return perKey;
}

// Keys typed midway through a novel from the moment the view holds its
// text, at an author's pace (60 keys, ten a second): the main thread's CPU
// time a key costs, whatever else that thread does between the keys (the
// layout of the lines not laid out yet most of all). This is the cost an
// author who types right after opening meets; BM_KeystrokeInNovel is the
// one after the whole document is laid out.
void BM_KeystrokeRightAfterOpen(benchmark::State& state) {
  Editor editor(novel(static_cast<int>(state.range(0))), typingOptions());
  const auto lines = static_cast<int>(editor.document().size());
  for (auto _ : state) {
    Gtk::Window window;
    window.set_default_size(800, 600);
    DocumentView view(editor, standardStyle);
    window.add(view);
    window.show_all();
    while (view.textView().get_buffer()->get_line_count() != lines) g_main_context_iteration(nullptr, TRUE);
    const Node& middle = editor.document().nodeAt(editor.document().size() / 2);
    editor.execute(std::make_shared<ChangeSelectionRequest>(DocumentSelection::collapsed({middle.id, 10}),
                                                            SelectionReason::userInteraction));
    bool typed = false;
    const double perKey = pacedKeys(view, [&](int) { keystroke(editor, typed); });
    state.counters["main_cpu_ms_per_key"] = perKey;
    state.PauseTiming();
    window.remove();
    drainEvents();
    const double peer = plainTextViewPacedKeys(editor.document());
    state.counters["plain_view_main_cpu_ms_per_key"] = peer;
    state.counters["against_plain_view"] = perKey / peer;
    state.ResumeTiming();
  }
}

BENCHMARK(BM_KeystrokeInNovel)->Arg(7'500)->Arg(50'000)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_KeystrokeRightAfterOpen)->Arg(7'500)->Arg(50'000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_OpenLongDocument)->Arg(20'000)->Arg(50'000)->Arg(400'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ctrl+V of a line of 8 MB, past the longest paragraph the editor takes,
// through the real clipboard and keyboard: the longest main-loop step from
// the key to the refusal's sentence, which no hold of the window may pass
// 50 ms for.
void BM_PasteOfALinePastTheBound(benchmark::State& state) {
  EditorOptions options = typingOptions();
  options.maxParagraphLength = 40'000;
  Editor editor(novel(10), options);
  Gtk::Window window;
  window.set_title("paste bench");
  window.set_default_size(800, 600);
  DocumentView view(editor, standardStyle);
  bool told = false;
  view.onRefused([&](const std::string&) { told = true; });
  window.add(view);
  window.show_all();
  view.textView().grab_focus();
  drainEvents();
  gdk_display_flush(gdk_display_get_default());
  if (std::system("xdotool search --sync --name '^paste bench$' windowfocus --sync %1") != 0) {
    state.SkipWithError("no window to type into");
    return;
  }
  Gtk::Clipboard::get()->set_text(std::string(8 << 20, 'x'));
  drainEvents();
  for (auto _ : state) {
    told = false;
    gdk_display_flush(gdk_display_get_default());
    if (std::system("xdotool key ctrl+v") != 0) state.SkipWithError("xdotool failed");
    double longest = 0;
    while (!told) longest = std::max(longest, longestStepUntilIdle());
    state.counters["longest_step_ms"] = std::max(state.counters["longest_step_ms"].value, longest);
  }
}
BENCHMARK(BM_PasteOfALinePastTheBound)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tavro::editor_kit::view

int main(int argc, char** argv) {
  auto app = Gtk::Application::create("org.tavro.editorkit.bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
