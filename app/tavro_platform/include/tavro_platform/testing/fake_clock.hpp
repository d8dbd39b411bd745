#pragma once

#include "tavro_platform/async/clock.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

// A clock that moves only when a test advances it. Timers fire in time
// order, each at exactly its time, with the main loop run until idle after
// each one, so work a timer starts finishes before the next timer fires.
namespace tavro::platform::testing {

class FakeClock final : public Clock {
 public:
  FakeClock();
  ~FakeClock() override;

  TimePoint now() const override { return now_; }
  std::chrono::system_clock::time_point wallNow() const override { return wallStart_ + (now_ - start_); }
  std::unique_ptr<Timer> startTimer(Duration delay, std::function<void()> callback) override;

  // Moves time forward by step, firing every timer that falls due.
  void advance(Duration step);
  // Number of timers still waiting.
  std::size_t pendingTimers() const { return timers_->size(); }

 private:
  struct Key {
    TimePoint due;
    std::uint64_t order;  // timers due at the same moment fire in start order
    auto operator<=>(const Key&) const = default;
  };
  using Timers = std::map<Key, std::function<void()>>;
  class FakeTimer;

  TimePoint start_;
  TimePoint now_;
  std::chrono::system_clock::time_point wallStart_;
  std::uint64_t nextOrder_ = 0;
  // Shared with the timers so that a timer outliving its clock is harmless.
  std::shared_ptr<Timers> timers_ = std::make_shared<Timers>();
};

}  // namespace tavro::platform::testing
