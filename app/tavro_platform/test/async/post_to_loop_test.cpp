#include "tavro_platform/async/event_loop.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/testing/post_steps.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavro::platform {
namespace {

using testing::PostStep;

// A worker's post held with its call queued and its source not attached,
// until the loop's thread has either run the loop until idle or found the
// queue taken and waits for it.
std::atomic<std::thread::id> heldThread;
std::atomic<bool> workerHeld = false;
std::atomic<bool> loopsThreadWaits = false;
std::atomic<bool> loopsThreadIdle = false;

void holdTheWorkersPost(PostStep step) {
  if (std::this_thread::get_id() != heldThread.load()) {
    if (step == PostStep::waitingForQueue) loopsThreadWaits = true;
    return;
  }
  if (step != PostStep::queued) return;
  workerHeld = true;
  while (!loopsThreadWaits.load() && !loopsThreadIdle.load()) std::this_thread::yield();
}

// A test drives the loop with runUntilIdle and then looks at what it posted;
// a worker posting at the same moment must not leave the test's own call
// waiting for a source that the worker has yet to attach.
TEST(PostToLoop, RunUntilIdleRunsWhatTheLoopsThreadPostedWhileAWorkerPosts) {
  workerHeld = loopsThreadWaits = loopsThreadIdle = false;
  testing::observePosts(holdTheWorkersPost);
  std::atomic<bool> workersRan = false;
  std::thread worker([&] {
    heldThread = std::this_thread::get_id();
    postToLoop([&] { workersRan = true; });
  });
  while (!workerHeld.load()) std::this_thread::yield();

  bool ran = false;
  postToLoop([&] { ran = true; });
  testing::runUntilIdle();
  const bool ranBeforeIdle = ran;
  loopsThreadIdle = true;
  worker.join();
  testing::observePosts(nullptr);
  // Whatever was left behind runs before `ran` goes.
  while (!ran || !workersRan) g_main_context_iteration(nullptr, TRUE);
  EXPECT_TRUE(ranBeforeIdle) << "the loop went idle with its own thread's call still queued";
}

}  // namespace
}  // namespace tavro::platform
