#include "tavro_platform/async/loop_slices.hpp"
#include "tavro_platform/async/own_thread.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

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
