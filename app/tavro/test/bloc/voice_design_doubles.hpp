/*
 * Stands in for the engine that designs voices, so a test decides when each design ends and with
 * what. design() records its arguments with an open reply and returns that reply's task; the test
 * completes the reply through calls, often with audio from quietSpeech().
 */
#pragma once

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

// An engine graph whose designs wait until the test answers them, one by one.
namespace tavro::bloc::testing {

struct DesignCall {
  std::string description;
  int seed = 0;
  std::string text;
  platform::Completer<voices::VoiceAudio> reply;
};

class HeldDesigner final : public voices::VoiceEngine {
 public:
  // Not a coroutine, so the exception leaves the call itself and not a task.
  platform::Task<voices::VoiceAudio> speak(std::string, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    throw std::logic_error("the designer reads nothing");
  }
  platform::Task<voices::VoiceAudio> design(std::string description, int seed, std::string text, std::string) override {
    calls.push_back({std::move(description), seed, std::move(text), {}});
    return calls.back().reply.task();
  }
  platform::Task<void> releaseDesign() override {
    ++releases;
    co_return;
  }
  platform::Task<void> close() override { co_return; }

  // A deque, so a reference to one call stays good when later designs are added at the end.
  std::deque<DesignCall> calls;
  int releases = 0;
};

// Speech of the given length: a quiet tone, so loudness normalising shows.
inline voices::VoiceAudio quietSpeech(double seconds) {
  // 3 seconds give 72,000 samples. The sign flips every 20 samples, which makes a 600 Hz square
  // wave.
  std::vector<float> samples(static_cast<std::size_t>(seconds * 24'000));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 40 < 20) ? 0.01F : -0.01F;
  return voices::VoiceAudio(std::move(samples), 24'000);
}

}  // namespace tavro::bloc::testing
