/*
 * Gives tests a time that moves only through advance, which runs the due timers one by one. Timers
 * sit in a map ordered by due time; their handles hold a key and a weak pointer, so a handle may
 * outlast the clock.
 */
#include "tavro_platform/testing/fake_clock.hpp"

#include "tavro_platform/testing/loop.hpp"

namespace tavro::platform::testing {

class FakeClock::FakeTimer final : public Timer {
 public:
  FakeTimer(std::weak_ptr<Timers> timers, Key key) : timers_(std::move(timers)), key_(key) {}
  ~FakeTimer() override { cancel(); }

  void cancel() override {
    if (auto timers = timers_.lock()) timers->erase(key_);
  }
  bool isActive() const override {
    auto timers = timers_.lock();
    return timers && timers->contains(key_);
  }

 private:
  std::weak_ptr<Timers> timers_;
  Key key_;
};

FakeClock::FakeClock()
    : start_(std::chrono::steady_clock::time_point{} + std::chrono::hours(1)),
      now_(start_),
      // A fixed wall time keeps tests independent of the day they run.
      wallStart_(std::chrono::sys_days{std::chrono::year{2026} / 1 / 15} + std::chrono::hours(9)) {}

FakeClock::~FakeClock() = default;

std::unique_ptr<Timer> FakeClock::startTimer(Duration delay, std::function<void()> callback) {
  // A negative delay counts as zero. The running number keeps timers due at the same moment apart
  // as keys.
  const Key key{now_ + (delay < Duration::zero() ? Duration::zero() : delay), nextOrder_++};
  timers_->emplace(key, std::move(callback));
  return std::make_unique<FakeTimer>(timers_, key);
}

void FakeClock::advance(Duration step) {
  const TimePoint target = now_ + step;
  runUntilIdle();
  while (!timers_->empty() && timers_->begin()->first.due <= target) {
    auto due = timers_->begin();
    // The time is set before the callback runs: on advancing 30 from 0, a callback at 10 that
    // starts a timer of 15 sees it fire at 25, within the same call.
    now_ = due->first.due;
    auto callback = std::move(due->second);
    // Erased before the call, so the callback finds its timer inactive and may destroy the handle.
    timers_->erase(due);
    callback();
    runUntilIdle();
  }
  now_ = target;
}

}  // namespace tavro::platform::testing
