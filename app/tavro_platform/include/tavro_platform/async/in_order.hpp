#pragma once

#include "tavro_platform/async/task.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <exception>
#include <type_traits>
#include <utility>

// Many requests to a worker, a few at a time. Tasks start when they are
// made, so while the main loop waits for the first result the next requests
// already queue on their threads: a chain of requests costs about one round
// trip through the loop, not one each.
namespace tavro::platform {

// Makes the task start(i) for every index i below count, with at most width
// of them unfinished at once, and hands their results to take(i, result)
// strictly in index order (take(i) alone for tasks without a result).
//
// When a task or take fails, no further task starts; those already started
// are still awaited, so that none reports to the error observer, and the
// first failure in index order is rethrown.
template <typename Start, typename Take>
Task<void> forEachInOrder(std::size_t count, std::size_t width, Start start, Take take) {
  using Started = std::invoke_result_t<Start&, std::size_t>;
  width = std::max<std::size_t>(width, 1);
  std::deque<std::pair<std::size_t, Started>> running;
  std::exception_ptr failure;
  std::size_t failedAt = count;
  const auto fail = [&](std::size_t index) {
    if (index < failedAt) failedAt = index, failure = std::current_exception();
  };
  for (std::size_t next = 0; next < count || !running.empty();) {
    while (!failure && next < count && running.size() < width) {
      try {
        running.emplace_back(next, start(next));
      } catch (...) {
        fail(next);
      }
      ++next;
    }
    if (running.empty()) break;
    const std::size_t index = running.front().first;
    Started task = std::move(running.front().second);
    running.pop_front();
    try {
      if constexpr (std::is_void_v<decltype(task.result())>) {
        co_await task;
        if (!failure) take(index);
      } else {
        auto result = co_await task;
        if (!failure) take(index, std::move(result));
      }
    } catch (...) {
      fail(index);
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tavro::platform
