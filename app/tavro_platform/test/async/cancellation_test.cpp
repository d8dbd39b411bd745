#include "tavro_platform/async/cancellation.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavro::platform {
namespace {

// One case of a callback's life: when it is registered, whether its
// registration is dropped before the cancel, and how often it has run once
// the token is cancelled (and stays so through a second cancel).
struct CallbackCase {
  std::string name;
  bool registerAfterCancel;
  bool dropRegistration;
  int runs;
};

class CancellationCallback : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(CancellationCallback, RunsAsOftenAsItsRegistrationSays) {
  const CallbackCase& c = GetParam();
  CancellationSource source;
  int runs = 0;
  std::optional<CancelRegistration> registration;
  auto registerCallback = [&] { registration.emplace(source.token().onCancel([&] { ++runs; })); };

  if (!c.registerAfterCancel) registerCallback();
  if (c.dropRegistration) registration.reset();
  EXPECT_EQ(runs, 0) << "nothing runs before the cancel";

  source.cancel();
  if (c.registerAfterCancel) registerCallback();  // runs inside onCancel
  EXPECT_EQ(runs, c.runs);

  source.cancel();  // a second cancel runs nothing again
  EXPECT_EQ(runs, c.runs);
}

INSTANTIATE_TEST_SUITE_P(Registrations, CancellationCallback,
                         ::testing::Values(CallbackCase{"RegisteredBeforeCancelRunsOnce", false, false, 1},
                                           CallbackCase{"RegisteredAfterCancelRunsAtOnce", true, false, 1},
                                           CallbackCase{"DroppedRegistrationNeverRuns", false, true, 0}),
                         [](const ::testing::TestParamInfo<CallbackCase>& info) { return info.param.name; });

TEST(CancellationToken, ThrowsCancelledErrorOnlyOnceCancelled) {
  CancellationSource source;
  const CancellationToken token = source.token();
  EXPECT_FALSE(token.isCancelled());
  EXPECT_NO_THROW(token.throwIfCancelled());
  source.cancel();
  EXPECT_TRUE(token.isCancelled());
  EXPECT_TRUE(source.isCancelled());
  EXPECT_THROW(token.throwIfCancelled(), CancelledError);
}

TEST(CancellationToken, DefaultTokenIsNeverCancelledAndNeverRunsItsCallback) {
  const CancellationToken token;
  bool ran = false;
  CancelRegistration registration = token.onCancel([&] { ran = true; });
  EXPECT_FALSE(token.isCancelled());
  EXPECT_NO_THROW(token.throwIfCancelled());
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tavro::platform
