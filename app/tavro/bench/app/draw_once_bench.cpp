// A document of 20,000 and of 1,000,000 words opened through the editor's
// state holder and shown in a window, from the open request to the view's
// first drawn frame (the time measured), at its start and at a stored
// scroll offset, as a scene opens in Write. The loop then runs on until the
// document is in and laid out, and the counters say whether any later frame
// showed another place than the first:
// - first_top_line: the buffer line at the top of the first frame;
// - settled_top_line: the line at the top once everything is in;
// - frames_elsewhere: the later frames whose top line was not the first's
//   (0: the document was drawn once, where it stays), the most of any run;
// - last_move_ms: from the open request to the last frame that showed
//   another place than the frame before it (0 when none did), the latest
//   of any run;
// - settled_ms: from the open request to the document in and laid out.
// Run by hand:
// xvfb-run -a bench/tavro_app_editor_bench --benchmark_filter=DrawOnce
#include "editor_library.hpp"

#include <tavro_editor_kit_view/document_view.hpp>

#include <benchmark/benchmark.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace tavro::bloc {
namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

// Where the author reads from, a few screens down, for the stored offset.
constexpr double kStoredOffset = 10000;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The buffer line at the top of what the text view shows now.
int topLine(Gtk::TextView& text) {
  Gdk::Rectangle visible;
  text.get_visible_rect(visible);
  Gtk::TextIter top;
  int lineTop = 0;
  text.get_line_at_y(top, visible.get_y(), lineTop);
  return top.get_line();
}

// What each frame the view draws shows, from the first on.
struct Frames {
  std::optional<Clock::time_point> first;
  int firstTop = -1;
  int lastTop = -1;
  int elsewhere = 0;
  std::optional<Clock::time_point> lastMove;

  void drawn(int top) {
    const Clock::time_point now = Clock::now();
    if (!first) {
      first = now;
      firstTop = lastTop = top;
      return;
    }
    if (top != firstTop) ++elsewhere;
    if (top != lastTop) lastMove = now;
    lastTop = top;
  }
};

void BM_DrawOnce(benchmark::State& state) {
  const long wordCount = state.range(0);
  const bool stored = state.range(1) != 0;
  const format::DocumentText text = generatedDocument(wordCount);
  // The worst of the runs for the later frames.
  int mostElsewhere = 0;
  double latestMove = 0;
  for (auto _ : state) {
    auto library = std::make_unique<EditorLibrary>(text);
    Gtk::Window window;
    window.set_default_size(1100, 760);
    window.show_all();
    if (!platform::testing::waitUntil([&] { return window.get_mapped(); }, std::chrono::seconds(10))) {
      return state.SkipWithError("the window never showed");
    }
    platform::testing::runUntilIdle();

    Frames frames;
    const Clock::time_point started = Clock::now();
    library->open();
    auto view = std::make_unique<kit::view::DocumentView>(library->editor(), kit::view::standardStyle);
    Gtk::TextView& shown = view->textView();
    shown.signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
          frames.drawn(topLine(shown));
          return false;
        },
        true);
    if (stored) view->restoreScroll(kStoredOffset);
    window.add(*view);
    view->show_all();
    if (!platform::testing::waitUntil([&] { return frames.first.has_value(); }, std::chrono::minutes(10))) {
      return state.SkipWithError("the view was never drawn");
    }
    state.SetIterationTime(millisecondsBetween(started, *frames.first) / 1000.0);

    // On until the text is in and laid out, and the frames after it drawn.
    const auto loaded = [&] {
      return static_cast<std::size_t>(shown.get_buffer()->get_line_count()) == library->editor().document().size();
    };
    if (!platform::testing::waitUntil(loaded, std::chrono::minutes(10))) {
      return state.SkipWithError("the document never came in whole");
    }
    platform::testing::runUntilIdle();
    window.get_window()->process_updates(true);
    platform::testing::runUntilIdle();
    const Clock::time_point settled = Clock::now();

    state.counters["first_top_line"] = frames.firstTop;
    state.counters["settled_top_line"] = topLine(shown);
    mostElsewhere = std::max(mostElsewhere, frames.elsewhere);
    if (frames.lastMove) latestMove = std::max(latestMove, millisecondsBetween(started, *frames.lastMove));
    state.counters["frames_elsewhere"] = mostElsewhere;
    state.counters["last_move_ms"] = latestMove;
    state.counters["settled_ms"] = millisecondsBetween(started, settled);
    state.counters["offset_settled"] = view->scrollOffset();
    window.remove();
    view.reset();
    wait(library->bloc.close());
  }
  state.counters["words"] = static_cast<double>(wordCount);
}
BENCHMARK(BM_DrawOnce)
    ->ArgNames({"words", "stored"})
    ->Args({20'000, 0})
    ->Args({20'000, 1})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace tavro::bloc
