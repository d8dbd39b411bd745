#pragma once

#include "tavro/audio/read_aloud/voice_tts_service.hpp"

#include <tavro/services/preferences_store.hpp>
#include <tavro_platform/async/clock.hpp>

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
  // A saved voice's description by its id; none when it has none.
  using DescriptionLookup = std::function<platform::Task<std::optional<std::string>>(std::optional<std::string> id)>;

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

  // References of other engines ("<saved voice id>:…") read in the voice
  // their description names (forDescription), voice() on a tie. Without a
  // lookup they read in voice().
  void describeVoicesWith(DescriptionLookup lookup);
  // Starts the engine's worker ahead of the first reading; fails as a
  // reading would when it cannot start. Nothing to do without the engine.
  platform::Task<void> warmUp();
  // Whether the engine's worker is starting or up.
  bool warm() const;
  // Whether the engine's worker is up.
  bool ready() const;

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
  // Shared with the engine's voice resolver, which may outlive a call.
  std::shared_ptr<DescriptionLookup> descriptions_ = std::make_shared<DescriptionLookup>();
  std::shared_ptr<voices::VoiceEngine> engine_;
};

// The shell's warm start of the basic voice: when its assets are here, the
// built-in voices count as present and other engines' references are read
// by description; eight seconds after the start, when no installed engine
// reads aloud and the basic voice may read, its worker starts so the first
// reading need not wait for it. A failing start is left for the first
// reading to meet again. Dropping the object cancels the wait.
class BasicVoiceWarmStart {
 public:
  static constexpr platform::Duration delay = std::chrono::seconds(8);

  struct Links {
    BasicVoice* basicVoice = nullptr;
    BasicVoice::DescriptionLookup descriptionOf;
    // True when no installed engine reads aloud and the basic voice may read.
    std::function<bool()> shouldStart;
  };

  BasicVoiceWarmStart(Links links, platform::Clock& clock);
  ~BasicVoiceWarmStart();
  BasicVoiceWarmStart(const BasicVoiceWarmStart&) = delete;
  BasicVoiceWarmStart& operator=(const BasicVoiceWarmStart&) = delete;

 private:
  struct State;
  static platform::Task<void> begin(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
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
