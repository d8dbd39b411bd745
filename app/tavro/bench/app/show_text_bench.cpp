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
// BM_ShowRepeatedLine opens, the same way, a scene of one line repeated
// 100,000 times (800,000 words) as another editor writes it, without ids,
// beside the same scene with ids, a scene of 100,000 lines that differ and
// the 1,000,000 words of BM_ShowText.
// Run by hand:
// xvfb-run -a bench/tavro_app_editor_bench --benchmark_filter=ShowText
#include "editor_library.hpp"

#include <tavro_editor_kit_view/document_view.hpp>
#include <tavro_format/bytes.hpp>
#include <tavro_format/ids.hpp>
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

// The library's document shown in the editor, or with plainFile a plain
// text view given that file, to the first frame of the whole text: the
// iteration's time and its memory. False once the benchmark is skipped.
bool showOnce(benchmark::State& state, EditorLibrary& library, const std::string* plainFile) {
  Gtk::Window window;
  window.set_default_size(1100, 760);
  window.show_all();
  if (!platform::testing::waitUntil([&] { return window.get_mapped(); }, std::chrono::seconds(10))) {
    state.SkipWithError("the window never showed");
    return false;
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
  if (plainFile) {
    std::stringstream read;
    read << std::ifstream(*plainFile).rdbuf();
    plainText.get_buffer()->set_text(read.str());
    frame.watch(plainText, [] { return true; });
    plainText.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    plainView = std::make_unique<Gtk::ScrolledWindow>();
    plainView->add(plainText);
    window.add(*plainView);
    plainView->show_all();
  } else {
    library.open();
    state.counters["ready_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    state.counters["paragraphs"] = static_cast<double>(library.editor().document().size());
    view = std::make_unique<kit::view::DocumentView>(library.editor(), kit::view::standardStyle);
    Gtk::TextView& shown = view->textView();
    frame.watch(shown, [&] {
      return static_cast<std::size_t>(shown.get_buffer()->get_line_count()) == library.editor().document().size();
    });
    window.add(*view);
    view->show_all();
  }
  if (!platform::testing::waitUntil([&] { return frame.at.has_value(); }, std::chrono::minutes(10))) {
    state.SkipWithError("the text was never shown whole");
    return false;
  }
  state.SetIterationTime(std::chrono::duration<double>(*frame.at - started).count());
  state.counters["rss_mb"] = residentMegabytes() - residentBefore;
  state.counters["peak_rss_mb"] = peakResidentMegabytes() - residentBefore;

  window.remove();
  view.reset();
  plainView.reset();
  if (!plainFile) wait(library.bloc.close());
  platform::testing::runUntilIdle();
  return true;
}

void BM_ShowText(benchmark::State& state) {
  const bool plain = state.range(1) != 0;
  const format::DocumentText text = generatedDocument(state.range(0));
  warmUp();
  for (auto _ : state) {
    auto library = std::make_unique<EditorLibrary>(text);
    const std::string file = (library->temp.path() / "document.txt").string();
    std::ofstream(file) << text::utf16ToUtf8(text.plainText());
    if (!showOnce(state, *library, plain ? &file : nullptr)) return;
  }
}

// One line a hundred thousand times without ids (0), the same with ids
// (1), a hundred thousand lines of as many words that differ, without ids
// (2), or 1,000,000 words in paragraphs of 20 with ids (3).
void BM_ShowRepeatedLine(benchmark::State& state) {
  constexpr int kLines = 100'000;
  const long shape = state.range(0);
  std::string file;
  std::vector<format::Paragraph> paragraphs;
  unsigned seed = 11;
  format::ParagraphIds ids;
  for (int i = 0; i < kLines && shape != 3; ++i) {
    const std::u16string line = shape == 2 ? words(seed, 8) : u"Tom went home and sat by the fire.";
    if (shape == 1) paragraphs.emplace_back(ids.fresh(), std::vector<format::Run>{format::Run{line}});
    file += text::utf16ToUtf8(line) + "\n\n";
  }
  const format::DocumentText text = shape == 3 ? generatedDocument(1'000'000) : format::DocumentText(paragraphs);
  warmUp();
  for (auto _ : state) {
    auto library = std::make_unique<EditorLibrary>(text);
    if (shape == 0 || shape == 2) {
      const std::string path = *library->session.current()->structure.find(library->docId)->file;
      wait(library->session.folder().backend().write(path, format::bytesOf(file)));
      wait(library->session.folder().acknowledgeExternalChanges());
    }
    if (!showOnce(state, *library, nullptr)) return;
  }
}
BENCHMARK(BM_ShowRepeatedLine)
    ->ArgName("shape")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_ShowText)
    ->ArgNames({"words", "plain"})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace tavro::bloc
