#include "tavro_platform/async/event_loop.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace tavro::platform {
namespace {

// Busy for a few hundred nanoseconds at most, to vary which thread is first.
void spin(int turns) {
  std::atomic<int> count = 0;
  while (count.fetch_add(1, std::memory_order_relaxed) < turns) {
  }
}

// A test drives the loop with runUntilIdle and then looks at what it posted;
// a worker posting at the same moment must not leave the test's own call
// waiting for a source that the worker has yet to attach.
TEST(PostToLoop, RunUntilIdleRunsWhatTheLoopsThreadPostedWhileAWorkerPosts) {
  constexpr int kRounds = 10000;
  constexpr int kWorkersPosts = 4;  // a round
  std::atomic<int> round = 0;
  std::atomic<int> workersRun = 0;
  std::thread worker([&] {
    std::minstd_rand random(7);
    for (int seen = 1; seen <= kRounds; ++seen) {
      while (round.load() < seen) std::this_thread::yield();
      for (int post = 0; post < kWorkersPosts; ++post) {
        spin(static_cast<int>(random() % 64));
        postToLoop([&] { ++workersRun; });
      }
    }
  });
  std::minstd_rand random(11);
  int leftBehind = 0;
  for (int next = 1; next <= kRounds; ++next) {
    bool ran = false;
    round = next;
    spin(static_cast<int>(random() % 64));
    postToLoop([&] { ran = true; });
    testing::runUntilIdle();
    if (!ran) ++leftBehind;
    while (workersRun.load() < next * kWorkersPosts) g_main_context_iteration(nullptr, TRUE);
  }
  worker.join();
  EXPECT_EQ(leftBehind, 0) << "of " << kRounds << " calls posted before runUntilIdle";
}

}  // namespace
}  // namespace tavro::platform
