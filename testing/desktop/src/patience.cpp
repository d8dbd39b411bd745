#include "tavro_desktop/patience.hpp"

#include <algorithm>
#include <fstream>

namespace tavro::desktop {

namespace {

// How long the process's main thread and the driver's own thread have been
// ready to run but kept waiting for a processor: time a busy machine took
// from them, not time they took.
std::chrono::milliseconds starvedTime(long pid) {
  auto waited = [](const std::string& path) {
    std::ifstream stats(path);
    long long running = 0, waiting = 0;
    stats >> running >> waiting;
    return waiting;
  };
  const long long nanoseconds =
      waited("/proc/thread-self/schedstat") + waited("/proc/" + std::to_string(pid) + "/schedstat");
  return std::chrono::milliseconds(nanoseconds / 1000000);
}

}  // namespace

Patience::Patience(long pid, std::chrono::milliseconds deadline)
    : pid_(pid), deadline_(deadline), start_(std::chrono::steady_clock::now()), starved_(starvedTime(pid)) {}

bool Patience::exhausted() {
  // Once the process has gone its figures stop; the driver's go on.
  lent_ = std::max(lent_, starvedTime(pid_) - starved_);
  return std::chrono::steady_clock::now() - start_ > deadline_ + lent_;
}

std::string Patience::spent() const {
  std::string text = std::to_string(deadline_.count()) + " ms";
  if (lent_.count() > 0) {
    text += " (and " + std::to_string(lent_.count()) +
            " ms more that the machine kept the program or the driver waiting for a processor)";
  }
  return text;
}

}  // namespace tavro::desktop
