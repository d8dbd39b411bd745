#include "capture_ring.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace tavro::capture {
namespace {

constexpr uint64_t kCapacity = CaptureRing::kCapacity;

// Feeds the ring numbered samples (1, 2, 3, ...) so that every read shows
// which captured samples it returned and in what order.
class CaptureRingTest : public testing::Test {
 protected:
  void capture(uint64_t count) {
    std::vector<float> period(count);
    for (float& sample : period) sample = static_cast<float>(++captured_);
    ring_->push(period.data(), period.size());
  }

  std::vector<float> read(uint64_t max) {
    std::vector<float> out(max);
    out.resize(ring_->read(out.data(), max));
    return out;
  }

  // The samples numbered first, first + 1, ..., first + count - 1.
  static std::vector<float> numbered(uint64_t first, uint64_t count) {
    std::vector<float> out(count);
    for (uint64_t i = 0; i < count; ++i) out[i] = static_cast<float>(first + i);
    return out;
  }

  std::unique_ptr<CaptureRing> ring_ = std::make_unique<CaptureRing>();
  uint64_t captured_ = 0;
};

TEST_F(CaptureRingTest, KeepsTheNewestSamplesAndCountsTheOverwrittenOnes) {
  capture(kCapacity);
  capture(100);
  EXPECT_EQ(ring_->dropped(), 100u);
  const std::vector<float> all = read(1'000'000);
  EXPECT_EQ(all, numbered(101, kCapacity));
  EXPECT_TRUE(read(10).empty());
}

TEST_F(CaptureRingTest, ShortReadsTakeTheOldestAndLeaveTheRest) {
  capture(500);
  EXPECT_EQ(read(200), numbered(1, 200));
  capture(50);
  EXPECT_EQ(read(1000), numbered(201, 350));
  EXPECT_EQ(ring_->dropped(), 0u);
}

TEST_F(CaptureRingTest, ReadsAcrossTheEndOfTheArrayKeepCaptureOrder) {
  capture(kCapacity - 10);
  ASSERT_EQ(read(kCapacity).size(), kCapacity - 10);
  capture(30);  // 10 at the end of the array, 20 from its start
  EXPECT_EQ(read(25), numbered(kCapacity - 9, 25));
  EXPECT_EQ(read(25), numbered(kCapacity + 16, 5));
}

TEST_F(CaptureRingTest, OverwritingWhileWrappedDropsTheOldestFirst) {
  capture(kCapacity / 2);
  read(kCapacity / 4);
  capture(kCapacity);  // overfills by a quarter, wrapping the array
  EXPECT_EQ(ring_->dropped(), kCapacity / 4);
  EXPECT_EQ(read(kCapacity), numbered(kCapacity / 2 + 1, kCapacity));
}

TEST_F(CaptureRingTest, ResetDiscardsUnreadSamplesAndTheDroppedCount) {
  capture(kCapacity + 7);
  ring_->reset();
  EXPECT_EQ(ring_->dropped(), 0u);
  EXPECT_TRUE(read(10).empty());
  capture(3);
  EXPECT_EQ(read(10), numbered(kCapacity + 8, 3));
}

}  // namespace
}  // namespace tavro::capture
