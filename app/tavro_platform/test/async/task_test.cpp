/*
 * Checks how tasks start, wait, hand on results and failures, and are settled through completers.
 * A task runs as soon as it is called, up to its first wait on something unfinished; settling a
 * completer does not resume the waiter, which goes on once runUntilDone or runUntilIdle runs the
 * loop. A failure goes to the awaiter, or to the error observer if nobody awaits the task.
 */
#include "tavro_platform/async/task.hpp"
#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavro::platform {
namespace {

using testing::runUntilDone;
using testing::runUntilIdle;

// Collects what reaches the error observer during one test.
class ErrorObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setErrorObserver([this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        observed.push_back(e.what());
      }
    });
  }
  void TearDown() override {
    // The loop is emptied while the observer is still set, so late failures land in this test's
    // list; the observer points to the fixture and has to be removed before that is destroyed.
    runUntilIdle();
    setErrorObserver(nullptr);
  }
  std::vector<std::string> observed;
};

using TaskTest = ErrorObserverTest;

// The completer is taken by value, so that it lives in the coroutine across the wait; copies share
// one state. co_await binds tighter than +, so 1 is added to the result.
Task<int> answerAfter(Completer<int> gate) { co_return co_await gate.task() + 1; }

TEST_F(TaskTest, StartsAtOnceAndRunsUntilItsFirstWait) {
  std::vector<std::string> steps;
  Completer<> gate;
  // The captures live in the lambda object, not in the coroutine, so the lambda is kept in a
  // variable that outlasts the task.
  auto body = [&]() -> Task<> {
    steps.push_back("started");
    co_await gate.task();
    steps.push_back("resumed");
  };
  Task<> task = body();
  EXPECT_EQ(steps, std::vector<std::string>{"started"});
  gate.complete();
  EXPECT_EQ(steps.size(), 1u) << "completing must not resume the waiter inside the call";
  runUntilDone(task);
  EXPECT_EQ(steps, (std::vector<std::string>{"started", "resumed"}));
}

TEST_F(TaskTest, AwaitingAFinishedTaskGivesItsValueAtOnce) {
  auto immediate = []() -> Task<int> { co_return 41; };
  auto outer = [&]() -> Task<int> { co_return co_await immediate() + 1; };
  Task<int> task = outer();
  // Nothing ran the loop, so neither wait was put off.
  EXPECT_TRUE(task.isDone());
  EXPECT_EQ(task.result(), 42);
}

TEST_F(TaskTest, ResultTravelsThroughNestedWaits) {
  Completer<int> gate;
  Task<int> task = answerAfter(gate);
  gate.complete(9);
  EXPECT_EQ(runUntilDone(task), 10);
}

TEST_F(TaskTest, ExceptionReachesTheAwaiterAndNotTheObserver) {
  Completer<> gate;
  auto failing = [&]() -> Task<int> {
    co_await gate.task();
    throw std::runtime_error("disk full");
  };
  auto outer = [&]() -> Task<std::string> {
    try {
      co_await failing();
    } catch (const std::runtime_error& e) {
      co_return std::string("caught ") + e.what();
    }
    co_return "not caught";
  };
  Task<std::string> task = outer();
  gate.complete();
  EXPECT_EQ(runUntilDone(task), "caught disk full");
  EXPECT_TRUE(observed.empty());
}

TEST_F(TaskTest, UnawaitedFailureReachesTheObserverAndTheProcessGoesOn) {
  Completer<> gate;
  auto failing = [&]() -> Task<> {
    co_await gate.task();
    throw std::runtime_error("nobody listens");
  };
  detach(failing());  // dropped while still running
  auto failsAtOnce = []() -> Task<> {
    throw std::runtime_error("failed at once");
    // Never reached, but it makes the lambda a coroutine, so the exception is kept in the task
    // instead of leaving the call.
    co_return;
  };
  { Task<> dropped = failsAtOnce(); }  // dropped after finishing, never awaited
  // Dropping a task that has already failed reports it at once, without the loop, while the
  // detached one still waits for its gate.
  EXPECT_EQ(observed, std::vector<std::string>{"failed at once"});
  gate.complete();
  runUntilIdle();
  EXPECT_EQ(observed, (std::vector<std::string>{"failed at once", "nobody listens"}));
}

TEST_F(TaskTest, DroppedTaskStillRunsToTheEnd) {
  Completer<> gate;
  bool finished = false;
  auto body = [&]() -> Task<> {
    co_await gate.task();
    finished = true;
  };
  detach(body());
  gate.complete();
  runUntilIdle();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(observed.empty());
}

TEST_F(TaskTest, CompleterSettledFromAnotherThreadResumesOnTheLoop) {
  Completer<std::thread::id> gate;
  auto body = [&]() -> Task<std::pair<std::thread::id, std::thread::id>> {
    auto workerId = co_await gate.task();
    co_return std::pair{workerId, std::this_thread::get_id()};
  };
  auto task = body();
  std::thread worker([gate] { gate.complete(std::this_thread::get_id()); });
  // Read before the join, after which the thread object no longer has the worker's id.
  const auto workerId = worker.get_id();
  worker.join();
  const auto [reported, resumedOn] = runUntilDone(task);
  EXPECT_EQ(reported, workerId);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, CompleterSettlesOnceAndFailsWhenAbandoned) {
  Task<int> first;
  {
    Completer<int> gate;
    first = gate.task();
    gate.complete(1);
    // The first result stands: settling again, by value or by failure, is ignored without an
    // error.
    gate.complete(2);
    gate.fail(std::make_exception_ptr(std::runtime_error("late")));
  }
  EXPECT_EQ(runUntilDone(first), 1);

  // The only completer is a temporary that is gone at the end of the statement, so nothing is left
  // that could settle the task.
  Task<int> abandoned;
  { abandoned = Completer<int>().task(); }
  EXPECT_THROW(runUntilDone(abandoned), AbandonedError);
}

TEST_F(TaskTest, RunUntilDoneRefusesATaskThatCanNeverFinish) {
  Completer<> gate;
  Task<> waiting = gate.task();
  // Nobody has settled the gate, so running the loop could wait forever; the call throws instead
  // and leaves the task usable, as the second call shows.
  EXPECT_THROW(runUntilDone(waiting), std::logic_error);
  gate.complete();
  runUntilDone(waiting);
}

}  // namespace
}  // namespace tavro::platform
