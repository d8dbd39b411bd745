/*
 * Checks the fake clock by starting timers, moving time on with advance and comparing what fired
 * with the time the clock showed at that moment.
 */
#include "tavro_platform/testing/fake_clock.hpp"
#include "tavro_platform/async/event_loop.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tavro::platform::testing {
namespace {

using namespace std::chrono_literals;

TEST(FakeClock, TimersFireAtExactlyTheirTimeInOrder) {
  FakeClock clock;
  const TimePoint start = clock.now();
  std::vector<std::pair<int, Duration>> fired;
  // Each callback keeps its own copy of the id and reads the clock as it runs, so the list shows
  // when a timer fired, not when advance returned.
  auto record = [&](int id) { return [&, id] { fired.emplace_back(id, clock.now() - start); }; };
  auto late = clock.startTimer(300ms, record(3));
  auto early = clock.startTimer(100ms, record(1));
  auto tie = clock.startTimer(100ms, record(2));

  clock.advance(99ms);
  EXPECT_TRUE(fired.empty());
  clock.advance(1ms);
  EXPECT_EQ(fired, (std::vector<std::pair<int, Duration>>{{1, 100ms}, {2, 100ms}}));
  // Goes from 100 ms to 1100 ms in one step, yet the callback must read 300 ms.
  clock.advance(1s);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[2], (std::pair<int, Duration>{3, 300ms}));
  EXPECT_EQ(clock.now() - start, 1100ms);
}

TEST(FakeClock, DroppedOrCancelledTimersNeverFire) {
  FakeClock clock;
  int fired = 0;
  auto cancelled = clock.startTimer(10ms, [&] { ++fired; });
  cancelled->cancel();
  EXPECT_FALSE(cancelled->isActive());
  {
    auto dropped = clock.startTimer(10ms, [&] { ++fired; });
  }
  clock.advance(1s);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(FakeClock, TimerStartedByAnotherFiresWithinTheSameAdvance) {
  FakeClock clock;
  const TimePoint start = clock.now();
  std::unique_ptr<Timer> second;
  Duration secondAt{};
  auto first = clock.startTimer(300ms, [&] {
    // Work posted to the loop by a timer finishes before later timers fire.
    postToLoop([&] { second = clock.startTimer(900ms, [&] { secondAt = clock.now() - start; }); });
  });
  // 300 ms + 900 ms is 1200 ms, so the second timer is due in this advance only if it starts while
  // the clock still reads 300 ms.
  clock.advance(1200ms);
  EXPECT_EQ(secondAt, 1200ms);
}

}  // namespace
}  // namespace tavro::platform::testing
