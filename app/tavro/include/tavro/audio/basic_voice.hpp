#pragma once

#include "tavro/audio/voice_tts_service.hpp"

#include <tavro/services/preferences_store.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The small built-in voice every installation has, with a female and a male
// voice. Its engine needs the voice's asset set (the speech model among it)
// in the program's data folder; without it the voice is not available and
// readings go on to the system voice.
namespace tavro::audio {

class BasicVoice {
 public:
  static constexpr const char* female = "f2";
  static constexpr const char* male = "m2";

  // Reads the preference "basicVoice" once: "f2" or "m2", else "m2". The
  // assets are looked for under dataFolder ("data" beside the program when
  // none), the speech runtime in libDir (else by the loader's search).
  explicit BasicVoice(services::PreferencesStore& prefs, std::optional<std::string> dataFolder = std::nullopt,
                      std::optional<std::string> libDir = std::nullopt);

  const std::string& voice() const { return voice_; }
  // Checks once whether the asset set is here and keeps the answer; the
  // engine is made when it is.
  platform::Task<bool> available();
  // The kept answer; none before the first check.
  std::optional<bool> knownAvailable() const { return available_; }
  // The engine, while the model files are here; none otherwise.
  std::shared_ptr<voices::VoiceEngine> engine() const { return engine_; }

  // "f2" when a description names more female words than male, "m2" for
  // more male words, else the given voice.
  static std::string forDescription(const std::optional<std::string>& description, const std::string& voice);
  // The built-in engine's reference of a voice: "tinyvoca:" and the voice.
  static voices::VoiceReference reference(const std::string& voice);

 private:
  std::string voice_;
  std::string assetsRoot_;
  std::optional<std::string> libDir_;
  std::optional<bool> available_;
  std::shared_ptr<voices::VoiceEngine> engine_;
};

struct BasicVoiceReading {
  BasicVoice* basicVoice = nullptr;
  // The narrator's voice when it is a built-in one ("f2" or "m2").
  std::function<platform::Task<std::optional<std::string>>()> savedVoice;
  std::function<platform::Task<std::optional<std::string>>()> description;
  std::function<void(const std::string&)> onError;
  AudioOut* out = nullptr;
  std::function<bool()> reads;
  services::TtsService* systemSpeech = nullptr;
};

// Reads with the basic voice when it reads, else hands every text to the
// system voice.
std::unique_ptr<VoiceTtsService> basicVoiceTts(BasicVoiceReading reading, platform::Clock& clock);

}  // namespace tavro::audio
