// The ring that the capture callback fills and the caller drains. The newest
// samples always win: a full ring overwrites its oldest unread sample and
// counts it as dropped.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace tavro::capture {

class CaptureRing {
 public:
  // Sixty seconds at 16,000 Hz.
  static constexpr uint64_t kCapacity = 960'000;

  // Discards every unread sample and sets the dropped count to 0.
  void reset();
  // Called on the capture thread; never allocates.
  void push(const float* samples, uint64_t count);
  // Copies up to max of the oldest unread samples into dst, oldest first.
  uint64_t read(float* dst, uint64_t max);
  uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  std::mutex mutex_;
  std::array<float, kCapacity> samples_{};
  uint64_t head_ = 0;   // index of the oldest unread sample
  uint64_t count_ = 0;  // unread samples
  // Read without the lock by tavro_capture_dropped.
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace tavro::capture
