/*
 * Written samples wait in a queue, pass through SoundTouch in chunks, and leave through render(),
 * which pulls only as much as the period needs. One mutex covers the queue, the stretcher and the
 * counters; render() merely tries it, while the other callers wait. Each rendered period
 * recomputes the position as the samples fed less those still held, so it counts written samples
 * at whatever tempo.
 */
#include "tempo_stream.h"

#include <algorithm>
#include <cmath>

namespace tavro::audio {
namespace {

// SoundTouch settings for speech: short sequences keep syllables intact.
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;

// A tempo of zero would never finish a run, and extreme ones only garble speech.
constexpr double kSlowestTempo = 0.25;
constexpr double kFastestTempo = 4.0;

}  // namespace

int64_t playback_position(int64_t fed, uint32_t processed, uint32_t unprocessed, double tempo) {
  // With 1000 fed, 200 output samples waiting at tempo 2.0 and 100 input samples unprocessed, 500
  // are held and the position is 500.
  const double held = static_cast<double>(processed) * tempo + static_cast<double>(unprocessed);
  return fed - static_cast<int64_t>(std::trunc(held));
}

TempoStream::TempoStream(uint32_t sample_rate) {
  stretcher_.setSampleRate(sample_rate);
  stretcher_.setChannels(1);
  stretcher_.setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
  stretcher_.setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
  stretcher_.setSetting(SETTING_OVERLAP_MS, kOverlapMs);
}

void TempoStream::write(const float* samples, int32_t count) {
  if (!samples || count <= 0) return;
  std::lock_guard lock(mutex_);
  pending_.insert(pending_.end(), samples, samples + count);
  written_ += count;
}

void TempoStream::set_tempo(double tempo) {
  // std::clamp would hand NaN back unchanged, so it has to be stopped before that call.
  if (!std::isfinite(tempo) || tempo <= 0.0) return;
  tempo = std::clamp(tempo, kSlowestTempo, kFastestTempo);
  std::lock_guard lock(mutex_);
  tempo_ = tempo;
  stretcher_.setTempo(tempo);
}

int64_t TempoStream::written() {
  std::lock_guard lock(mutex_);
  return written_;
}

void TempoStream::clear() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  stretcher_.clear();
  // Discarded samples count as fed. Otherwise the next render, with nothing held, would move the
  // position back to the old fed_.
  fed_ = written_;
  position_.store(written_, std::memory_order_relaxed);
}

void TempoStream::feed_chunk() {
  // 1200 queued samples go in as 512, 512 and 176. The copy is needed because a deque is not
  // contiguous and putSamples reads a plain array.
  const size_t count = std::min(pending_.size(), kChunk);
  std::copy_n(pending_.begin(), count, scratch_.begin());
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
  stretcher_.putSamples(scratch_.data(), static_cast<unsigned>(count));
  fed_ += static_cast<int64_t>(count);
}

uint32_t TempoStream::render(float* out, uint32_t frames) {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    std::fill_n(out, frames, 0.0f);
    return 0;
  }
  uint32_t got = 0;
  while (frames > 0) {
    got += stretcher_.receiveSamples(out + got, frames - got);
    if (got >= frames) break;
    if (pending_.empty()) {
      // The producer has nothing more for now: play out what the stretcher holds.
      if (stretcher_.numUnprocessedSamples() > 0 || stretcher_.numSamples() > 0) {
        stretcher_.flush();
        // Whatever the flush yields beyond this period stays in the stretcher, and the next call
        // receives it first.
        got += stretcher_.receiveSamples(out + got, frames - got);
      }
      break;
    }
    feed_chunk();
  }
  std::fill(out + got, out + frames, 0.0f);
  position_.store(playback_position(fed_, stretcher_.numSamples(), stretcher_.numUnprocessedSamples(), tempo_),
                  std::memory_order_relaxed);
  return got;
}

}  // namespace tavro::audio
