/*
 * Exercises Worker from the main thread: each test queues callables with run() and drives the main
 * loop through waitUntilDone until the returned tasks settle. Together the tests fix the order of
 * requests, the thread a result resumes on, the moment idle() turns true, and what closing or
 * destruction does to running and queued jobs. Where a job must be caught midway, it sets a
 * promise once it runs and then blocks, so a request queued behind it is known to be still
 * waiting.
 */
#include "tavro_platform/async/worker.hpp"
#include "tavro_platform/testing/collected_errors.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavro::platform {
namespace {

using testing::waitUntilDone;

class WorkerTest : public ::testing::Test {
 protected:
  testing::CollectedErrors errors;
};

TEST_F(WorkerTest, RunsRequestsInOrderOnItsThreadAndAnswersOnTheLoop) {
  Worker worker("test-worker");
  std::vector<int> order;  // touched by the worker thread only, read after it closed
  auto request = [&](int n) {
    // n is captured by value because the job may run after this lambda has returned; order lives
    // in the test body, so a reference is enough.
    return worker.run([&order, n](const CancellationToken&) {
      order.push_back(n);
      return std::this_thread::get_id();
    });
  };
  Task<std::thread::id> first = request(1);
  Task<std::thread::id> second = request(2);
  // The task is taken by value so that the coroutine's frame owns it while suspended. The second
  // id is read after co_await, so it names the thread that resumed the coroutine, not the one that
  // ran the job.
  auto whereResumed = [](Task<std::thread::id> reply) -> Task<std::pair<std::thread::id, std::thread::id>> {
    const std::thread::id ranOn = co_await reply;
    co_return std::pair{ranOn, std::this_thread::get_id()};
  };
  auto [ranOn, resumedOn] = waitUntilDone(whereResumed(std::move(first)));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
  EXPECT_EQ(waitUntilDone(second), ranOn) << "one thread serves every request";
  waitUntilDone(worker.close());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Idle means nothing waits or runs, and the last result is by then on its
// way to the main loop: a test that waits for idle and an empty loop leaves
// no file work behind.
TEST_F(WorkerTest, TurnsIdleOnlyOnceItsLastResultIsOnTheLoop) {
  Worker worker("test-worker");
  EXPECT_TRUE(worker.idle());
  std::promise<void> started;
  std::promise<void> release;
  Task<int> first = worker.run([&started, &release](const CancellationToken&) {
    started.set_value();
    release.get_future().wait();
    return 1;
  });
  Task<int> second = worker.run([](const CancellationToken&) { return 2; });
  started.get_future().wait();
  EXPECT_FALSE(worker.idle()) << "one request runs and one waits";
  // Empties the loop while the first job is still blocked, so that what is pending after the
  // release can be put down to the results.
  testing::runUntilIdle();
  release.set_value();
  while (!worker.idle()) std::this_thread::yield();
  // Nothing has run the loop since the release: the wait above only yields, as waitUntil would
  // have delivered the results and spoiled both checks.
  EXPECT_FALSE(second.isDone());
  EXPECT_TRUE(g_main_context_pending(nullptr)) << "the results wait on the loop";
  EXPECT_EQ(waitUntilDone(first), 1);
  EXPECT_EQ(waitUntilDone(second), 2);
}

TEST_F(WorkerTest, AJobsExceptionReachesItsAwaiterAndTheWorkerGoesOn) {
  Worker worker("test-worker");
  // The return type is spelled out because a body that only throws would deduce void, not the int
  // that Task<int> needs.
  Task<int> failing = worker.run([](const CancellationToken&) -> int { throw std::runtime_error("locked"); });
  Task<> nothing = worker.run([](const CancellationToken&) {});
  EXPECT_THROW(waitUntilDone(failing), std::runtime_error);
  waitUntilDone(nothing);
  EXPECT_TRUE(errors.messages().empty());
}

TEST_F(WorkerTest, ClosingCancelsTheRunningJobAndFailsPendingRequests) {
  std::promise<void> started;
  Worker worker("test-worker");
  Task<std::string> running = worker.run([&started](const CancellationToken& closing) {
    std::promise<void> stop;
    // Registered before started is set, so the close cannot come before the callback is in place.
    // Declared after stop, the registration is also destroyed before the promise its callback
    // uses.
    auto registration = closing.onCancel([&stop] { stop.set_value(); });
    started.set_value();
    stop.get_future().wait();  // a long job that checks the closing flag
    return std::string(closing.isCancelled() ? "stopped early" : "ran to the end");
  });
  Task<int> pending = worker.run([](const CancellationToken&) { return 1; });
  started.get_future().wait();

  Task<> closing = worker.close();
  EXPECT_TRUE(worker.isClosing());
  Task<int> late = worker.run([](const CancellationToken&) { return 2; });

  waitUntilDone(closing);
  EXPECT_EQ(waitUntilDone(running), "stopped early");
  EXPECT_THROW(waitUntilDone(pending), WorkerClosedError);
  try {
    waitUntilDone(late);
    ADD_FAILURE() << "a request after close must fail";
  } catch (const CancelledError&) {
    // what each area's cancellation derives from
  }
  waitUntilDone(worker.close());  // a second close completes too
}

TEST_F(WorkerTest, DroppingAWorkerStopsItsJobFailsQueuedRequestsAndJoins) {
  // Declared outside the block so that both outcomes can be read after the worker is gone.
  Task<bool> running;
  Task<int> pending;
  {
    std::promise<void> started;  // outlives the worker, whose job sets it
    Worker worker("test-worker");
    running = worker.run([&started](const CancellationToken& closing) {
      std::promise<void> stop;
      auto registration = closing.onCancel([&stop] { stop.set_value(); });
      started.set_value();
      stop.get_future().wait();
      return closing.isCancelled();
    });
    pending = worker.run([](const CancellationToken&) { return 1; });
    // Without this wait the worker could be dropped before the first job began, and the test would
    // no longer cover a running job.
    started.get_future().wait();
  }
  EXPECT_TRUE(waitUntilDone(running));
  EXPECT_THROW(waitUntilDone(pending), WorkerClosedError);
}

}  // namespace
}  // namespace tavro::platform
