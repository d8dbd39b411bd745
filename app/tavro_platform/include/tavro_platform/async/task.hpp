#pragma once

#include "tavro_platform/async/event_loop.hpp"

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

// Task<T>: an asynchronous operation written as a C++20 coroutine.
//
// - A task starts as soon as it is called and runs until its first wait.
// - A task waiting on another resumes later on the main loop, never inside
//   the call that completed what it waited for.
// - An exception thrown in a task reaches whoever awaits it. A task that
//   nobody awaits (its Task object dropped, or destroyed without co_await)
//   reports its exception to the error observer instead.
// - Dropping a Task object does not stop the work: the coroutine runs on
//   and frees itself when it ends.
//
// With g++ 12, never co_await an expression that makes temporaries with
// destructors besides the task itself: a braced aggregate
// (co_await Awaiter{...}), a ?: (co_await f(c ? a() : b())), a lambda or a
// converted argument (co_await f([&] {...}), co_await f(std::string(x))).
// The compiler destroys such temporaries too early or twice. Build the task
// into a named variable first: Task<T> t = f(...); co_await t;
namespace tavro::platform {

template <typename T = void>
class Task;

namespace detail {

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool done = false;
  bool detached = false;  // the Task object is gone; the frame frees itself
  bool awaited = false;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> self) noexcept {
      TaskPromiseBase& promise = self.promise();
      promise.done = true;
      if (promise.continuation) {
        postToLoop([next = promise.continuation] { next.resume(); });
      } else if (promise.detached) {
        if (promise.error) reportUnhandledError(promise.error);
        self.destroy();
      }
    }
    void await_resume() noexcept {}
  };

  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;

  Task<T> get_return_object() noexcept;
  template <typename U>
  void return_value(U&& result) {
    value.emplace(std::forward<U>(result));
  }
  T take() {
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
  void take() {
    if (error) std::rethrow_exception(error);
  }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) noexcept : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { release(); }

  bool valid() const noexcept { return static_cast<bool>(handle_); }
  bool isDone() const noexcept { return handle_ && handle_.promise().done; }

  // The result of a finished task; rethrows its exception. Counts as
  // awaiting it. For code that knows the task is done (tests, loop drivers).
  T result() {
    if (!isDone()) throw std::logic_error("Task::result() on a task that has not finished");
    handle_.promise().awaited = true;
    return handle_.promise().take();
  }

  auto operator co_await() noexcept {
    struct Awaiter {
      Handle handle;
      bool await_ready() const noexcept { return handle.promise().done; }
      void await_suspend(std::coroutine_handle<> waiting) noexcept { handle.promise().continuation = waiting; }
      T await_resume() {
        handle.promise().awaited = true;
        return handle.promise().take();
      }
    };
    return Awaiter{handle_};
  }

 private:
  void release() noexcept {
    if (!handle_) return;
    auto& promise = handle_.promise();
    if (promise.done) {
      if (promise.error && !promise.awaited) reportUnhandledError(promise.error);
      handle_.destroy();
    } else {
      promise.detached = true;
    }
    handle_ = {};
  }

  Handle handle_;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// Starts a task whose result nobody waits for; its exception, if any, goes
// to the error observer.
template <typename T>
void detach(Task<T> task) {
  (void)task;  // dropping the Task object lets the coroutine run on by itself
}

}  // namespace tavro::platform
