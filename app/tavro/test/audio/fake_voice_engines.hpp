/*
 * Stands in for speech synthesis: a speak request is written down in a public vector and its
 * answer stays pending until the test supplies it. One engine keeps a completer for each call, the
 * other a single stream controller for the whole engine. A test reads the recorded arguments, then
 * completes or feeds the matching object to move the code under test forward.
 */
#pragma once

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <deque>
#include <string>
#include <vector>

// Engines whose answers the test hands out one by one.
namespace tavro::audio::testing {

struct SpeakCall {
  std::string text;
  std::string reference;
  int seed = 0;
  std::string language;
};

// speak waits until the test completes the call's completer.
class HeldVoiceEngine : public voices::VoiceEngine {
 public:
  platform::Task<voices::VoiceAudio> speak(std::string text, voices::VoiceReference reference, int seed,
                                           std::string language, std::optional<voices::VoiceCancel>) override {
    // Recorded during the call itself, as this is no coroutine, so the entry is there even before
    // the task is awaited. Both containers grow together: replies[i] answers calls[i].
    calls.push_back({std::move(text), reference.id, seed, std::move(language)});
    replies.emplace_back();
    return replies.back().task();
  }
  platform::Task<voices::VoiceAudio> design(std::string description, int, std::string, std::string) override {
    designs.push_back(std::move(description));
    co_return voices::VoiceAudio(std::vector<float>(10), 24'000);
  }
  platform::Task<void> releaseDesign() override {
    ++releases;
    co_return;
  }
  platform::Task<void> close() override {
    ++closes;
    co_return;
  }

  std::vector<SpeakCall> calls;
  // A deque, because adding at its end leaves references to earlier completers valid while a test
  // still holds them.
  std::deque<platform::Completer<voices::VoiceAudio>> replies;
  std::vector<std::string> designs;
  int releases = 0;
  int closes = 0;
};

// speakParts hands out the parts the test adds to its controller.
class HeldStreamingEngine : public voices::StreamingVoiceEngine {
 public:
  platform::Task<voices::VoiceAudio> speak(std::string, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    // Thrown straight from the call, not through the returned task.
    throw std::logic_error("only parts are asked for");
  }
  platform::Stream<voices::VoiceAudio> speakParts(std::string text, voices::VoiceReference reference, int seed,
                                                  std::string language, std::optional<voices::VoiceCancel>) override {
    calls.push_back({std::move(text), reference.id, seed, std::move(language)});
    // Parts belong to the engine's one controller, not to a particular entry in calls.
    return parts.stream();
  }
  platform::Task<voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    throw voices::VoiceEngineException("This voice cannot design voices.");
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }

  std::vector<SpeakCall> calls;
  platform::StreamController<voices::VoiceAudio> parts;
};

// Audio of the given length at 24 kHz.
inline voices::VoiceAudio secondsOfAudio(double seconds) {
  // A fraction of a sample is cut off; 0.5 s gives 12,000 samples.
  return voices::VoiceAudio(std::vector<float>(static_cast<std::size_t>(seconds * 24'000), 0.1F), 24'000);
}

}  // namespace tavro::audio::testing
