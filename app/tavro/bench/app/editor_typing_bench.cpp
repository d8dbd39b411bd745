// Typing in one long document through the editor's state holder and the view
// over it: a key, Enter and a paste of 1,000 words each go through the
// editor, the state holder's change handling and the view's update, then one
// frame of layout and paint. The document is generated: 20,000, 150,000 and
// 1,000,000 words in paragraphs of 20. The state holder runs on a fake clock,
// so its journal and save timers never fire here; those passes are timed on
// their own. Needs a display: xvfb-run -a bench/tavro_app_editor_bench
//
// Frames come at the display's pace, so the real time of a benchmark with a
// frame per key is about a frame's whatever the work; the CPU column (this
// process, all threads; not the X server) is the cost of a key.
#include "editor_library.hpp"

#include <tavro_editor_kit_view/document_view.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <benchmark/benchmark.h>
#include <gtkmm/application.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavro::bloc {
namespace {

using namespace bench;

// A generated document open in the state holder and shown in a window.
struct OpenDocument : EditorLibrary {
  explicit OpenDocument(long wordCount) : EditorLibrary(generatedDocument(wordCount)) {
    open();
    view = std::make_unique<kit::view::DocumentView>(editor(), kit::view::standardStyle);
    // A scroll to the caret then lands in the next frame, not over several.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    window.set_default_size(800, 600);
    window.add(*view);
    window.show_all();
    platform::testing::runUntilIdle();
    // The caret midway, in a paragraph's middle.
    const kit::Node& middle = editor().document().nodeAt(editor().document().size() / 2);
    select(kit::DocumentSelection::collapsed({middle.id, 10}));
    showChange();
  }
  ~OpenDocument() {
    window.remove();
    view.reset();
    wait(bloc.close());
    platform::testing::runUntilIdle();
  }
  kit::DocumentPosition caret() { return editor().selection()->extent; }
  void select(const kit::DocumentSelection& selection) {
    editor().execute(std::make_shared<kit::ChangeSelectionRequest>(selection, kit::SelectionReason::userInteraction));
  }
  void type(const std::u16string& text) {
    const auto at = caret();
    editor().execute({std::make_shared<kit::InsertTextRequest>(at, text),
                      std::make_shared<kit::ChangeSelectionRequest>(
                          kit::DocumentSelection::collapsed({at.nodeId, at.offset + static_cast<int>(text.size())}),
                          kit::SelectionReason::userInteraction)});
  }
  void backspace() {
    const auto at = caret();
    editor().execute(std::make_shared<kit::DeleteContentRequest>(kit::DocumentRange{{at.nodeId, at.offset - 1}, at}));
  }
  void enter() {
    const std::string id = kit::newNodeId();
    editor().execute({std::make_shared<kit::SplitParagraphRequest>(caret(), id), caretAt({id, 0})});
  }
  // As the view pastes: the lines inserted and split off in one edit.
  void paste(const std::vector<std::u16string>& lines) {
    std::vector<kit::RequestPtr> requests;
    kit::DocumentPosition at = caret();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        const std::string id = kit::newNodeId();
        requests.push_back(std::make_shared<kit::SplitParagraphRequest>(at, id));
        at = {id, 0};
      }
      requests.push_back(std::make_shared<kit::InsertTextRequest>(at, lines[i]));
      at.offset += static_cast<int>(lines[i].size());
    }
    requests.push_back(caretAt(at));
    editor().execute(requests);
  }
  static kit::RequestPtr caretAt(const kit::DocumentPosition& at) {
    return std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed(at),
                                                         kit::SelectionReason::userInteraction);
  }
  // What follows an edit: the state holder's handling and everything else
  // queued, the text view's layout of lines out of sight included, then one
  // frame.
  void showChange() {
    platform::testing::runUntilIdle();
    paintFrame(G_MAXINT);
  }
  // What the author waits for after an edit: the state holder's handling and
  // the frame that shows the change, painted as soon as the loop gets to it.
  // The text view lays out lines out of sight later, below drawing.
  void showChangedFrame() { paintFrame(GDK_PRIORITY_REDRAW); }
  // Runs the loop, dispatching only sources of at least this priority,
  // through one paint of the view's frame clock.
  void paintFrame(int lowestPriority) {
    GdkFrameClock* frames = gtk_widget_get_frame_clock(GTK_WIDGET(view->gobj()));
    bool painted = false;
    const gulong handler =
        g_signal_connect_swapped(frames, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }), &painted);
    gdk_frame_clock_request_phase(frames, GDK_FRAME_CLOCK_PHASE_PAINT);
    GMainContext* loop = g_main_context_default();
    g_main_context_acquire(loop);
    std::vector<GPollFD> polled(16);
    while (!painted) {
      int ready = 0;
      g_main_context_prepare(loop, &ready);
      int timeout = -1;
      int count = 0;
      while ((count = g_main_context_query(loop, lowestPriority, &timeout, polled.data(),
                                           static_cast<int>(polled.size()))) > static_cast<int>(polled.size())) {
        polled.resize(static_cast<std::size_t>(count));
      }
      g_poll(polled.data(), static_cast<guint>(count), timeout);
      if (g_main_context_check(loop, lowestPriority, polled.data(), count)) g_main_context_dispatch(loop);
    }
    g_main_context_release(loop);
    g_signal_handler_disconnect(frames, handler);
  }
  // Whether the caret is within the part of the text shown.
  bool caretInSight() {
    Gtk::TextView& text = view->textView();
    Gdk::Rectangle visible, caret;
    text.get_visible_rect(visible);
    text.get_iter_location(text.get_buffer()->get_insert()->get_iter(), caret);
    return caret.get_y() >= visible.get_y() &&
           caret.get_y() + caret.get_height() <= visible.get_y() + visible.get_height();
  }

  std::unique_ptr<kit::view::DocumentView> view;
  Gtk::Window window;
};

// Types a letter, then takes it back on the next key, so that the document
// keeps its length however many iterations run. Kept apart for profiling:
// valgrind --tool=callgrind --toggle-collect='*keystroke*'.
[[gnu::noinline]] void keystroke(OpenDocument& open, bool& typed) {
  if (typed) {
    open.backspace();
  } else {
    open.type(u"x");
  }
  typed = !typed;
  open.showChange();
}

void BM_Keystroke(benchmark::State& state) {
  OpenDocument open(static_cast<int>(state.range(0)));
  bool typed = false;
  for (auto _ : state) keystroke(open, typed);
  if (open.bloc.state().saveStatus != SaveStatus::dirty && typed) state.SkipWithError("the edit did not count");
}
BENCHMARK(BM_Keystroke)
    ->Arg(20'000)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// Every paragraph washed in two halves, as the tints of audio made ahead
// lie over a chapter that is read aloud already.
void washEveryParagraph(OpenDocument& open) {
  std::vector<kit::view::Wash> washes;
  for (const auto& node : open.editor().document().nodes()) {
    const int half = node->text.length() / 2;
    washes.push_back({node->id, 0, half, {0.18, 0.42, 0.31, 0.04}});
    washes.push_back({node->id, half, node->text.length(), {0.18, 0.42, 0.31, 0.08}});
  }
  open.view->setWashes(std::move(washes));
  open.showChange();
}

// BM_Keystroke among tinted paragraphs: the typed paragraph loses its tints
// with the first key; the others stay and are drawn where the key's frame
// draws.
void BM_KeystrokeAmongWashes(benchmark::State& state) {
  OpenDocument open(static_cast<int>(state.range(0)));
  washEveryParagraph(open);
  bool typed = false;
  for (auto _ : state) keystroke(open, typed);
}
BENCHMARK(BM_KeystrokeAmongWashes)->Arg(20'000)->Arg(150'000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A frame that draws the whole view again (as scrolling does), without
// washes (0) and with every paragraph washed (1).
void BM_WholeViewFrame(benchmark::State& state) {
  OpenDocument open(20'000);
  if (state.range(0) == 1) washEveryParagraph(open);
  for (auto _ : state) {
    open.view->textView().queue_draw();
    open.showChange();
  }
}
BENCHMARK(BM_WholeViewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same keys through the editor and its state holder alone, without a
// view: the model's share, which must not grow with the document.
void BM_KeystrokeWithoutView(benchmark::State& state) {
  EditorLibrary library(generatedDocument(state.range(0)));
  library.open();
  kit::Editor& editor = library.editor();
  library.placeCaretMidway();
  bool typed = false;
  for (auto _ : state) {
    if (typed) {
      const auto at = editor.selection()->extent;
      editor.execute(std::make_shared<kit::DeleteContentRequest>(kit::DocumentRange{{at.nodeId, at.offset - 1}, at}));
    } else {
      library.typeAtCaret(u"x");
    }
    typed = !typed;
    platform::testing::runUntilIdle();
  }
  wait(library.bloc.close());
}
BENCHMARK(BM_KeystrokeWithoutView)->Arg(20'000)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void pressEnter(OpenDocument& open) {
  open.enter();
  open.showChange();
}

void BM_Enter(benchmark::State& state) {
  OpenDocument open(static_cast<int>(state.range(0)));
  for (auto _ : state) pressEnter(open);
}
BENCHMARK(BM_Enter)
    ->Arg(20'000)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->MeasureProcessCPUTime();

std::vector<std::u16string> pastedLines() {
  unsigned seed = 11;
  std::vector<std::u16string> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(words(seed, 100));
  return lines;
}

[[gnu::noinline]] void paste(OpenDocument& open, const std::vector<std::u16string>& lines) {
  open.paste(lines);
  open.showChangedFrame();
}

// 1,000 words in ten paragraphs, pasted at the caret in sight: the edit, the
// state holder's handling and the frame showing the end of the paste with the
// caret. The text view's later layout of the pasted lines out of sight is
// left out here (BM_Paste1000WordsThenBackgroundLayout has it).
void BM_Paste1000Words(benchmark::State& state) {
  OpenDocument open(static_cast<int>(state.range(0)));
  const auto lines = pastedLines();
  if (!open.caretInSight()) state.SkipWithError("the caret is out of sight before the paste");
  for (auto _ : state) {
    paste(open, lines);
    state.PauseTiming();
    const bool inSight = open.caretInSight();
    open.showChange();
    state.ResumeTiming();
    if (!inSight) {
      state.SkipWithError("the frame after the paste does not show the caret");
      break;
    }
  }
}
BENCHMARK(BM_Paste1000Words)
    ->Arg(20'000)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime();

[[gnu::noinline]] void pasteWithAllLayout(OpenDocument& open, const std::vector<std::u16string>& lines) {
  open.paste(lines);
  open.showChange();
}

// The same paste with everything the loop does after it until it is idle:
// the text view's layout of every pasted line, in sight or not, and a frame.
void BM_Paste1000WordsThenBackgroundLayout(benchmark::State& state) {
  OpenDocument open(static_cast<int>(state.range(0)));
  const auto lines = pastedLines();
  for (auto _ : state) pasteWithAllLayout(open, lines);
}
BENCHMARK(BM_Paste1000WordsThenBackgroundLayout)
    ->Arg(20'000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime();

// The least any view must spend on a paste that fills the screen: Pango
// shaping and wrapping the ten pasted paragraphs once, at the view's font and
// width, with no text view, buffer or editor around it. Beside
// BM_Paste1000Words it shows how much of a paste is laying out new lines.
void BM_LayoutOfPastedLines(benchmark::State& state) {
  OpenDocument open(20'000);
  std::vector<Glib::ustring> lines;
  for (const auto& line : pastedLines()) lines.push_back(platform::toUtf8(line));
  Gtk::TextView& text = open.view->textView();
  const int width = text.get_allocated_width() - text.get_left_margin() - text.get_right_margin();
  for (auto _ : state) {
    int height = 0;
    for (const auto& line : lines) {
      auto layout = text.create_pango_layout(line);
      layout->set_width(width * PANGO_SCALE);
      layout->set_wrap(Pango::WRAP_WORD_CHAR);
      int lineWidth = 0, lineHeight = 0;
      layout->get_pixel_size(lineWidth, lineHeight);
      height += lineHeight;
    }
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(BM_LayoutOfPastedLines)->Unit(benchmark::kMicrosecond)->Iterations(20)->MeasureProcessCPUTime();

}  // namespace
}  // namespace tavro::bloc

int main(int argc, char** argv) {
  auto app = Gtk::Application::create("org.tavro.EditorTypingBench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
