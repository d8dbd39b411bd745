#pragma once

#include <tavro/audio/audiobook_renderer.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Stand-ins around the audiobook renderer: an engine whose speech is a tone
// as long as the text asks, and takes kept in memory.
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

// Takes by (text, voice), the last kept chosen.
class MemoryTakes : public AudiobookTakes {
 public:
  using Key = std::pair<std::string, std::optional<std::string>>;

  platform::Task<std::optional<voices::VoiceAudio>> find(std::string text, std::optional<std::string> voice) override {
    ++finds;
    const auto take = takes.find({text, voice});
    if (take == takes.end()) co_return std::nullopt;
    co_return take->second;
  }
  platform::Task<void> keep(std::string text, std::optional<std::string> voice, voices::VoiceAudio audio,
                            int seed) override {
    seeds[{text, voice}] = seed;
    takes.insert_or_assign(Key{text, voice}, std::move(audio));
    co_return;
  }

  std::map<Key, voices::VoiceAudio> takes;
  std::map<Key, int> seeds;
  int finds = 0;
};

}  // namespace tavro::audio::testing
