#include "tavro_platform/async/loop_slices.hpp"
#include "tavro_platform/async/own_thread.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavro::platform {
namespace {

using testing::waitUntilDone;

// The next slice begins only after what the loop had to do meanwhile: a
// call posted before the slice ends has run by the time the next begins.
TEST(LoopSlicesTest, TheNextSliceComesAfterWhatTheLoopHadWaiting) {
  std::vector<std::string> order;
  auto slicedWork = [&]() -> Task<void> {
    LoopSlices slices;
    order.push_back("first slice");
    postToLoop([&] { order.push_back("posted meanwhile"); });
    Task<void> waiting = slices.next();
    co_await waiting;
    order.push_back("next slice");
  };
  waitUntilDone(slicedWork());
  EXPECT_EQ(order, (std::vector<std::string>{"first slice", "posted meanwhile", "next slice"}));
}

// Input and the frame, which GDK queues at these priorities, go before the
// next slice even when they came after it was queued.
TEST(LoopSlicesTest, TheNextSliceComesAfterInputAndDrawingQueuedAfterIt) {
  constexpr int kInput = G_PRIORITY_DEFAULT;           // GDK_PRIORITY_EVENTS
  constexpr int kDrawing = G_PRIORITY_HIGH_IDLE + 20;  // GDK_PRIORITY_REDRAW
  std::vector<std::string> order;
  auto queue = [&order](int priority, std::string what) {
    auto* noted = new std::function<void()>([&order, what] { order.push_back(what); });
    g_idle_add_full(
        priority,
        [](gpointer call) -> gboolean {
          (*static_cast<std::function<void()>*>(call))();
          return G_SOURCE_REMOVE;
        },
        noted, [](gpointer call) { delete static_cast<std::function<void()>*>(call); });
  };
  auto slicedWork = [&]() -> Task<void> {
    LoopSlices slices;
    Task<void> waiting = slices.next();
    queue(kInput, "input");
    queue(kDrawing, "drawing");
    co_await waiting;
    order.push_back("next slice");
  };
  waitUntilDone(slicedWork());
  EXPECT_EQ(order, (std::vector<std::string>{"input", "drawing", "next slice"}));
}

TEST(OnThreadOfItsOwnTest, GivesTheJobsResultOrFailureFromAnotherThread) {
  const std::thread::id loop = std::this_thread::get_id();
  EXPECT_NE(waitUntilDone(onThreadOfItsOwn("test-own", [] { return std::this_thread::get_id(); })), loop);
  EXPECT_THROW(waitUntilDone(onThreadOfItsOwn("test-own", []() -> int { throw std::runtime_error("no"); })),
               std::runtime_error);
  bool ran = false;
  waitUntilDone(onThreadOfItsOwn("test-own", [&ran] { ran = true; }));
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tavro::platform
