#pragma once

#include "tavro/audio/engines/voice_studio.hpp"
#include "tavro/audio/voices/voice_libraries.hpp"

#include <tavro/services/gated_tts_service.hpp>
#include <tavro/services/speech_gate.hpp>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application's reading voices: each is the chosen engine's service,
// falling back to the basic voice, then to the system voice, all behind the
// speech gate. What the author is told goes through the notices.
namespace tavro::audio {

struct ReadAloudNotices {
  // The own voice failed; the reason follows the sentence.
  std::function<void(const std::string& text)> voiceFellBack;
  std::function<void(const std::string& text)> basicFellBack;
  // The voice is too slow for the rest of the session; the reading engine
  // now reading ("tinyvoca" or "system") is offered as the machine's choice.
  std::function<void(const std::string& text, const std::string& readingNow)> tooSlowForSession;
  std::function<void(const std::string& text)> slowOnce;
  std::function<void(const std::string& event, const nlohmann::ordered_json& fields)> log;
};

class ReadAloudVoices {
 public:
  using VoiceId = std::function<platform::Task<std::optional<std::string>>()>;
  using EngineGetter = VoiceTtsService::EngineGetter;

  struct Settings {
    std::optional<std::string> appVoice;
    std::optional<std::string> appVoiceEngine;
    bool prerendering = false;  // a background rendering pass runs
  };

  ReadAloudVoices(VoiceStudio& studio, VoiceLibraries& libraries, services::TtsService& systemVoice,
                  services::SpeechGate& gate, std::function<Settings()> settings, platform::Clock& clock,
                  ReadAloudNotices notices);

  // The app's own voice, the narrator, and one voice per character.
  services::TtsService& appVoice();
  services::TtsService& narrator();
  services::TtsService& voiceFor(const std::string& characterId, VoiceId characterVoice);

  // The engine that reads for the app itself, or none.
  std::shared_ptr<voices::VoiceEngine> tavroEngine();
  // A voice started too late.
  void fellBehind();
  int slowStarts() const { return slowStarts_; }
  std::string readerName() const;
  // The first sentence's wait: longer while the reader is cold or the
  // background renderer shares the engine.
  platform::Duration firstWait(const std::string& text) const;

 private:
  // A voice, its basic fallback and the gate in front of them.
  struct Chain {
    std::unique_ptr<VoiceTtsService> basic;
    std::unique_ptr<VoiceTtsService> voice;
    std::unique_ptr<services::GatedTtsService> gated;
  };
  // The reading voice over an id (the studio's live engine while it reads
  // aloud, unless another engine is given), falling back to the basic voice.
  std::unique_ptr<Chain> chain(VoiceId voiceId, EngineGetter engine = nullptr);

  VoiceStudio& studio_;
  VoiceLibraries& libraries_;
  services::TtsService& systemVoice_;
  services::SpeechGate& gate_;
  std::function<Settings()> settings_;
  platform::Clock& clock_;
  ReadAloudNotices notices_;
  std::unique_ptr<Chain> app_;
  std::unique_ptr<Chain> narrator_;
  std::map<std::string, std::unique_ptr<Chain>> characters_;
  int slowStarts_ = 0;
};

}  // namespace tavro::audio
