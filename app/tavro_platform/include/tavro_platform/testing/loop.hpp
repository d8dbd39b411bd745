#pragma once

#include "tavro_platform/async/task.hpp"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>

// Drives the main loop from tests, which own no GTK main loop of their own.
namespace tavro::platform::testing {

// Runs everything the main loop has ready, until nothing is left.
void runUntilIdle();

// Runs the loop until the task finishes and returns its result (or throws
// its exception). Fails if the loop goes idle first: the task waits for
// something that will never come without the test's help.
template <typename T>
T runUntilDone(Task<T>& task) {
  runUntilIdle();
  if (!task.isDone()) throw std::logic_error("the task is still waiting with the loop idle");
  return task.result();
}

template <typename T>
T runUntilDone(Task<T>&& task) {
  return runUntilDone(task);
}

// For tasks that wait on something outside the process (a socket, a
// thread): blocks on the loop until the task finishes, or fails after limit.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

template <typename T>
T waitUntilDone(Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  if (!waitUntil([&] { return task.isDone(); }, limit)) {
    throw std::logic_error("the task did not finish in time");
  }
  return task.result();
}

template <typename T>
T waitUntilDone(Task<T>&& task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  return waitUntilDone(task, limit);
}

// The tests' usual way to wait for a task: waitUntilDone with its limit.
template <typename T>
T await(Task<T> task) {
  return waitUntilDone(task);
}

}  // namespace tavro::platform::testing
