#include "tavro_platform/async/event_loop.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/testing/post_steps.hpp"

#include <dlfcn.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavro::platform {
namespace {

using testing::PostStep;

// A worker's post held inside its g_source_attach, the post's last call,
// until the loop's thread has either run the loop until idle or found the
// queue taken and waits for it. Holding it there rather than at a step of
// the post's own shows a queue let go before its source is attached,
// wherever the lock is let go.
std::atomic<std::thread::id> heldThread;
std::atomic<bool> workerHeld = false;
std::atomic<bool> loopsThreadWaits = false;
std::atomic<bool> loopsThreadIdle = false;

void noteTheLoopsThreadWaits(PostStep step) {
  if (step == PostStep::waitingForQueue && std::this_thread::get_id() != heldThread.load()) loopsThreadWaits = true;
}

}  // namespace
}  // namespace tavro::platform

// Stands in for GLib's own in this program, which calls through to it.
extern "C" guint g_source_attach(GSource* source, GMainContext* context) {
  using namespace tavro::platform;
  static const auto attach = reinterpret_cast<guint (*)(GSource*, GMainContext*)>(dlsym(RTLD_NEXT, "g_source_attach"));
  if (std::this_thread::get_id() == heldThread.load()) {
    workerHeld = true;
    while (!loopsThreadWaits.load() && !loopsThreadIdle.load()) std::this_thread::yield();
  }
  return attach(source, context);
}

namespace tavro::platform {
namespace {

// A test drives the loop with runUntilIdle and then looks at what it posted;
// a worker posting at the same moment must not leave the test's own call
// waiting for a source that the worker has yet to attach.
TEST(PostToLoop, RunUntilIdleRunsWhatTheLoopsThreadPostedWhileAWorkerPosts) {
  workerHeld = loopsThreadWaits = loopsThreadIdle = false;
  testing::observePosts(noteTheLoopsThreadWaits);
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
  heldThread = std::thread::id();
  testing::observePosts(nullptr);
  // Whatever was left behind runs before `ran` goes.
  while (!ran || !workersRan) g_main_context_iteration(nullptr, TRUE);
  EXPECT_TRUE(ranBeforeIdle) << "the loop went idle with its own thread's call still queued";
}

}  // namespace
}  // namespace tavro::platform
