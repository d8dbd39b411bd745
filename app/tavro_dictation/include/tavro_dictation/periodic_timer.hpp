#pragma once

#include <tavro_platform/async/clock.hpp>

#include <functional>
#include <memory>

namespace tavro::dictation {

// Runs a callback every period on the clock until cancelled or dropped.
class PeriodicTimer {
 public:
  PeriodicTimer(platform::Clock& clock, platform::Duration period, std::function<void()> tick)
      : state_(std::make_shared<State>(State{clock, period, std::move(tick), nullptr})) {
    schedule(state_);
  }
  ~PeriodicTimer() { cancel(); }
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  void cancel() {
    if (!state_) return;
    if (state_->next) state_->next->cancel();
    state_.reset();
  }

 private:
  struct State {
    platform::Clock& clock;
    platform::Duration period;
    std::function<void()> tick;
    std::unique_ptr<platform::Timer> next;
  };

  // The next tick is scheduled before this one runs, so a tick that cancels
  // the timer also cancels what follows.
  static void schedule(const std::shared_ptr<State>& state) {
    state->next = state->clock.startTimer(state->period, [weak = std::weak_ptr<State>(state)] {
      auto alive = weak.lock();
      if (!alive) return;
      schedule(alive);
      auto tick = alive->tick;
      tick();
    });
  }

  std::shared_ptr<State> state_;
};

}  // namespace tavro::dictation
