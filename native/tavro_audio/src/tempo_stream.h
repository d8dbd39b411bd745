// The queue and time stretcher behind one playback stream, and the
// position of playback in samples of the stream that was written.
#pragma once

#include <SoundTouch.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

namespace tavro::audio {

// Position of playback given the samples fed to the stretcher and what it
// still holds: `processed` output samples (each worth `tempo` input samples)
// and `unprocessed` input samples.
int64_t playback_position(int64_t fed, uint32_t processed, uint32_t unprocessed, double tempo);

class TempoStream {
 public:
  explicit TempoStream(uint32_t sample_rate);

  void write(const float* samples, int32_t count);
  void set_tempo(double tempo);
  int64_t written();
  // Read without the lock.
  int64_t position() const { return position_.load(std::memory_order_relaxed); }
  void clear();

  // Fills `frames` samples of `out` for the device and returns how many came
  // from the stream; the rest is silence. Never waits for the lock: while
  // another thread holds it, the whole period is silence and the position
  // stays. An empty queue ends the run: the stretcher is flushed at once.
  uint32_t render(float* out, uint32_t frames);

 private:
  // Lets the tests hold the lock, as a writer would, while a period renders.
  friend struct TempoStreamLockForTest;

  // Samples handed to the stretcher at a time.
  static constexpr size_t kChunk = 512;

  void feed_chunk();

  std::mutex mutex_;
  soundtouch::SoundTouch stretcher_;
  std::deque<float> pending_;
  double tempo_ = 1.0;
  int64_t written_ = 0;
  int64_t fed_ = 0;
  std::atomic<int64_t> position_{0};
  // Kept between periods so that the device thread does not allocate.
  std::array<float, kChunk> scratch_{};
};

}  // namespace tavro::audio
