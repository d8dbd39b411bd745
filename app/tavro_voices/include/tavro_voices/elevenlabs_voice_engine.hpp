#pragma once

#include "tavro_voices/voice_engine.hpp"

#include <tavro_platform/http/http_client.hpp>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

// New voices from a written description, made by the author's own
// ElevenLabs account. One call returns several previews, handed out one per
// design before the service is asked again. It reads nothing aloud.
namespace tavro::voices {

class ElevenLabsVoiceEngine final : public VoiceEngine {
 public:
  static constexpr const char* defaultApiBase = "https://api.elevenlabs.io";
  // The service's limits on the text a design speaks, in UTF-16 units.
  static constexpr std::size_t shortestText = 100;
  static constexpr std::size_t longestText = 1000;

  using KeyReader = std::function<platform::Task<std::optional<std::string>>()>;

  // apiBase without a trailing "/": an https address, or a plain http one on
  // this machine's loopback (which never leaves it).
  explicit ElevenLabsVoiceEngine(KeyReader readKey, std::string apiBase = defaultApiBase);

  platform::Task<VoiceAudio> design(std::string description, int seed, std::string text, std::string language) override;
  // Always refused: the voices made here are read by the other engines.
  platform::Task<VoiceAudio> speak(std::string text, VoiceReference reference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) override;
  platform::Task<void> releaseDesign() override;
  // Forgets the previews not yet handed out.
  platform::Task<void> close() override;

  // The sentence a new voice says when it is made from a description.
  static std::string designLineFor(const std::string& engineId);

 private:
  platform::Task<std::deque<VoiceAudio>> fetchPreviews(std::string description, std::string text, int seed);

  KeyReader readKey_;
  std::string apiBase_;
  platform::HttpClient http_;
  std::map<std::string, std::deque<VoiceAudio>> kept_;
};

}  // namespace tavro::voices
