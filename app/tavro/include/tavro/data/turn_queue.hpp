#pragma once

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/task.hpp>

#include <deque>
#include <utility>

// Lets asynchronous operations take turns: each holds its Turn while it
// reads, computes and writes, so none starts from a state another is about
// to replace. Turns are granted in the order they were asked for.
namespace tavro::data {

class TurnQueue {
 public:
  class Turn {
   public:
    explicit Turn(TurnQueue* queue) : queue_(queue) {}
    Turn(Turn&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
    Turn& operator=(Turn&&) = delete;
    ~Turn() {
      if (queue_) queue_->release();
    }

   private:
    TurnQueue* queue_;
  };

  platform::Task<Turn> acquire() {
    if (!busy_) {
      busy_ = true;
      co_return Turn(this);
    }
    platform::Completer<void> ready;
    waiting_.push_back(ready);
    platform::Task<void> granted = ready.task();
    co_await granted;
    co_return Turn(this);
  }

 private:
  // The turn passes straight to the next in line, so busy_ stays set.
  void release() {
    if (waiting_.empty()) {
      busy_ = false;
      return;
    }
    platform::Completer<void> next = waiting_.front();
    waiting_.pop_front();
    next.complete();
  }

  bool busy_ = false;
  std::deque<platform::Completer<void>> waiting_;
};

}  // namespace tavro::data
