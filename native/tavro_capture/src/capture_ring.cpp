#include "capture_ring.h"

#include <algorithm>

namespace tavro::capture {

void CaptureRing::reset() {
  std::lock_guard lock(mutex_);
  head_ = 0;
  count_ = 0;
  dropped_.store(0, std::memory_order_relaxed);
}

void CaptureRing::push(const float* samples, uint64_t count) {
  std::lock_guard lock(mutex_);
  for (uint64_t i = 0; i < count; ++i) {
    samples_[(head_ + count_) % kCapacity] = samples[i];
    if (count_ < kCapacity) {
      ++count_;
    } else {
      // The store just overwrote the oldest unread sample.
      head_ = (head_ + 1) % kCapacity;
      dropped_.fetch_add(1, std::memory_order_relaxed);
    }
  }
}

uint64_t CaptureRing::read(float* dst, uint64_t max) {
  std::lock_guard lock(mutex_);
  const uint64_t n = std::min(count_, max);
  // At most two pieces: up to the end of the array, then from its start.
  const uint64_t first = std::min(n, kCapacity - head_);
  std::copy_n(samples_.begin() + head_, first, dst);
  std::copy_n(samples_.begin(), n - first, dst + first);
  head_ = (head_ + n) % kCapacity;
  count_ -= n;
  return n;
}

}  // namespace tavro::capture
