#pragma once

#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/async/event_loop.hpp"
#include "tavro_platform/async/task.hpp"
#include "tavro_platform/state/state_holder.hpp"

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// A state holder driven by events. The holder registers one handler per
// event type with on<E>(); a handler for a base type also hears the events
// derived from it.
//
// - add() queues the event; on the main loop, later and in the order the
//   events were added, each event starts its handlers. A handler runs until
//   its first wait and the next event does not wait for it to finish, so
//   asynchronous handlers interleave at their waits.
// - A handler may be a plain function or a coroutine returning Task<>. What
//   it throws goes to the error observer.
// - Events not yet started when the holder closes are dropped, as are
//   events added after. close() finishes once the handlers already running
//   have ended, so the owner may then drop the holder safely.
namespace tavro::platform {

template <typename Event, typename State>
class Bloc : public StateHolder<State> {
 public:
  using StateHolder<State>::StateHolder;

  Task<> close() override {
    Task<> closing = StateHolder<State>::close();
    co_await closing;
    while (running_->count > 0) {
      Completer<> ended;
      running_->waiters.push_back(ended);
      Task<> waiting = ended.task();
      co_await waiting;
    }
  }

  template <typename E>
  requires std::is_same_v<std::decay_t<E>, Event> || std::is_base_of_v<Event, std::decay_t<E>>
  void add(E&& event) {
    if (this->isClosed()) return;
    std::shared_ptr<const Event> queued = std::make_shared<const std::decay_t<E>>(std::forward<E>(event));
    postToLoop([alive = std::weak_ptr<const bool>(alive_), this, queued = std::move(queued)] {
      if (!alive.expired() && !this->isClosed()) dispatch(queued);
    });
  }

 protected:
  template <typename E, typename Handler>
  requires std::is_same_v<E, Event> || std::is_base_of_v<Event, E>
  void on(Handler handler) {
    // The handler lives on the heap so that a coroutine handler's captures
    // stay put while it waits, whatever happens to this list.
    auto shared = std::make_shared<Handler>(std::move(handler));
    handlers_.push_back([shared, running = running_](const std::shared_ptr<const Event>& event) {
      const E* matched = match<E>(*event);
      if (!matched) return false;
      using Result = std::invoke_result_t<Handler&, const E&>;
      if constexpr (std::is_same_v<Result, Task<>>) {
        detach(keepEvent(event, running, (*shared)(*matched)));
      } else {
        (*shared)(*matched);
      }
      return true;
    });
  }

 private:
  template <typename E>
  static const E* match(const Event& event) {
    if constexpr (std::is_same_v<E, Event>) {
      return &event;
    } else {
      return dynamic_cast<const E*>(&event);
    }
  }

  // The asynchronous handlers still running, and who waits for them to end.
  struct Running {
    int count = 0;
    std::vector<Completer<>> waiters;
  };

  // Counts the handler as running, keeping its event alive, until it ends.
  static Task<> keepEvent(std::shared_ptr<const Event> event, std::shared_ptr<Running> running, Task<> handling) {
    (void)event;
    struct Leave {
      std::shared_ptr<Running> running;
      ~Leave() {
        if (--running->count > 0) return;
        for (auto& waiter : std::exchange(running->waiters, {})) waiter.complete();
      }
    };
    ++running->count;
    Leave leave{running};
    co_await handling;
  }

  void dispatch(const std::shared_ptr<const Event>& event) {
    const std::weak_ptr<const bool> alive = alive_;
    bool handled = false;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      try {
        handled = handlers_[i](event) || handled;
      } catch (...) {
        handled = true;
        reportUnhandledError(std::current_exception());
      }
      if (alive.expired()) return;  // a handler dropped this holder
    }
    if (!handled) {
      reportUnhandledError(
          std::make_exception_ptr(std::logic_error("an event arrived that no handler is registered for")));
    }
  }

  std::vector<std::function<bool(const std::shared_ptr<const Event>&)>> handlers_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  std::shared_ptr<Running> running_ = std::make_shared<Running>();
};

}  // namespace tavro::platform
