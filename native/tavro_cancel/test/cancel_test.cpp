// Drives libtavro_cancel through dlopen, as the local speech engine worker does.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

namespace {

using CancelRequested = bool (*)(const int32_t*);

class CancelLibrary : public testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(TAVRO_CANCEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    requested_ = reinterpret_cast<CancelRequested>(dlsym(handle_, "tavro_cancel_requested"));
    ASSERT_NE(requested_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }

  void* handle_ = nullptr;
  CancelRequested requested_ = nullptr;
};

TEST_F(CancelLibrary, AnyNonZeroFlagAsksToStop) {
  struct Case {
    int32_t flag;
    bool requested;
  };
  const Case cases[] = {
      {0, false},
      {1, true},
      {-1, true},
      {std::numeric_limits<int32_t>::max(), true},
      {std::numeric_limits<int32_t>::min(), true},
  };
  for (const Case& c : cases) {
    const int32_t flag = c.flag;
    EXPECT_EQ(requested_(&flag), c.requested) << "flag " << c.flag;
  }
}

// The engine polls in a loop while the worker sets the flag from another
// thread: every call must read the flag afresh.
TEST_F(CancelLibrary, SeesAFlagSetByAnotherThread) {
  int32_t flag = 0;
  std::atomic<bool> polling{false};
  std::thread owner([&] {
    while (!polling.load()) std::this_thread::yield();
    __atomic_store_n(&flag, 1, __ATOMIC_RELAXED);
  });
  EXPECT_FALSE(requested_(&flag));
  polling.store(true);
  // A library that read the flag once would keep this loop going for ever:
  // it gives up after long enough for any thread to have been scheduled.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool seen = false;
  while (!(seen = requested_(&flag)) && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  owner.join();
  EXPECT_TRUE(seen) << "the flag set by the other thread was never seen";
  EXPECT_TRUE(requested_(&flag));
}

}  // namespace
