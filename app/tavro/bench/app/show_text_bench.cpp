// A 1,000,000-word document shown in a window, side by side with its peer,
// a plain text view given the same text read from a file:
// - editor: from the open request through the editor's state holder to the
//   first frame drawn once the view holds the whole document;
// - plain: from reading the file to the first frame of a plain text view
//   that holds it.
// The time measured is that; the counters say what it cost in memory, from
// before the open to that frame:
// - rss_mb: the growth of the process's resident memory;
// - peak_rss_mb: the most it grew by at any time in between.
// Memory is best read with each peer run in a process of its own
// (--benchmark_filter=ShowText/.*plain:0, then plain:1).
// For the editor, ready_ms says when its state holder had the document
// ready (the rest is the view's).
// Run by hand:
// xvfb-run -a bench/tavro_app_editor_bench --benchmark_filter=ShowText
#include "editor_library.hpp"

#include <tavro_editor_kit_view/document_view.hpp>
#include <tavro_text/utf.hpp>

#include <benchmark/benchmark.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace tavro::bloc {
namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The most the process has held resident since the last resetPeak().
double peakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Notes the first frame a text view draws once shown() holds.
struct FirstFullFrame {
  std::optional<Clock::time_point> at;
  void watch(Gtk::TextView& text, std::function<bool()> shown) {
    text.signal_draw().connect(
        [this, shown = std::move(shown)](const Cairo::RefPtr<Cairo::Context>&) {
          if (!at && shown()) at = Clock::now();
          return false;
        },
        false);
  }
};

// A text view shown once in a window, so that neither peer pays for the
// toolkit's and the fonts' first use.
void warmUp() {
  Gtk::Window window;
  Gtk::TextView text;
  text.get_buffer()->set_text("river stone lantern");
  window.add(text);
  window.show_all();
  FirstFullFrame frame;
  frame.watch(text, [] { return true; });
  platform::testing::waitUntil([&] { return frame.at.has_value(); }, std::chrono::seconds(10));
}

void BM_ShowText(benchmark::State& state) {
  const bool plain = state.range(1) != 0;
  const format::DocumentText text = generatedDocument(state.range(0));
  warmUp();
  for (auto _ : state) {
    auto library = std::make_unique<EditorLibrary>(text);
    const std::string file = (library->temp.path() / "document.txt").string();
    std::ofstream(file) << text::utf16ToUtf8(text.plainText());
    Gtk::Window window;
    window.set_default_size(1100, 760);
    window.show_all();
    if (!platform::testing::waitUntil([&] { return window.get_mapped(); }, std::chrono::seconds(10))) {
      return state.SkipWithError("the window never showed");
    }
    platform::testing::runUntilIdle();
    malloc_trim(0);
    const double residentBefore = residentMegabytes();
    resetPeak();

    FirstFullFrame frame;
    std::unique_ptr<kit::view::DocumentView> view;
    std::unique_ptr<Gtk::ScrolledWindow> plainView;
    Gtk::TextView plainText;
    const Clock::time_point started = Clock::now();
    if (plain) {
      std::stringstream read;
      read << std::ifstream(file).rdbuf();
      plainText.get_buffer()->set_text(read.str());
      frame.watch(plainText, [] { return true; });
      plainText.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
      plainView = std::make_unique<Gtk::ScrolledWindow>();
      plainView->add(plainText);
      window.add(*plainView);
      plainView->show_all();
    } else {
      library->open();
      state.counters["ready_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      view = std::make_unique<kit::view::DocumentView>(library->editor(), kit::view::standardStyle);
      Gtk::TextView& shown = view->textView();
      frame.watch(shown, [&] {
        return static_cast<std::size_t>(shown.get_buffer()->get_line_count()) == library->editor().document().size();
      });
      window.add(*view);
      view->show_all();
    }
    if (!platform::testing::waitUntil([&] { return frame.at.has_value(); }, std::chrono::minutes(10))) {
      return state.SkipWithError("the text was never shown whole");
    }
    state.SetIterationTime(std::chrono::duration<double>(*frame.at - started).count());
    state.counters["rss_mb"] = residentMegabytes() - residentBefore;
    state.counters["peak_rss_mb"] = peakResidentMegabytes() - residentBefore;

    window.remove();
    view.reset();
    plainView.reset();
    if (!plain) wait(library->bloc.close());
    platform::testing::runUntilIdle();
  }
}
BENCHMARK(BM_ShowText)
    ->ArgNames({"words", "plain"})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace tavro::bloc
