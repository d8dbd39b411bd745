#pragma once

#include <chrono>
#include <functional>
#include <memory>

// Time as the application sees it. Everything that waits or measures takes a
// Clock, so tests run on a FakeClock and advance time instead of sleeping.
namespace tavro::platform {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

// A scheduled callback; dropping the handle cancels it.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void cancel() = 0;
  virtual bool isActive() const = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time, for durations and deadlines.
  virtual TimePoint now() const = 0;
  // Wall-clock time, for what is stored or shown.
  virtual std::chrono::system_clock::time_point wallNow() const = 0;
  // Runs callback once on the main loop after delay.
  virtual std::unique_ptr<Timer> startTimer(Duration delay, std::function<void()> callback) = 0;
};

// The real clock; its timers are GLib timeouts on the main loop.
class SystemClock final : public Clock {
 public:
  TimePoint now() const override;
  std::chrono::system_clock::time_point wallNow() const override;
  std::unique_ptr<Timer> startTimer(Duration delay, std::function<void()> callback) override;
};

// The process-wide real clock.
Clock& systemClock();

}  // namespace tavro::platform
