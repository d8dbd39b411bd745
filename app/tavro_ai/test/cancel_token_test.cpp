/*
 * Takes a cancel token and a copy of it through one cancellation on the test loop: a wait begun on
 * the copy stays pending until the original is cancelled, and cancelling twice leaves both
 * cancelled.
 */
#include "tavro_ai/llm/cancel_token.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

namespace tavro::ai {
namespace {

using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;

TEST(CancelToken, CancelsOnceAndCopiesShareTheState) {
  CancelToken token;
  CancelToken copy = token;
  EXPECT_FALSE(copy.isCancelled());
  auto waiting = copy.whenCancelled();
  runUntilIdle();
  EXPECT_FALSE(waiting.isDone());
  token.cancel();
  token.cancel();
  EXPECT_TRUE(copy.isCancelled());
  EXPECT_TRUE(copy.token().isCancelled());
  runUntilDone(waiting);
  // Waiting on a token that already fired finishes too.
  runUntilDone(token.whenCancelled());
}

}  // namespace
}  // namespace tavro::ai
