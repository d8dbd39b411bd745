#pragma once

#include "tavro_platform/async/event_loop.hpp"
#include "tavro_platform/async/task.hpp"

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

// Completer<T>: turns a callback, a worker's reply or any other later event
// into a Task<T>. complete() and fail() may be called from any thread; the
// waiting task resumes on the main loop. Copies share one result; when the
// last copy goes away unsettled, the task fails with AbandonedError, so a
// waiter never hangs on work that can no longer finish.
namespace tavro::platform {

class AbandonedError : public std::runtime_error {
 public:
  AbandonedError() : std::runtime_error("The operation was abandoned before it finished.") {}
};

template <typename T = void>
class Completer {
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  struct State {
    std::mutex mutex;
    std::optional<Value> value;
    std::exception_ptr error;
    bool settled = false;
    std::coroutine_handle<> waiter;

    // Returns the waiter to resume, if one is waiting.
    std::coroutine_handle<> settle(std::optional<Value> result, std::exception_ptr failure) {
      std::lock_guard lock(mutex);
      if (settled) return {};
      settled = true;
      value = std::move(result);
      error = failure;
      return std::exchange(waiter, {});
    }
  };

  // Lives as long as some Completer copy does; fails the state when the last goes.
  struct Owner {
    std::shared_ptr<State> state = std::make_shared<State>();
    ~Owner() { resumeLater(state->settle(std::nullopt, std::make_exception_ptr(AbandonedError()))); }
  };

  struct Awaitable {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> waiting) {
      std::lock_guard lock(state->mutex);
      if (state->settled) return false;
      state->waiter = waiting;
      return true;
    }
    T await_resume() {
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return std::move(*state->value);
    }
  };

  static void resumeLater(std::coroutine_handle<> waiter) {
    if (waiter) postToLoop([waiter] { waiter.resume(); });
  }

  static Task<T> wait(std::shared_ptr<State> state) {
    // A named awaitable: g++ 12 destroys a braced temporary in a co_await
    // expression too early.
    Awaitable settled{std::move(state)};
    co_return co_await settled;
  }

 public:
  Completer() : owner_(std::make_shared<Owner>()) {}

  // The task that finishes with this completer's result. Call once.
  Task<T> task() const { return wait(owner_->state); }

  template <typename U = T>
  requires(!std::is_void_v<U>) void complete(U value) const {
    resumeLater(owner_->state->settle(Value(std::move(value)), nullptr));
  }
  void complete() const requires std::is_void_v<T> { resumeLater(owner_->state->settle(Value{}, nullptr)); }
  void fail(std::exception_ptr error) const { resumeLater(owner_->state->settle(std::nullopt, error)); }

  bool isSettled() const {
    std::lock_guard lock(owner_->state->mutex);
    return owner_->state->settled;
  }

 private:
  std::shared_ptr<Owner> owner_;
};

}  // namespace tavro::platform
