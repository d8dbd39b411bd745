// A 50 MB document (about 8,000,000 words) opened through the editor's state
// holder and shown in a window, typed in and saved twice and closed, while a
// probe thread clicks into the window through the X server every 20 ms. The
// counters give the longest a click waited for the main loop in each phase,
// the phases' real time, and the main thread's CPU time (the main loop's
// share; workers are not counted) for the close, the view's part of it, and
// for the second save, made with the probe paused so that handling clicks is
// not counted in it.
// Run by hand:
// xvfb-run -a bench/tavro_app_editor_bench --benchmark_filter=LargeDocument
#include "editor_library.hpp"

#include <tavro_editor_kit_view/document_view.hpp>

#include <benchmark/benchmark.h>
#include <gdk/gdkx.h>
#include <gtkmm/window.h>

#include <X11/Xlib.h>

#include <atomic>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

namespace tavro::bloc {
namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Clicks into a window from its own X connection and notes how long each
// click waited until the main loop handled it.
class ClickProbe {
 public:
  explicit ClickProbe(Window target) : target_(target) {
    gdk_event_handler_set(
        [](GdkEvent* event, gpointer self) {
          if (event->type == GDK_BUTTON_PRESS && event->button.send_event) static_cast<ClickProbe*>(self)->answered();
          gtk_main_do_event(event);
        },
        this, nullptr);
    thread_ = std::thread([this] { clickUntilStopped(); });
  }
  ~ClickProbe() {
    stop_ = true;
    thread_.join();
    gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
  }

  // While paused no clicks are sent, so the main thread's CPU time is the
  // work under measure alone.
  void pause(bool paused) { paused_ = paused; }

  // The longest wait since the last call, clicks still waiting included.
  double takeLongestWait() {
    std::lock_guard lock(mutex_);
    double longest = longest_;
    for (const auto& sent : waiting_) longest = std::max(longest, millisecondsSince(sent));
    longest_ = 0;
    return longest;
  }

 private:
  void answered() {
    std::lock_guard lock(mutex_);
    ++answered_;
    if (waiting_.empty()) return;
    longest_ = std::max(longest_, millisecondsSince(waiting_.front()));
    waiting_.pop_front();
  }

  void clickUntilStopped() {
    Display* display = XOpenDisplay(nullptr);
    while (!stop_) {
      if (paused_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.window = target_;
        event.xbutton.x = 300;
        event.xbutton.y = 200;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        if (type == ButtonPress) {
          std::lock_guard lock(mutex_);
          waiting_.push_back(Clock::now());
        }
        event.xbutton.root = DefaultRootWindow(display);
        // No event mask: the event goes to the window's own client.
        XSendEvent(display, target_, False, 0, &event);
      }
      XFlush(display);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
  }

  Window target_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> paused_{false};
  std::mutex mutex_;
  std::deque<Clock::time_point> waiting_;
  double longest_ = 0;

 public:
  std::atomic<int> answered_{0};
};

void BM_LargeDocument(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto library = std::make_unique<EditorLibrary>(generatedDocument(state.range(0)));
    Gtk::Window window;
    window.set_default_size(800, 600);
    window.show_all();
    platform::testing::waitUntil([&] { return window.get_mapped(); }, std::chrono::seconds(10));
    ClickProbe probe(gdk_x11_window_get_xid(window.get_window()->gobj()));
    state.ResumeTiming();

    auto started = Clock::now();
    library->open();
    auto view = std::make_unique<kit::view::DocumentView>(library->editor(), kit::view::standardStyle);
    window.add(*view);
    view->show_all();
    auto shown = [&] {
      return static_cast<std::size_t>(view->textView().get_buffer()->get_line_count()) ==
             library->editor().document().size();
    };
    platform::testing::waitUntil(shown, std::chrono::minutes(10));
    state.counters["open_ms"] = millisecondsSince(started);
    state.counters["open_click_wait_ms"] = probe.takeLongestWait();
    state.counters["open_clicks_answered"] = probe.answered_.load();

    // One save with clicks for the waits, one without for the main loop's
    // own share of a save; the first takes the session snapshot.
    const kit::Node& first = library->editor().document().nodeAt(0);
    auto typeAndSave = [&] {
      library->editor().execute(std::make_shared<kit::InsertTextRequest>(kit::DocumentPosition{first.id, 0}, u"x"));
      platform::testing::runUntilIdle();
      probe.takeLongestWait();
      const auto saveStarted = Clock::now();
      const double saveCpu = threadCpuMilliseconds();
      wait(library->bloc.flushNow());
      if (library->bloc.state().saveStatus != SaveStatus::saved) state.SkipWithError("the save did not end saved");
      return std::pair(millisecondsSince(saveStarted), threadCpuMilliseconds() - saveCpu);
    };
    const auto [saveMs, firstSaveCpu] = typeAndSave();
    state.counters["save_ms"] = saveMs;
    state.counters["save_click_wait_ms"] = probe.takeLongestWait();
    state.counters["save_clicked_main_cpu_ms"] = firstSaveCpu;
    probe.pause(true);
    platform::testing::runUntilIdle();
    const auto [unclickedMs, saveCpu] = typeAndSave();
    state.counters["save_main_cpu_ms"] = saveCpu;
    state.counters["save_unclicked_ms"] = unclickedMs;
    // What waiting costs the main thread by itself (the harness looks at the
    // loop every 2 ms): a second of it, to weigh the figure above.
    const double idleCpu = threadCpuMilliseconds();
    platform::testing::waitUntil([] { return false; }, std::chrono::seconds(1));
    state.counters["idle_wait_main_cpu_ms_per_s"] = threadCpuMilliseconds() - idleCpu;
    probe.pause(false);

    started = Clock::now();
    const double cpu = threadCpuMilliseconds();
    window.remove();
    view.reset();
    state.counters["close_view_main_cpu_ms"] = threadCpuMilliseconds() - cpu;
    wait(library->bloc.close());
    state.counters["close_ms"] = millisecondsSince(started);
    state.counters["close_main_cpu_ms"] = threadCpuMilliseconds() - cpu;
    state.counters["close_click_wait_ms"] = probe.takeLongestWait();
    state.counters["clicks_answered"] = probe.answered_.load();
  }
}
BENCHMARK(BM_LargeDocument)->Arg(1'000'000)->Arg(8'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tavro::bloc
