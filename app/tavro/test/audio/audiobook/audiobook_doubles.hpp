#pragma once

#include <tavro/audio/audiobook/audiobook_renderer.hpp>
#include <tavro/audio/rendered/audio_segments.hpp>
#include <tavro/audio/rendered/audio_store.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Around the audiobook renderer: an engine whose speech is a tone as long
// as the text asks, and the audio store seen as the audiobook's takes.
namespace tavro::audio::testing {

// 24 kHz samples the engine gives a text: 600 per character, a tone whose
// pitch follows the length, so neighbouring lines differ.
constexpr std::size_t kToneSamplesPerCharacter = 600;

inline std::vector<float> toneFor(const std::string& text) {
  std::vector<float> samples(text.size() * kToneSamplesPerCharacter);
  const double hertz = 180.0 + 20.0 * static_cast<double>(text.size() % 9);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / 24000));
  }
  return samples;
}

class ToneEngine : public voices::VoiceEngine {
 public:
  struct Call {
    std::string text;
    std::string voice;  // the reference's id
    int seed = 0;
  };

  // Runs before each answer; may throw to fail the call.
  std::function<void(const Call&)> script;
  std::vector<Call> calls;

  platform::Task<voices::VoiceAudio> speak(std::string text, voices::VoiceReference reference, int seed, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    calls.push_back({text, reference.id, seed});
    if (script) script(calls.back());
    co_return voices::VoiceAudio(toneFor(text), 24000);
  }
  platform::Task<voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    throw voices::VoiceEngineException("This engine cannot design voices.");
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }
};

// The project's audio store under segment keys, each voice keyed as a
// reference without a clip.
class StoreTakes : public AudiobookTakes {
 public:
  explicit StoreTakes(AudioStore& store) : store_(store) {}

  static std::string keyFor(const std::string& text, const std::optional<std::string>& voice) {
    return keyOf(text, voiceKeyOf(voice.value_or(""), {}));
  }

  platform::Task<std::optional<voices::VoiceAudio>> find(std::string text, std::optional<std::string> voice) override {
    auto reading = store_.audio(keyFor(text, voice));
    co_return co_await reading;
  }
  platform::Task<void> keep(std::string text, std::optional<std::string> voice, voices::VoiceAudio audio,
                            long long seed) override {
    seeds[text] = seed;
    auto adding = store_.add(keyFor(text, voice), std::move(audio), seed);
    co_await adding;
  }

  std::map<std::string, long long> seeds;  // by text, the last kept

 private:
  AudioStore& store_;
};

}  // namespace tavro::audio::testing
