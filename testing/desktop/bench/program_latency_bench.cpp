// The running program as an author meets it, on a novel of one scene of
// 1,000 to 1,000,000 words, measured from outside the process on the X
// server:
// - how long the program's main loop is held while the scene opens, from
//   Contents and at the program's start: the longest wait for an answer to
//   the window manager's ping (_NET_WM_PING, sent every few milliseconds
//   from the click on the scene's row, or the window's first showing, until
//   the text shows, and for three seconds after), beside the bound of 50 ms
//   no hold may pass;
// - how long the main loop is held on the Contents tab of a novel of 400
//   or 1,600 scenes in chapters of 40: its first visit, the first chapter
//   collapsed with a click on its chevron and expanded again, then the same
//   with clicks on its title, each over three seconds from the click, and
//   Down keys from the chapter's row, each over a second, beside the same
//   bound;
// - how long the main loop is held on the Contents tab of 1,600 outlined
//   scenes while the wheel turns 300 notches 5 ms apart, down the list and
//   back, quiet and beside four busy loops on the program's two cores, for
//   this build and, named by TAVRO_BENCH_BEFORE_RUNNER, another build's
//   runner in the same run;
// - on the Contents tab of a draft of 100,000 scenes in one chapter, how
//   long the main loop is held while its rows are made, and how much of a
//   core the program takes once Write shows again;
// - key to pixels: from an XTEST key press until the X server reports the
//   window's text area drawn again (XDamage), for keys typed at about ten a
//   second at the start of the scene once it is laid out, or from the moment
//   it shows while its lines are still being laid out, two letters then
//   Backspace; with them, the area drawn again per key (XDamage), and the
//   CPU per key of the main thread and of the whole process over the keys
//   and two seconds after (the journal and the save), and the resident set.
// - opening a 150,000-word novel of 400 scenes, the program started on its
//   first scene, until its window shows (once it has drawn its first frame)
//   and until the scene is read through the accessibility bus, beside the
//   plain text view below started on the same text as one file, until its
//   window shows; with each, how many shared objects it has mapped then;
// Each key-to-pixels figure is printed beside its peer's in the same run: a
// plain GTK text view, in a process of its own (this program started again),
// holding the scene's text as one string, as a plain text editor shows a
// file, typed into and timed the same way; the keys' figures also beside
// the same view given our typeface, size, spacing and measure, and beside
// Mousepad opened on the scene's file where it is installed, each start of
// it as its first in a home of its own, in a window of the plain view's size.
// Run by hand under a display of its own (the driver starts its window
// manager there): xvfb-run -a -s "-screen 0 1920x1080x24" bench/tavro_desktop_bench
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "program_measures.hpp"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace tavro::desktop;
using namespace tavro::desktop::latency;

// A library holding one novel whose only scene is that many words long,
// the program started on it, and its window.
struct LongScene {
  ScratchHome home;
  std::unique_ptr<Program> program;
  std::string sceneId;

  // Reopening the scene at the start, as after an author left the program
  // on it, or on Contents' "This document isn't here any more." page.
  LongScene(std::size_t words, bool reopened) {
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    sceneId = fillDraft(project, 1, 1, "novel", words).front();
    if (reopened) resumeAt(project, sceneId);
    // No caret blink: the only drawing after a key is the key's own.
    std::filesystem::create_directories(home.path() + "/.config/gtk-3.0");
    std::ofstream(home.path() + "/.config/gtk-3.0/settings.ini") << "[Settings]\ngtk-cursor-blink=false\n";
    program = std::make_unique<Program>(home);
  }

  // The scene's row in Contents, where a click opens it in Write.
  Element itsRow() {
    program->activate();
    input::click(program->waitFor(Query::byId("tab.contents")));
    const Element title = program->waitFor(Query::byId("row.title." + sceneId));
    program->waitUntilSettled(title, "the scene's row");
    return title;
  }
};

// How many shared objects the process has mapped now, by file.
std::size_t librariesMapped(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash);
    if (file.find(".so") != std::string::npos) files.push_back(file);
  }
  std::ranges::sort(files);
  return static_cast<std::size_t>(std::ranges::unique(files).begin() - files.begin());
}

// No hold of the window may pass this.
constexpr double kHoldBoundMs = 50;

// The longest holds of the iterations so far beside their bound.
void holdsAgainstBound(benchmark::State& state) {
  state.counters["bound_ms"] = kHoldBoundMs;
  state.counters["until_shown_against_bound"] = state.counters["longest_hold_until_shown_ms"] / kHoldBoundMs;
  state.counters["after_against_bound"] = state.counters["longest_hold_3s_after_ms"] / kHoldBoundMs;
}

// The scene opened from Contents with a click on its row.
void BM_OpenLongSceneHold(benchmark::State& state) {
  for (auto _ : state) {
    LongScene scene(static_cast<std::size_t>(state.range(0)), false);
    const Element row = scene.itsRow();
    PingWatcher watcher(scene.program->windows().front());
    const auto started = Clock::now();
    input::click(row);
    scene.program->waitFor(Query::byIdPrefix("doc-"));
    const double shownMs = millisecondsSince(started);
    const double untilShown = watcher.longestMs();
    const std::string holdsUntilShown = watcher.longHolds();
    const double after = longestHoldOver(watcher, std::chrono::seconds(3));
    std::fprintf(stderr,
                 "[ open     ] %zu words: shown after %.0f ms, held %.1f ms until then (waits past a frame: %s), "
                 "%.1f ms after\n",
                 static_cast<std::size_t>(state.range(0)), shownMs, untilShown, holdsUntilShown.c_str(), after);
    keepLongest(state, "longest_hold_until_shown_ms", untilShown);
    keepLongest(state, "longest_hold_3s_after_ms", after);
    keepLongest(state, "scene_shown_ms", shownMs);
    holdsAgainstBound(state);
    state.SetIterationTime(shownMs / 1e3);
    scene.program->close();
  }
}
BENCHMARK(BM_OpenLongSceneHold)
    ->Arg(1'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

// The program started on the scene, from its window's first showing.
void BM_StartOnLongSceneHold(benchmark::State& state) {
  for (auto _ : state) {
    LongScene scene(static_cast<std::size_t>(state.range(0)), true);
    const auto started = Clock::now();
    while (scene.program->windows().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    PingWatcher watcher(scene.program->windows().front());
    scene.program->activate();
    scene.program->waitFor(Query::byIdPrefix("doc-"));
    const double shownMs = millisecondsSince(started);
    const double untilShown = watcher.longestMs();
    const double after = longestHoldOver(watcher, std::chrono::seconds(3));
    std::fprintf(stderr, "[ start    ] %zu words: shown after %.0f ms, held %.1f ms until then, %.1f ms after\n",
                 static_cast<std::size_t>(state.range(0)), shownMs, untilShown, after);
    keepLongest(state, "longest_hold_until_shown_ms", untilShown);
    keepLongest(state, "longest_hold_3s_after_ms", after);
    keepLongest(state, "scene_shown_ms", shownMs);
    holdsAgainstBound(state);
    state.SetIterationTime(shownMs / 1e3);
    scene.program->close();
  }
}
BENCHMARK(BM_StartOnLongSceneHold)
    ->Arg(1'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

// A novel of that many scenes in chapters of 40, every chapter expanded and
// every scene with a synopsis, a label and a status, as an outline has them:
// the holds of the window over three seconds from the click on the
// Contents tab (its first visit), from a click on the first chapter's
// chevron (it collapses, and every later row shows another node) and from a
// click on it again (it expands), the same from clicks on the chapter's
// title (the row is pressed, takes the focus and toggles), and over a
// second from each of five Down keys that take the focus from the chapter's
// row down the scenes below it; the longest of each, how many answers to
// the window manager's pings waited past the bound, and every wait longer
// than a frame.
void BM_ContentsHolds(benchmark::State& state) {
  const auto scenes = static_cast<std::size_t>(state.range(0));
  int overBound = 0;
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    fillDraft(project, scenes / 40, 40, "novel", 3, SceneRows::outlined);
    Program program(home);
    program.activate();
    const Element tab = program.waitFor(Query::byId("tab.contents"));
    program.waitUntilSettled(tab, "the Contents tab");
    const Box tabBox = tab.box();
    awaitQuiet(program.windows().front());
    PingWatcher watcher(program.windows().front());
    double taken = 0;
    // The input, then the window's answers for that long, before the
    // program is asked anything through the accessibility bus.
    auto holdsAfterInput = [&](const std::function<void()>& send, const char* what, std::chrono::milliseconds over) {
      const double longest = longestHoldOver(watcher, over, send);
      taken += longest;
      overBound += watcher.holdsOver(kHoldBoundMs);
      keepLongest(state, (std::string("longest_hold_") + what + "_ms").c_str(), longest);
      std::fprintf(stderr, "[ contents ] %zu scenes, %s: held %.1f ms at the longest; waits past a frame: %s\n", scenes,
                   what, longest, watcher.longHolds().c_str());
    };
    auto holdsAfter = [&](Point where, const char* what) {
      holdsAfterInput([where] { input::click(where); }, what, std::chrono::seconds(3));
    };
    holdsAfter(tabBox.centre(), "first_visit");
    const Element chapter = program.waitFor(Query::byName("Chapter 1").withRole("list item"));
    const std::optional<Element> chevron = chapter.find(Query::byIdPrefix("row.expand."));
    if (!chevron) return state.SkipWithError("the first chapter has no chevron");
    // The first chapter collapsed with a click there, and expanded again.
    auto collapseAndExpand = [&](Point at, const char* collapse, const char* expand) {
      awaitQuiet(program.windows().front());
      holdsAfter(at, collapse);
      program.waitUntilGone(Query::byName("Scene 1.1"));
      awaitQuiet(program.windows().front());
      holdsAfter(at, expand);
      program.waitFor(Query::byName("Scene 1.1"));
    };
    collapseAndExpand(program.waitUntilSettled(*chevron, "the first chapter's chevron").centre(), "collapse", "expand");
    const std::optional<Element> title = chapter.find(Query::byIdPrefix("row.title."));
    if (!title) return state.SkipWithError("the first chapter has no title");
    collapseAndExpand(program.waitUntilSettled(*title, "the first chapter's title").centre(), "title_collapse",
                      "title_expand");
    awaitQuiet(program.windows().front());
    for (int key = 0; key < 5; ++key) {
      holdsAfterInput([] { input::press("Down"); }, "down_key", std::chrono::seconds(1));
    }
    // The keys took the focus down the chapter's scenes, one row each.
    Query fifthScene = Query::byName("Scene 1.5").withRole("list item");
    fifthScene.focused = true;
    program.waitFor(fifthScene);
    state.SetIterationTime(taken / 1e3);
    program.close();
  }
  state.counters["bound_ms"] = kHoldBoundMs;
  state.counters["holds_over_bound"] = overBound;
  for (const char* what : {"first_visit", "collapse", "expand", "title_collapse", "title_expand", "down_key"}) {
    const std::string name = std::string("longest_hold_") + what + "_ms";
    state.counters[std::string(what) + "_against_bound"] = state.counters[name] / kHoldBoundMs;
  }
}
BENCHMARK(BM_ContentsHolds)->Arg(400)->Arg(1'600)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The processors the program and the busy loops beside it share: the two
// that TAVRO_BENCH_CORES names ("2,3"), or the last two this process may use.
cpu_set_t sharedCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (const char* named = std::getenv("TAVRO_BENCH_CORES")) {
    std::stringstream list(named);
    for (std::string core; std::getline(list, core, ',');) CPU_SET(std::stoi(core), &cores);
    return cores;
  }
  cpu_set_t allowed;
  sched_getaffinity(0, sizeof allowed, &allowed);
  int taken = 0;
  for (int core = CPU_SETSIZE - 1; core >= 0 && taken < 2; --core) {
    if (CPU_ISSET(core, &allowed)) {
      CPU_SET(core, &cores);
      ++taken;
    }
  }
  return cores;
}

// Every thread of the process on those processors, as taskset -a -p puts them.
void pinProcess(pid_t pid, const cpu_set_t& cores) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    sched_setaffinity(std::stoi(task.path().filename().string()), sizeof cores, &cores);
  }
}

// Loops that spin on the processors until destroyed, as a build or the
// program's own audiobook rendering keeps them busy.
class BusyLoops {
 public:
  BusyLoops(int count, const cpu_set_t& cores) {
    for (int i = 0; i < count; ++i) {
      const pid_t child = fork();
      if (child == 0) {
        sched_setaffinity(0, sizeof cores, &cores);
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      children_.push_back(child);
    }
  }
  ~BusyLoops() {
    for (const pid_t child : children_) kill(child, SIGKILL);
    for (const pid_t child : children_) waitpid(child, nullptr, 0);
  }
  BusyLoops(const BusyLoops&) = delete;
  BusyLoops& operator=(const BusyLoops&) = delete;

 private:
  std::vector<pid_t> children_;
};

// Turns the wheel over the point, that many notches that far apart, down
// then up, on a connection of its own: real wheel buttons through XTEST,
// sent whether or not the program has handled the last.
void turnWheel(Point over, int notchesDown, int notchesUp, std::chrono::milliseconds apart) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no display to turn the wheel on");
  XTestFakeMotionEvent(display, -1, over.x, over.y, CurrentTime);
  XFlush(display);
  auto next = Clock::now();
  for (int notch = 0; notch < notchesDown + notchesUp; ++notch) {
    const unsigned button = notch < notchesDown ? Button5 : Button4;
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
    next += apart;
    std::this_thread::sleep_until(next);
  }
  XSync(display, False);
  XCloseDisplay(display);
}

// The Contents tab of 1,600 outlined scenes in chapters of 40, every row
// made: the wheel over the list turns 150 notches down and 150 back, 5 ms
// apart, quiet or beside four busy loops on the two processors the program
// runs on; the longest the window waits for the program (answers to the
// window manager's pings) from the first notch until two seconds after the
// last, with every wait past a frame, and how long the scroll bar took to
// come back to where it was. Run for this build and for the runner
// TAVRO_BENCH_BEFORE_RUNNER names, if any, in the same run.
void BM_ContentsWheelHolds(benchmark::State& state) {
  const bool busy = state.range(0) == 1;
  const bool before = state.range(1) == 1;
  const char* beforeRunner = std::getenv("TAVRO_BENCH_BEFORE_RUNNER");
  if (before && beforeRunner == nullptr) return state.SkipWithError("TAVRO_BENCH_BEFORE_RUNNER names no runner");
  const cpu_set_t cores = sharedCores();
  int overBound = 0;
  for (auto _ : state) try {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    fillDraft(project, 40, 40, "novel", 3, SceneRows::outlined);
    StartOptions options(home.path());
    if (before) options.program = beforeRunner;
    Program program(options);
    program.activate();
    pinProcess(static_cast<pid_t>(program.pid()), cores);
    input::click(program.waitUntilSettled(program.waitFor(Query::byId("tab.contents")), "the Contents tab").centre());
    const Element list = program.waitFor(Query::byId("contents.list"));
    // Every row made, the main loop idle again: asked through the
    // accessibility bus meanwhile, the program would answer the asking
    // before it made its rows.
    awaitQuiet(program.windows().front());
    program.waitFor(Query::byName("Scene 40.40").withRole("list item").anywhere());
    const Box seen = program.waitUntilSettled(list, "the list");
    const std::optional<Element> bar = verticalScrollBar(program.waitFor(Query::byId("contents.screen")));
    awaitQuiet(program.windows().front());
    pinProcess(static_cast<pid_t>(program.pid()), cores);  // threads started since too
    std::optional<BusyLoops> loops;
    if (busy) loops.emplace(4, cores);
    PingWatcher watcher(program.windows().front());
    const auto started = Clock::now();
    turnWheel({seen.x + seen.width / 2, seen.y + seen.height / 2}, 150, 150, std::chrono::milliseconds(5));
    const double sentMs = millisecondsSince(started);
    // Back at the top once the program has handled every notch.
    program.waitUntil(
        [&] {
          const std::optional<Value> now = bar ? bar->value() : std::nullopt;
          return now && now->current <= now->minimum + 0.5;
        },
        "the list scrolled back to its top", Deadline{120'000});
    const double settledMs = millisecondsSince(started);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double longest = watcher.longestMs();
    overBound += watcher.holdsOver(kHoldBoundMs);
    std::fprintf(stderr,
                 "[ wheel    ] %s, %s: held %.1f ms at the longest, %d waits past %.0f ms; notches sent in %.0f ms, "
                 "back at the top after %.0f ms; waits past a frame: %s\n",
                 before ? "before" : "this build", busy ? "4 busy loops on its 2 cores" : "quiet", longest,
                 watcher.holdsOver(kHoldBoundMs), kHoldBoundMs, sentMs, settledMs, watcher.longHolds().c_str());
    keepLongest(state, "longest_hold_ms", longest);
    keepLongest(state, "back_at_top_ms", settledMs);
    state.SetIterationTime(longest / 1e3);
    loops.reset();
    program.close();
  } catch (const DesktopError& error) {
    return state.SkipWithError(error.what());
  }
  state.counters["bound_ms"] = kHoldBoundMs;
  state.counters["holds_over_bound"] = overBound;
  state.counters["against_bound"] = state.counters["longest_hold_ms"] / kHoldBoundMs;
}
BENCHMARK(BM_ContentsWheelHolds)
    ->ArgNames({"busy", "before"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

std::string describe(const XRectangle& area) {
  return std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
         std::to_string(area.y);
}

std::string hex(unsigned long value) {
  char text[20];
  std::snprintf(text, sizeof text, "%lx", value);
  return text;
}

// Sends one key and waits for the first damage to the window that meets the
// box (in the window's coordinates); the time between, in milliseconds. The
// area of the damage until then is added to drawn.
double keyToPixels(Display* display, Damage damage, int damageBase, KeyCode key, const XRectangle& box, double& drawn) {
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent stale;
    XNextEvent(display, &stale);
  }
  XDamageSubtract(display, damage, None, None);
  const auto sent = Clock::now();
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XFlush(display);
  const auto until = sent + std::chrono::seconds(5);
  // What was drawn elsewhere meanwhile, for the failure to say.
  int missed = 0;
  std::string missedAreas;
  while (awaitEvent(display, until)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != damageBase + XDamageNotify) continue;
    const auto& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
    drawn += static_cast<double>(area.width) * area.height;
    const bool meets = area.x < box.x + box.width && box.x < area.x + area.width && area.y < box.y + box.height &&
                       box.y < area.y + area.height;
    if (meets) return millisecondsSince(sent);
    if (++missed <= 4) missedAreas += " " + describe(area);
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  throw std::runtime_error("no drawing met the text area " + describe(box) + " in the 5 s after the key; " +
                           (missed == 0 ? std::string("the window drew nothing")
                                        : "the window drew " + std::to_string(missed) + " areas elsewhere:" +
                                              missedAreas + (missed > 4 ? " ..." : "")) +
                           "; the keyboard's focus was on window 0x" + hex(focus));
}

// What the keys into a window cost: key to pixels for each, and the area
// the window had drawn again between one key and the next, on average.
struct Keys {
  std::vector<double> toPixels;
  double drawnPerKey = 0;
};

// Adds up the damage the window reports until then, in square pixels.
double damageUntil(Display* display, int damageBase, Clock::time_point until) {
  double area = 0;
  while (awaitEvent(display, until)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != damageBase + XDamageNotify) continue;
    const auto& damaged = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
    area += static_cast<double>(damaged.width) * damaged.height;
  }
  return area;
}

// Key to pixels for a number of keys into the window, whose text area is
// at this box on the screen: two letters, then Backspace, and so on, so that
// the text differs from the one saved after every key and each key's work
// includes what keeps it safe (the journal, the save).
Keys keysToPixels(unsigned long window, Box screenBox, int keys) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no display");
  int damageBase = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageBase, &damageError)) throw std::runtime_error("no XDamage");
  int windowX = 0, windowY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &windowX, &windowY, &child);
  const XRectangle box{static_cast<short>(screenBox.x - windowX), static_cast<short>(screenBox.y - windowY),
                       static_cast<unsigned short>(screenBox.width), static_cast<unsigned short>(screenBox.height)};
  const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
  const KeyCode letter = XKeysymToKeycode(display, XK_x);
  const KeyCode backspace = XKeysymToKeycode(display, XK_BackSpace);
  Keys taken;
  double drawn = 0;
  for (int key = 0; key < keys; ++key) {
    const auto sent = Clock::now();
    try {
      taken.toPixels.push_back(keyToPixels(display, damage, damageBase, key % 3 == 2 ? backspace : letter, box, drawn));
    } catch (const std::runtime_error& failure) {
      XDamageDestroy(display, damage);
      XCloseDisplay(display);
      throw std::runtime_error("key " + std::to_string(key + 1) + " of " + std::to_string(keys) + " into window 0x" +
                               hex(window) + ": " + failure.what());
    }
    // About ten keys a second, not a whole number of frames apart, so that
    // keys meet the frame clock at every point of its cycle.
    drawn += damageUntil(display, damageBase, sent + std::chrono::milliseconds(103));
  }
  taken.drawnPerKey = drawn / keys;
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return taken;
}

// The process's resident set now, in MB.
double residentMb(pid_t pid) {
  std::ifstream status(std::filesystem::path("/proc") / std::to_string(pid) / "status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

// A draft of 100,000 scenes in one chapter, as a project made elsewhere may
// hold: the longest the window holds over the four seconds from the click
// on the Contents tab, its rows made a pass at a time meanwhile, and over
// the two from the click back on Write; then the share of a core the
// program takes over the five seconds after, Write showing.
void BM_ContentsHugeDraft(benchmark::State& state) {
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    const std::vector<std::string> scenes = fillDraft(project, 1, 100'000, "novel", 0);
    std::ofstream(project.projectFolder + "/text/" + scenes.front() + ".md") << "Hello there.\n";
    resumeAt(project, scenes.front());
    Program program(home);
    program.activate();
    const Box contents = program.waitUntilSettled(program.waitFor(Query::byId("tab.contents")), "the Contents tab");
    const Box write = program.waitUntilSettled(program.waitFor(Query::byId("tab.write")), "the Write tab");
    awaitQuiet(program.windows().front());
    PingWatcher watcher(program.windows().front());
    const double visit =
        longestHoldOver(watcher, std::chrono::seconds(4), [&contents] { input::click(contents.centre()); });
    const double back = longestHoldOver(watcher, std::chrono::seconds(2), [&write] { input::click(write.centre()); });
    const auto pid = static_cast<pid_t>(program.pid());
    const double before = cpuTimeOf(pid).processMs;
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double coreShare = (cpuTimeOf(pid).processMs - before) / 5'000;
    std::fprintf(stderr,
                 "[ contents ] 100000 scenes: held %.1f ms at the longest while Contents showed, %.1f ms back to "
                 "Write; %.0f %% of a core over the 5 s after\n",
                 visit, back, coreShare * 100);
    keepLongest(state, "longest_hold_contents_ms", visit);
    keepLongest(state, "longest_hold_back_to_write_ms", back);
    keepLongest(state, "core_share_after", coreShare);
    state.SetIterationTime((visit + back) / 1e3);
    program.close();
  }
}
BENCHMARK(BM_ContentsHugeDraft)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Keys into the window as keysToPixels types them, then two seconds more,
// so that what the keys left to do (the journal, the save) is done: the CPU
// each key cost the process, and its resident set after.
struct TypingCost {
  Keys keys;
  double mainThreadMsPerKey = 0;
  double processMsPerKey = 0;
  double residentMb = 0;
};

TypingCost typeInto(pid_t pid, unsigned long window, Box screenBox, int keys) {
  const CpuTime before = cpuTimeOf(pid);
  TypingCost cost{keysToPixels(window, screenBox, keys)};
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const CpuTime after = cpuTimeOf(pid);
  cost.mainThreadMsPerKey = (after.mainThreadMs - before.mainThreadMs) / keys;
  cost.processMsPerKey = (after.processMs - before.processMs) / keys;
  cost.residentMb = residentMb(pid);
  return cost;
}

// The peer: this program started again as a plain GTK text view window
// over the text of the file, in GTK's own look or in the document view's
// typeface, size, spacing and measure; ends when the returned process is
// killed.
constexpr const char* kPeerTitle = "Plain text view";
constexpr int kPeerWidth = 1100;
constexpr int kPeerHeight = 760;
constexpr const char* kPlainLook = "--plain-text-view";
constexpr const char* kSameLook = "--plain-text-view-in-our-look";

pid_t startPlainTextView(const std::string& file, const char* look = kPlainLook) {
  const pid_t child = fork();
  if (child == 0) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    execl(self.c_str(), self.c_str(), look, file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// The document view's look, as the Write screen sets it: Literata at 18 pt,
// 14 px above each paragraph, a measure of 680 px.
void takeOurLook(GtkWidget* view, int windowWidth) {
  const std::string fonts = (std::filesystem::path(runnerPath()).parent_path() / "data" / "fonts").string();
  FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(fonts.c_str()));
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "textview { font-family: Literata; font-size: 18pt; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(view), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  const int side = (windowWidth - 680) / 2;
  gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), side);
  gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), side);
  gtk_text_view_set_pixels_above_lines(GTK_TEXT_VIEW(view), 14);
}

int runPlainTextView(const char* file, bool ourLook) {
  gtk_init(nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), kPeerTitle);
  gtk_window_set_default_size(GTK_WINDOW(window), kPeerWidth, kPeerHeight);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
  if (ourLook) takeOurLook(view, kPeerWidth);
  const std::string text = readFile(file).value_or("");
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), static_cast<int>(text.size()));
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  gtk_container_add(GTK_CONTAINER(window), scrolled);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

// The first top-level window whose title the test accepts, once one is
// mapped, and its title.
std::pair<unsigned long, std::string> windowWhose(const std::function<bool(const std::string&)>& accepted,
                                                  const std::string& what) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no display");
  const Atom clients = XInternAtom(display, "_NET_CLIENT_LIST", False);
  const auto until = Clock::now() + std::chrono::seconds(60);
  std::pair<unsigned long, std::string> found{0, ""};
  while (found.first == 0 && Clock::now() < until) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), clients, 0, 1024, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
      const auto* windows = reinterpret_cast<const Window*>(data);
      for (unsigned long i = 0; i < count && found.first == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, windows[i], &name) != 0 && name != nullptr) {
          if (accepted(name)) found = {windows[i], name};
          XFree(name);
        }
      }
      XFree(data);
    }
    if (found.first == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XCloseDisplay(display);
  if (found.first == 0) throw std::runtime_error(what + "'s window never showed");
  return found;
}

// The top-level window with that title, once one is mapped.
unsigned long windowTitled(const std::string& title) {
  return windowWhose([&](const std::string& name) { return name == title; }, "the plain text view").first;
}

// Reads the peer's text through the accessibility bus, as the driver reads
// ours to open the scene and click into it: a GTK program that an assistive
// tool has talked to keeps telling the bus about its keys and changes from
// then on, so the peer does that work too.
void readAsAssistiveToolsDo(const std::string& title) {
  const Element registry("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root");
  for (const Element& application : registry.children()) {
    if (!application.find(Query::byName(title))) continue;
    if (const auto text = application.find(Query::byRole("text"))) benchmark::DoNotOptimize(text->text());
  }
}

// Waits until the text of the window with that title shows its first
// character through the accessibility bus, as the driver finds our scene.
void awaitTextShownThroughAssistiveTools(const std::string& title) {
  const Element registry("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root");
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < until) {
    for (const Element& application : registry.children()) {
      if (!application.find(Query::byName(title))) continue;
      const auto text = application.find(Query::byRole("text"));
      if (text && text->characterBox(0).width > 0) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  throw std::runtime_error("the text of " + title + " never showed");
}

// Whether the keyboard's focus is on the window or inside it: a GTK window
// takes it on a small window of its own within the top-level one.
bool focusIsIn(Display* display, unsigned long window) {
  Window focused = 0;
  int revert = 0;
  XGetInputFocus(display, &focused, &revert);
  while (focused != None && focused != PointerRoot) {
    if (focused == window) return true;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, focused, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    if (parent == root) return false;
    focused = parent;
  }
  return false;
}

// Gives the window the keyboard and clicks near its top left corner, or
// half way down its left side, into its text, then, when asked, waits until its program has nothing left to
// do; where the window lies on the screen. (The driver's own waits take
// another program's window for a prompt, so it is done here.)
Box clickInto(unsigned long window, Point& clicked, bool settle = true, bool belowBars = false) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no display");
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = 2;  // a pager's request, which the window manager obeys
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XSync(display, False);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  // Below the menu and tool bars of an editor that has them, in its text.
  clicked = {x + 8, y + (belowBars ? attributes.height / 2 : 8)};
  XTestFakeMotionEvent(display, -1, clicked.x, clicked.y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (!focusIsIn(display, window)) {
    if (Clock::now() > until) {
      XCloseDisplay(display);
      throw std::runtime_error("the window never had the keyboard");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XCloseDisplay(display);
  if (settle) awaitQuiet(window);
  return {x, y, attributes.width, attributes.height};
}

// The peers the keys are typed into beside ours: the plain text view in
// GTK's own look and in ours, and Mousepad where it is installed.
struct Peer {
  std::string name;
  const char* look;  // the plain view's; none for Mousepad
};

bool mousepadInstalled() { return std::system("command -v mousepad >/dev/null 2>&1") == 0; }

std::vector<Peer> peers() {
  std::vector<Peer> all{{"plain_view", kPlainLook}, {"same_look_view", kSameLook}};
  if (mousepadInstalled()) all.push_back({"mousepad", nullptr});
  return all;
}

// How many times Mousepad was started, so that each start has a home of
// its own.
int mousepadStarts = 0;

// Starts Mousepad on the file as on its first start in a home of its own
// below that folder, every setting its default but its window's size, the
// plain view's: nothing left from an earlier start (a session it offers to
// restore in a dialog, a size it remembered) changes what it shows.
pid_t startMousepad(const std::string& file, const std::string& folder) {
  const std::string home = folder + "/mousepad-" + std::to_string(++mousepadStarts);
  std::filesystem::create_directories(home + "/config/glib-2.0/settings");
  std::ofstream(home + "/config/glib-2.0/settings/keyfile")
      << "[org/xfce/mousepad/state/window]\nwidth=" << kPeerWidth << "\nheight=" << kPeerHeight << "\n";
  const pid_t child = fork();
  if (child == 0) {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    execlp("mousepad", "mousepad", "--disable-server", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Mousepad's window on the file, titled with the file's name, once it is
// mapped; any other window of it (a dialog) is not where the keys go.
std::pair<unsigned long, std::string> mousepadWindow(const std::string& file) {
  const std::string named = std::filesystem::path(file).filename().string();
  return windowWhose(
      [&](const std::string& name) { return name.ends_with(" - Mousepad") && name.find(named) != std::string::npos; },
      "Mousepad's window on the file");
}

// Starts the peer on the file and gives it the keyboard; its process and
// window, and where the window lies.
struct StartedPeer {
  pid_t pid = 0;
  unsigned long window = 0;
  Box box;
  Point clicked;  // where the click that gave it the keyboard went
};

StartedPeer startPeer(const Peer& peer, const std::string& file, const std::string& folder, bool settled) {
  StartedPeer started;
  std::pair<unsigned long, std::string> window;
  if (peer.look) {
    started.pid = startPlainTextView(file, peer.look);
    window = windowWhose([](const std::string& name) { return name == kPeerTitle; }, "the plain text view");
  } else {
    started.pid = startMousepad(file, folder);
    window = mousepadWindow(file);
  }
  started.window = window.first;
  readAsAssistiveToolsDo(window.second);
  if (settled) awaitQuiet(started.window);
  started.box = clickInto(started.window, started.clicked, settled, peer.look == nullptr);
  return started;
}

// Keys at the start of the scene, and two seconds after: key to pixels, the
// area drawn again, the main thread's and the whole process's CPU per key
// and the resident set after, each beside each peer's, opened on the same
// text and typed into at the same point: once the scene is laid out
// (settled), or from the moment it shows after the click on its row and
// the peer's window shows.
void keysAgainstPeers(benchmark::State& state, bool settled, int keys) {
  const char* when = settled ? "keys     " : "keys soon";
  for (auto _ : state) {
    LongScene scene(static_cast<std::size_t>(state.range(0)), false);
    input::click(scene.itsRow());
    Element editor = scene.program->waitFor(Query::byIdPrefix("doc-"));
    input::clickAtCharacter(editor, 0);
    scene.program->waitForFocus(Query::byIdPrefix("doc-"));
    const unsigned long window = scene.program->windows().front();
    if (settled) awaitQuiet(window);
    const TypingCost ours = typeInto(static_cast<pid_t>(scene.program->pid()), window, editor.box(), keys);
    std::vector<double> taken = ours.keys.toPixels;
    const std::vector<std::string> files = filesBelow(scene.home.path() + "/Tavro", ".md");
    const auto sceneFile = std::ranges::find_if(
        files, [&](const std::string& path) { return path.find(scene.sceneId) != std::string::npos; });
    if (sceneFile == files.end()) return state.SkipWithError("the scene's file is not there");
    scene.program->close();

    std::ranges::sort(taken);
    const double median = taken[taken.size() / 2];
    state.SetIterationTime(median / 1e3);
    state.counters["fastest_ms"] = taken.front();
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = taken.back();
    state.counters["drawn_px_per_key"] = ours.keys.drawnPerKey;
    state.counters["main_cpu_ms_per_key"] = ours.mainThreadMsPerKey;
    state.counters["process_cpu_ms_per_key"] = ours.processMsPerKey;
    state.counters["rss_mb"] = ours.residentMb;
    std::fprintf(stderr,
                 "[ %s] %zu words, ours: %.1f ms to pixels, %.0f px drawn, %.2f ms main / %.2f ms process CPU a "
                 "key, %.0f MB\n",
                 when, static_cast<std::size_t>(state.range(0)), median, ours.keys.drawnPerKey, ours.mainThreadMsPerKey,
                 ours.processMsPerKey, ours.residentMb);

    // The same keys into each peer, and what ours costs against it.
    for (const Peer& peer : peers()) {
      const std::string& name = peer.name;
      StartedPeer started;
      TypingCost plain;
      try {
        started = startPeer(peer, *sceneFile, scene.home.path(), settled);
        plain = typeInto(started.pid, started.window, started.box, keys);
      } catch (const std::runtime_error& failure) {
        // The other peers' figures still count.
        const std::string where = started.window == 0 ? std::string()
                                                       : ", clicked at " + std::to_string(started.clicked.x) + "," +
                                                             std::to_string(started.clicked.y) + " in its window at " +
                                                             std::to_string(started.box.x) + "," +
                                                             std::to_string(started.box.y);
        std::fprintf(stderr, "[ %s] %zu words, %s%s: %s\n", when, static_cast<std::size_t>(state.range(0)),
                     name.c_str(), where.c_str(), failure.what());
        plain.keys.toPixels.clear();
      }
      if (started.pid > 0) {
        kill(started.pid, SIGTERM);
        waitpid(started.pid, nullptr, 0);
      }
      if (plain.keys.toPixels.empty()) continue;
      std::vector<double> peerTaken = plain.keys.toPixels;
      std::ranges::sort(peerTaken);
      const double peerMedian = peerTaken[peerTaken.size() / 2];
      state.counters[name + "_median_ms"] = peerMedian;
      state.counters[name + "_slowest_ms"] = peerTaken.back();
      state.counters["against_" + name] = median / peerMedian;
      state.counters[name + "_drawn_px_per_key"] = plain.keys.drawnPerKey;
      state.counters[name + "_main_cpu_ms_per_key"] = plain.mainThreadMsPerKey;
      state.counters["main_cpu_against_" + name] = ours.mainThreadMsPerKey / plain.mainThreadMsPerKey;
      state.counters[name + "_process_cpu_ms_per_key"] = plain.processMsPerKey;
      state.counters["process_cpu_against_" + name] = ours.processMsPerKey / plain.processMsPerKey;
      state.counters[name + "_rss_mb"] = plain.residentMb;
      std::fprintf(stderr,
                   "[ %s] %zu words, %s: %.1f ms to pixels (ours %.2fx), %.0f px drawn, %.2f ms main (ours %.2fx) / "
                   "%.2f ms process CPU a key (ours %.2fx), %.0f MB\n",
                   when, static_cast<std::size_t>(state.range(0)), name.c_str(), peerMedian, median / peerMedian,
                   plain.keys.drawnPerKey, plain.mainThreadMsPerKey, ours.mainThreadMsPerKey / plain.mainThreadMsPerKey,
                   plain.processMsPerKey, ours.processMsPerKey / plain.processMsPerKey, plain.residentMb);
    }
  }
}

// Sixty keys once the scene is laid out.
void BM_KeyToPixels(benchmark::State& state) { keysAgainstPeers(state, true, 60); }
BENCHMARK(BM_KeyToPixels)
    ->Arg(1'000)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

// Thirty keys from the moment the scene shows, while its lines are still
// being laid out, over the first three seconds.
void BM_KeysJustAfterOpen(benchmark::State& state) { keysAgainstPeers(state, false, 30); }
BENCHMARK(BM_KeysJustAfterOpen)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// Forgets the visuals the first GTK program on the display chose, as on a
// display where none has run yet.
void forgetChosenVisuals() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "GDK_VISUALS", False));
  XCloseDisplay(display);
}

// The program started on the first scene of a 400-scene, 150,000-word
// novel, until the scene shows; then the plain text view started on the
// novel's text as one file until its window shows, and Mousepad until its
// text shows through the accessibility bus, where our scene is read.
// The first GTK program of a session chooses the display's visuals and
// those after it find them chosen: with 0, the plain view is started once
// before the figures, so that none is timed as the first; with 1, each is
// timed as the first.
void BM_OpenNovelToFirstScene(benchmark::State& state) {
  const bool eachFirst = state.range(0) == 1;
  if (!eachFirst) {
    startDesktop();
    ScratchHome home;
    const std::string warm = home.path() + "/warm.txt";
    std::ofstream(warm) << "A line.\n";
    const pid_t peer = startPlainTextView(warm);
    windowTitled(kPeerTitle);
    kill(peer, SIGTERM);
    waitpid(peer, nullptr, 0);
  }
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    const std::vector<std::string> scenes = fillDraft(project, 20, 20, "novel", 375);
    resumeAt(project, scenes.front());
    std::string whole;
    for (const std::string& file : filesBelow(home.path() + "/Tavro", ".md"))
      whole += readFile(file).value_or("") + "\n";
    const std::string oneFile = home.path() + "/novel.txt";
    std::ofstream(oneFile) << whole;

    startDesktop();
    if (eachFirst) forgetChosenVisuals();
    const auto started = Clock::now();
    Program program(home);
    while (program.windows().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The program shows its window once it has drawn its first frame.
    const double windowMs = millisecondsSince(started);
    program.waitFor(Query::byIdPrefix("doc-"));
    const double shownMs = millisecondsSince(started);
    const std::size_t libraries = librariesMapped(static_cast<pid_t>(program.pid()));
    program.close();

    if (eachFirst) forgetChosenVisuals();
    const auto peerStarted = Clock::now();
    const pid_t peer = startPlainTextView(oneFile);
    windowTitled(kPeerTitle);
    const double peerShownMs = millisecondsSince(peerStarted);
    const std::size_t peerLibraries = librariesMapped(peer);
    kill(peer, SIGTERM);
    waitpid(peer, nullptr, 0);

    double mousepadShownMs = 0;
    if (mousepadInstalled()) {
      if (eachFirst) forgetChosenVisuals();
      const auto mousepadStarted = Clock::now();
      const pid_t mousepad = startMousepad(oneFile, home.path());
      awaitTextShownThroughAssistiveTools(mousepadWindow(oneFile).second);
      mousepadShownMs = millisecondsSince(mousepadStarted);
      kill(mousepad, SIGTERM);
      waitpid(mousepad, nullptr, 0);
    }
    std::fprintf(stderr,
                 "[ open     ] %zu bytes: window after %.0f ms, first scene read through the accessibility bus after "
                 "%.0f ms (%zu libraries mapped), the plain view's window after %.0f ms (%zu), Mousepad's text after "
                 "%.0f ms (ours %.2fx)\n",
                 whole.size(), windowMs, shownMs, libraries, peerShownMs, peerLibraries, mousepadShownMs,
                 mousepadShownMs > 0 ? shownMs / mousepadShownMs : 0.0);
    state.SetIterationTime(shownMs / 1e3);
    keepLongest(state, "window_shown_ms", windowMs);
    keepLongest(state, "scene_shown_ms", shownMs);
    keepLongest(state, "plain_view_shown_ms", peerShownMs);
    state.counters["libraries_mapped"] = static_cast<double>(libraries);
    state.counters["plain_view_libraries_mapped"] = static_cast<double>(peerLibraries);
    state.counters["against_plain_view"] = static_cast<double>(state.counters["scene_shown_ms"]) /
                                           static_cast<double>(state.counters["plain_view_shown_ms"]);
    state.counters["window_against_plain_view"] = static_cast<double>(state.counters["window_shown_ms"]) /
                                                  static_cast<double>(state.counters["plain_view_shown_ms"]);
    if (mousepadShownMs > 0) {
      keepLongest(state, "mousepad_shown_ms", mousepadShownMs);
      state.counters["against_mousepad"] = static_cast<double>(state.counters["scene_shown_ms"]) /
                                           static_cast<double>(state.counters["mousepad_shown_ms"]);
    }
  }
}
BENCHMARK(BM_OpenNovelToFirstScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kPlainLook) return runPlainTextView(argv[2], false);
  if (argc == 3 && std::string(argv[1]) == kSameLook) return runPlainTextView(argv[2], true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
