#pragma once

// Measuring the running program from outside its process: how long its
// main loop is held, read on the X server from its answers to the window
// manager's pings, and the CPU time it takes, as the kernel counts it.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <poll.h>
#include <sys/types.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tavro::desktop::latency {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits up to the time for the connection to have an event; false at the end.
inline bool awaitEvent(Display* display, Clock::time_point until) {
  while (XPending(display) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd readable{ConnectionNumber(display), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(left));
  }
  return true;
}

// Pings one window as a window manager does, on a connection of its own,
// one ping at a time every few milliseconds; the longest a ping waited for
// its answer, which is the longest the program's main loop was held then.
class PingWatcher {
 public:
  explicit PingWatcher(unsigned long window) : window_(window), thread_([this] { run(); }) {}
  ~PingWatcher() {
    stop_ = true;
    thread_.join();
  }
  double longestMs() const { return longest_.load(); }
  // How many pings since the restart waited longer than that.
  int holdsOver(double ms) const {
    std::lock_guard lock(holdsGuard_);
    return static_cast<int>(std::ranges::count_if(holds_, [ms](double hold) { return hold > ms; }));
  }
  // The waits since the restart longer than a frame, as "76.5 23.0 ...".
  std::string longHolds() const {
    std::lock_guard lock(holdsGuard_);
    std::string text;
    char figure[16];
    for (const double hold : holds_) {
      std::snprintf(figure, sizeof figure, "%s%.1f", text.empty() ? "" : " ", hold);
      text += figure;
    }
    return text.empty() ? "none" : text;
  }
  void restart() {
    longest_ = 0;
    std::lock_guard lock(holdsGuard_);
    holds_.clear();
  }

 private:
  void run() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    const Window root = DefaultRootWindow(display);
    // The program answers on the root window, to the window manager's masks.
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    long serial = 1'000'000;
    while (!stop_) {
      XEvent message{};
      message.xclient.type = ClientMessage;
      message.xclient.window = window_;
      message.xclient.message_type = protocols;
      message.xclient.format = 32;
      message.xclient.data.l[0] = static_cast<long>(ping);
      message.xclient.data.l[1] = ++serial;
      message.xclient.data.l[2] = static_cast<long>(window_);
      const auto sent = Clock::now();
      XSendEvent(display, window_, False, NoEventMask, &message);
      XFlush(display);
      bool answered = false;
      while (!answered && !stop_) {
        if (!awaitEvent(display, Clock::now() + std::chrono::milliseconds(50))) continue;
        XEvent event;
        XNextEvent(display, &event);
        answered = event.type == ClientMessage && event.xclient.message_type == protocols &&
                   static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == serial;
      }
      if (answered) {
        const double waited = millisecondsSince(sent);
        longest_ = std::max(longest_.load(), waited);
        if (waited > kFrameMs) {
          std::lock_guard lock(holdsGuard_);
          holds_.push_back(waited);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    XCloseDisplay(display);
  }

  static constexpr double kFrameMs = 16.7;
  unsigned long window_;
  std::atomic<bool> stop_{false};
  std::atomic<double> longest_{0};
  mutable std::mutex holdsGuard_;
  std::vector<double> holds_;
  std::thread thread_;
};

// The longest of the figures over a benchmark's iterations.
inline void keepLongest(benchmark::State& state, const char* name, double value) {
  auto& counter = state.counters[name];
  counter = std::max(static_cast<double>(counter), value);
}

// Until the window's program has had nothing to do for a second, as after
// the layout of a whole scene is done.
inline void awaitQuiet(unsigned long window) {
  PingWatcher watcher(window);
  for (int quiet = 0; quiet < 10;) {
    watcher.restart();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    quiet = watcher.longestMs() < 5 ? quiet + 1 : 0;
  }
}

// The longest hold over that long from now, after the input if one is given.
inline double longestHoldOver(PingWatcher& watcher, std::chrono::milliseconds over, const std::function<void()>& send = {}) {
  watcher.restart();
  if (send) send();
  const auto after = Clock::now() + over;
  while (Clock::now() < after) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return watcher.longestMs();
}

// A process's CPU time so far, in milliseconds: its main thread's, and all
// its threads' (those ended too), as the kernel counts them.
struct CpuTime {
  double mainThreadMs = 0;
  double processMs = 0;
};

inline CpuTime cpuTimeOf(pid_t pid) {
  CpuTime time;
  // Nanoseconds on a core, first of the scheduler's figures.
  std::ifstream(std::filesystem::path("/proc") / std::to_string(pid) / "task" / std::to_string(pid) / "schedstat") >>
      time.mainThreadMs;
  time.mainThreadMs /= 1e6;
  // Clock ticks in user and kernel mode, fields 14 and 15, after the name in brackets.
  std::ifstream stat(std::filesystem::path("/proc") / std::to_string(pid) / "stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream after(line.substr(line.rfind(')') + 2));
  std::string field;
  double user = 0, kernel = 0;
  for (int i = 3; i <= 15 && after >> field; ++i) {
    if (i == 14) user = std::stod(field);
    if (i == 15) kernel = std::stod(field);
  }
  time.processMs = (user + kernel) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return time;
}

}  // namespace tavro::desktop::latency
