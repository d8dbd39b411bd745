#pragma once

#include <tavro_dictation/mic_capture.hpp>
#include <tavro_platform/async/task.hpp>

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A microphone for view tests: its sources hear what the test queues, one
// block a read, and the steady sound when nothing is queued; the input
// records what was opened and how each source was started and stopped.
namespace tavro::ui::testing {

// A microphone that hears what the test queues: each read gives the next
// block, or the steady sound when nothing is queued.
class QueuedSource final : public dictation::PcmSource {
 public:
  struct Log {
    std::vector<int> rates;
    int stops = 0;
  };
  QueuedSource(std::deque<std::vector<float>>& queued, const std::vector<float>& steady, Log& log, bool busy)
      : queued_(queued), steady_(steady), log_(log), busy_(busy) {}
  void start(int sampleRate) override {
    if (busy_) throw dictation::MicrophoneBusy("The microphone is already capturing at 16000 Hz.");
    log_.rates.push_back(sampleRate);
  }
  std::vector<float> read() override {
    if (queued_.empty()) return steady_;
    std::vector<float> block = std::move(queued_.front());
    queued_.pop_front();
    return block;
  }
  void stop() override { ++log_.stops; }

 private:
  std::deque<std::vector<float>>& queued_;
  const std::vector<float>& steady_;
  Log& log_;
  bool busy_;
};

class QueuedInput final : public dictation::AudioInput {
 public:
  std::vector<std::string> devices() override { return {"USB Desk Microphone"}; }
  std::unique_ptr<dictation::PcmSource> open(const std::optional<std::string>& device) override {
    opened.push_back(device.value_or("(default)"));
    if (openFails) throw std::runtime_error("device busy");
    return std::make_unique<QueuedSource>(queued, steady, log, busy);
  }
  platform::Task<bool> permit() override { co_return allowed; }

  bool allowed = true;
  bool openFails = false;
  bool busy = false;
  std::vector<std::string> opened;
  std::deque<std::vector<float>> queued;
  // 100 ms of a quiet tone at the recorder's rate.
  std::vector<float> steady = tone(0.1f, 2400);
  QueuedSource::Log log;

  static std::vector<float> tone(float amplitude, std::size_t count) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = amplitude * std::sin(2 * M_PI * 220 * i / 24000.0);
    return samples;
  }
};

}  // namespace tavro::ui::testing
