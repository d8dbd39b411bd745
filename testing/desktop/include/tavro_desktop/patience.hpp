#pragma once

// How long a wait on another process may last on a busy machine.
#include <chrono>
#include <string>

namespace tavro::desktop {

using Deadline = std::chrono::milliseconds;
// How long a wait gives the program by default: far beyond what it needs
// on a loaded machine, so that only a fault reaches it. Every wait adds
// the time a busy machine kept the program's main thread or the driver
// waiting for a processor meanwhile.
inline constexpr Deadline kDefaultDeadline{20000};

// A wait's deadline, lengthened by whatever time a busy machine keeps the
// awaited process's main thread or the driver's own thread waiting for a
// processor meanwhile (the kernel's schedstat): it runs out only when both
// had the processor as they asked and the awaited state still did not come.
class Patience {
 public:
  Patience(long pid, std::chrono::milliseconds deadline);
  bool exhausted();
  // "20000 ms (and 850 ms more that the machine kept ... waiting for a processor)".
  std::string spent() const;

 private:
  long pid_;
  std::chrono::milliseconds deadline_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::milliseconds starved_;
  std::chrono::milliseconds lent_{0};
};

}  // namespace tavro::desktop
