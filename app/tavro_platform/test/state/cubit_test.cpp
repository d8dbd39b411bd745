/*
 * Checks how a cubit turns emitted states into a current state and a stream. The fixture
 * subscribes before each test and records the counts it hears and the end of the stream; the loop
 * must be drained before the listener has heard anything. Equality looks at the count alone, so
 * the note shows which of two equal states was kept.
 */
#include "tavro_platform/state/cubit.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::platform {
namespace {

using testing::runUntilIdle;

// A state whose note takes no part in equality, as some holders' states
// carry objects that do not count.
struct Counter {
  int count = 0;
  std::string note;
  bool operator==(const Counter& other) const { return count == other.count; }
};

class CounterCubit : public Cubit<Counter> {
 public:
  CounterCubit() : Cubit(Counter{}) {}
  void set(int count, std::string note = "") { emit(Counter{count, std::move(note)}); }
};

class CubitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    subscription = cubit.stream().listen([this](const Counter& state) { emitted.push_back(state.count); }, nullptr,
                                         [this] { done = true; });
  }
  CounterCubit cubit;
  Subscription subscription;
  std::vector<int> emitted;
  bool done = false;
};

TEST_F(CubitTest, FirstEmitGoesOutEvenWhenEqualThenEqualStatesAreSuppressed) {
  // The first 0 equals the initial state and still goes out. After it, a state equal to the
  // current one is dropped, so 0, 0, 1, 1, 0 is heard as 0, 1, 0.
  cubit.set(0);
  cubit.set(0);
  cubit.set(1);
  cubit.set(1);
  cubit.set(0);
  runUntilIdle();
  EXPECT_EQ(emitted, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(cubit.state().count, 0);
}

TEST_F(CubitTest, SuppressedStateDoesNotReplaceTheCurrentOne) {
  cubit.set(1, "kept");
  cubit.set(1, "ignored");
  EXPECT_EQ(cubit.state().note, "kept");
}

TEST_F(CubitTest, StateChangesAtOnceButListenersHearItLater) {
  cubit.set(3);
  EXPECT_EQ(cubit.state().count, 3);
  EXPECT_TRUE(emitted.empty());
  runUntilIdle();
  EXPECT_EQ(emitted, std::vector<int>{3});
}

TEST_F(CubitTest, EmitsAfterCloseAreDroppedAndTheStreamEnds) {
  cubit.set(1);
  Task<> closing = cubit.close();
  // Close is done before the loop runs, yet the 1 emitted before it still reaches the listener in
  // the drain below.
  EXPECT_TRUE(closing.isDone());
  EXPECT_TRUE(cubit.isClosed());
  cubit.set(2);
  runUntilIdle();
  EXPECT_EQ(cubit.state().count, 1);
  EXPECT_EQ(emitted, std::vector<int>{1});
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace tavro::platform
