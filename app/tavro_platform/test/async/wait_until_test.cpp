#include <tavro_platform/testing/loop.hpp>

#include <glib.h>
#include <gtest/gtest.h>

namespace tavro::platform::testing {
namespace {

using namespace std::chrono_literals;

// A condition that lays out a view may change what it measures: the wait
// answers with what it saw when it stopped, not with a new look.
TEST(WaitUntil, AnswersWithTheLookThatEndedTheWait) {
  int asked = 0;
  const auto holdsOnlyTheFirstTime = [&] { return ++asked == 1; };
  EXPECT_TRUE(waitUntil(holdsOnlyTheFirstTime, 1s));

  bool fired = false;
  g_timeout_add(
      5,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &fired);
  EXPECT_TRUE(waitUntil([&] { return fired; }, 10s)) << "a source of the loop made it hold";

  EXPECT_FALSE(waitUntil([] { return false; }, 20ms));
}

}  // namespace
}  // namespace tavro::platform::testing
