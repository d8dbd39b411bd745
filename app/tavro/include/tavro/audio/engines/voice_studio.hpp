#pragma once

#include "tavro/audio/engines/basic_voice.hpp"
#include "tavro/audio/engines/timed_voice_engine.hpp"
#include "tavro/audio/engines/voice_packs.hpp"
#include "tavro/audio/engines/voice_speed.hpp"
#include "tavro/audio/playback/audio_out.hpp"
#include "tavro/audio/voices/voice_library.hpp"

#include <tavro/services/secure_api_key_store.hpp>
#include <tavro_voices/routing_voice_engine.hpp>
#include <tavro_voices/zezuz_voice_engine.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The hub of the speech engines: which engines are ready and which of them
// reads aloud, the engine graph built on first use and dropped whenever the
// installed packs or the measured fit change, and the ElevenLabs key.
namespace tavro::audio {

// What the on-device talker engine is made with.
struct LocalEngineConfig {
  std::string libDir;
  std::string codecPath;
  std::optional<std::string> designModel;
  std::optional<std::string> speakModel;
  bool operator==(const LocalEngineConfig&) const = default;
};

// Makers of the engines whose code lives elsewhere; a maker left empty
// means this build has no such engine.
struct StudioEngines {
  std::function<std::shared_ptr<voices::VoiceEngine>(const LocalEngineConfig&)> local;
  std::function<std::shared_ptr<voices::VoiceEngine>(const voices::ZezuzEngineConfig&)> zezuz;
  std::function<std::shared_ptr<voices::VoiceEngine>()> elevenLabs;
  // The developer bridges present on this machine, by kind id.
  voices::VoiceRoutes bridges;
  // Whether the processor can run the Zezuz engine.
  std::function<bool()> zezuzCpu;
};

struct StudioParts {
  BasicVoice* basicVoice = nullptr;
  int cpuCount = 1;
  std::function<platform::Task<DeviceProfile>()> profile;
  services::SecureApiKeyStore* keyStore = nullptr;
  std::optional<std::string> libDir;
  VoiceLibrary* voiceLibrary = nullptr;
  AudioOut* audioOut = nullptr;
  VoicePacksRepository* voicePacks = nullptr;
  VoiceSpeed* liveSpeed = nullptr;
  VoiceSpeed* zezuzSpeed = nullptr;
  StudioEngines engines;
};

class VoiceStudio {
 public:
  static constexpr const char* elevenLabsSecret = "elevenlabs";

  VoiceStudio(StudioParts parts, platform::Clock& clock);

  BasicVoice& basicVoice() { return *parts_.basicVoice; }
  AudioOut& audioOut() { return *parts_.audioOut; }
  VoiceLibrary& voiceLibrary() { return *parts_.voiceLibrary; }
  VoicePacksRepository& voicePacks() { return *parts_.voicePacks; }
  VoiceSpeed& liveSpeed() { return *parts_.liveSpeed; }
  // None when the studio was made without one.
  VoiceSpeed* zezuzSpeed() { return parts_.zezuzSpeed; }
  const std::optional<std::string>& libDir() const { return parts_.libDir; }
  const voices::VoiceRoutes& bridges() const { return parts_.engines.bridges; }

  // The secret store becomes known after the studio was made.
  void useKeyStore(services::SecureApiKeyStore* keyStore) { parts_.keyStore = keyStore; }

  std::optional<VoicePack> chosenSpeakPack;

  bool zezuzAvailable();
  bool zezuzReady();
  // The talker engine's libraries (the talker and ggml) lie in the library
  // folder. Without them no talker pack is offered, downloaded or chosen.
  bool talkerAvailable() const;
  // Why the talker engine cannot run here, short enough for each pack's row.
  static constexpr const char* talkerMissing = "needs the Qwen3-TTS engine library (libqwen.so)";
  std::optional<VoicePack> designPack() const;
  std::optional<VoicePack> speakPack() const;
  bool canDesign() const { return designPack().has_value(); }
  bool canSpeak() { return speakPack().has_value() || zezuzReady(); }
  VoiceFit fitNow() const;
  bool readsWithZezuz();
  bool offersZezuz();
  bool readsAloud();
  bool basicReads() const;
  bool readerWarm();

  // The graph, built on first use; none when nothing is ready.
  std::shared_ptr<voices::RoutingVoiceEngine> engine();
  std::shared_ptr<voices::VoiceEngine> liveEngine() { return engine(); }
  // Drops the graph and closes it.
  platform::Task<void> packsChanged();
  platform::Task<void> close() { return packsChanged(); }
  platform::Task<VoiceFit> fit();
  platform::Duration prebuffer(const std::string& text);
  platform::Task<std::optional<std::vector<float>>> speakerEmbedding(voices::VoiceReference reference);
  voices::ZezuzEngineConfig zezuzConfig() const;

  platform::Task<bool> hasElevenLabsKey();
  // None on success, else the sentence for the author.
  platform::Task<std::optional<std::string>> setElevenLabsKey(std::string key);
  platform::Task<std::optional<std::string>> readElevenLabsKey();

  // "lib" beside the running program whenever that folder exists.
  static std::optional<std::string> programLibDir();
  // Converts the downloaded Zezuz decoder with the library folder's engine.
  static VoicePacksRepository::DecoderPreparer decoderPreparer(const std::optional<std::string>& libDir,
                                                               platform::Clock& clock);

 private:
  std::shared_ptr<voices::RoutingVoiceEngine> build();

  StudioParts parts_;
  platform::Clock& clock_;
  std::optional<DeviceProfile> deviceProfile_;
  std::optional<VoiceFit> lastFit_;
  std::optional<bool> zezuzAvailable_;
  mutable std::optional<bool> talkerAvailable_;
  std::shared_ptr<voices::RoutingVoiceEngine> graph_;
  std::shared_ptr<voices::VoiceEngine> graphZezuz_;  // the Zezuz engine inside the graph, unwrapped
  std::shared_ptr<voices::VoiceEngine> elevenLabs_;
};

}  // namespace tavro::audio
