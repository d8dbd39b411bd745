#pragma once

#include "tavro_platform/async/task.hpp"
#include "tavro_platform/async/worker.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// Work that would hold the main loop long where no worker is at hand, such
// as making, reading or freeing the record of a change set of 150,000 items:
// run on a thread made for it, which ends once the work has.
namespace tavro::platform {

namespace detail {
template <typename R>
Task<R> closingAfter(std::shared_ptr<Worker> worker, Task<R> running) {
  std::exception_ptr failure;
  std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
  try {
    if constexpr (std::is_void_v<R>) {
      co_await running;
      result = true;
    } else {
      result = co_await running;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  Task<> closing = worker->close();
  co_await closing;
  if (failure) std::rethrow_exception(failure);
  if constexpr (std::is_void_v<R>) {
    co_return;
  } else {
    co_return std::move(*result);
  }
}
}  // namespace detail

template <typename F>
auto onThreadOfItsOwn(std::string name, F job) -> Task<std::invoke_result_t<F&>> {
  auto worker = std::make_shared<Worker>(std::move(name));
  auto running = worker->run([job = std::move(job)](const CancellationToken&) mutable { return job(); });
  return detail::closingAfter(std::move(worker), std::move(running));
}

}  // namespace tavro::platform
