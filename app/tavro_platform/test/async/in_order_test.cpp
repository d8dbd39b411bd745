/*
 * Drives forEachInOrder with tasks that wait on completers, so a test chooses the order in which
 * they finish and sees which ones start, in which order results are taken and which failure comes
 * out. The calls pass a count, a width, a function that starts the task of an index and one that
 * takes its result. Completing or failing a gate only settles it; the tasks go on while
 * waitUntilDone runs the loop.
 */
#include "tavro_platform/async/in_order.hpp"
#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/testing/collected_errors.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::platform {
namespace {

using testing::waitUntilDone;

// Tasks that finish when the test settles their gates, in any order.
struct Gates {
  std::vector<Completer<int>> gates;
  std::size_t started = 0;
  std::size_t mostUnfinished = 0;
  std::size_t finished = 0;

  explicit Gates(std::size_t count) : gates(count) {}

  Task<int> run(std::size_t index) {
    ++started;
    mostUnfinished = std::max(mostUnfinished, started - finished);
    // A gate that fails throws here, so its task counts as started but not as finished.
    const int value = co_await gates[index].task();
    ++finished;
    co_return value;
  }
};

class ForEachInOrderTest : public ::testing::Test {
 protected:
  testing::CollectedErrors errors;
};

TEST_F(ForEachInOrderTest, TakesResultsInIndexOrderWithAtMostWidthUnfinished) {
  Gates gates(6);
  std::vector<std::pair<std::size_t, int>> taken;
  Task<void> all = forEachInOrder(
      6, 2, [&](std::size_t i) { return gates.run(i); },
      [&](std::size_t i, int value) { taken.emplace_back(i, value); });
  EXPECT_EQ(gates.started, 2u) << "only the first two start at once";
  // Later tasks finishing first must not change the order of the results.
  gates.gates[1].complete(11);
  gates.gates[0].complete(10);
  // These gates are completed before their tasks start, since the loop has not run yet; each task
  // then finds its gate already settled.
  for (std::size_t i = 5; i >= 2; --i) gates.gates[i].complete(static_cast<int>(10 + i));
  waitUntilDone(all);
  EXPECT_EQ(gates.mostUnfinished, 2u);
  const std::vector<std::pair<std::size_t, int>> expected = {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}};
  EXPECT_EQ(taken, expected);
}

TEST_F(ForEachInOrderTest, FirstFailureInIndexOrderWinsAndStartedTasksAreStillAwaited) {
  Gates gates(5);
  std::vector<std::size_t> taken;
  Task<void> all = forEachInOrder(
      5, 3, [&](std::size_t i) { return gates.run(i); }, [&](std::size_t i, int) { taken.push_back(i); });
  gates.gates[0].complete(0);
  // Index 2 fails before index 1 does: index 1's failure is the earlier one.
  gates.gates[2].fail(std::make_exception_ptr(std::runtime_error("second")));
  gates.gates[1].fail(std::make_exception_ptr(std::runtime_error("first")));
  gates.gates[3].fail(std::make_exception_ptr(std::runtime_error("third")));
  try {
    waitUntilDone(all);
    FAIL() << "the failure must reach the caller";
  } catch (const std::runtime_error& error) {
    // All three failures have the same type, so the text is what tells which one came through.
    EXPECT_EQ(std::string(error.what()), "first");
  }
  EXPECT_EQ(taken, std::vector<std::size_t>{0});
  // Indexes 0 to 2 start at once, taking result 0 makes room for index 3, and then the failure of
  // index 1 is met: four started in all.
  EXPECT_EQ(gates.started, 4u) << "index 4 never starts once a failure is known";
  EXPECT_TRUE(errors.messages().empty()) << "no started task is left unawaited";
}

TEST_F(ForEachInOrderTest, AFailingTakeStopsTheRestAndTasksWithoutResultsWork) {
  std::vector<Completer<>> gates(3);
  std::vector<std::size_t> taken;
  // The width may be larger than the count, and with tasks that give no value the second function
  // gets the index alone.
  Task<void> all = forEachInOrder(
      3, 4, [&](std::size_t i) { return gates[i].task(); },
      [&](std::size_t i) {
        taken.push_back(i);
        if (i == 1) throw std::invalid_argument("refused");
      });
  for (Completer<>& gate : gates) gate.complete();
  EXPECT_THROW(waitUntilDone(all), std::invalid_argument);
  EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1}));
  Task<void> none = forEachInOrder(
      0, 4, [&](std::size_t i) { return gates[i].task(); }, [](std::size_t) {});
  EXPECT_NO_THROW(waitUntilDone(none));
}

}  // namespace
}  // namespace tavro::platform
