#pragma once

#include "tavro_platform/async/cancellation.hpp"
#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/async/task.hpp"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// A thread for long or blocking work. The main loop hands it requests; it
// runs them one at a time in the order they came and posts each result back
// to the main loop, where the request's task resumes.
//
// Jobs share no mutable state with the main loop: what a job needs goes in
// by value, what it gives comes back as its result (or as messages it posts
// with postToLoop). State that lives on the thread (a database connection,
// an engine) belongs to the jobs alone, which run on one thread in turn.
//
// A worker stops cooperatively, never killed: close() sets the closing flag
// (the token every job receives is cancelled), fails every request that has
// not started with WorkerClosedError, lets the running job finish and joins
// the thread. Dropping the worker does the same and waits for the join.
namespace tavro::platform {

class WorkerClosedError : public CancelledError {
 public:
  WorkerClosedError() : CancelledError("The worker closed before the request could run.") {}
};

class Worker {
 public:
  explicit Worker(std::string name);
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs job(closing) on the worker thread, where closing is cancelled when
  // the worker closes. The task gives its result or its exception.
  template <typename F>
  auto run(F job) -> Task<std::invoke_result_t<F&, const CancellationToken&>> {
    using R = std::invoke_result_t<F&, const CancellationToken&>;
    Completer<R> reply;
    auto result = reply.task();
    auto shared = std::make_shared<F>(std::move(job));
    submit(
        [reply, shared](const CancellationToken& closing) {
          try {
            if constexpr (std::is_void_v<R>) {
              (*shared)(closing);
              reply.complete();
            } else {
              reply.complete((*shared)(closing));
            }
          } catch (...) {
            reply.fail(std::current_exception());
          }
        },
        [reply](std::exception_ptr refusal) { reply.fail(refusal); });
    return result;
  }

  // Completes when the thread has ended. Safe to call more than once.
  Task<> close();
  bool isClosing() const;
  // Whether no request waits or runs. A request's result is on its way to
  // the main loop before its worker turns idle.
  bool idle() const;

 private:
  struct Core;
  using Job = std::function<void(const CancellationToken&)>;
  using Refusal = std::function<void(std::exception_ptr)>;

  void submit(Job job, Refusal refuse);
  static Task<> awaitExit(std::shared_ptr<Core> core, Task<> exited);

  std::shared_ptr<Core> core_;
};

}  // namespace tavro::platform
