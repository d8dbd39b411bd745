#pragma once

#include <tavro/audio/engines/engine_catalogue.hpp>
#include <tavro/audio/engines/voice_packs.hpp>
#include <tavro/audio/playback/audio_out.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_engine.hpp>
#include <tavro_voices/voice_engine_kind.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavro::audio {
class DeviceReadEngine;
class VoiceSpeed;
class VoiceStudio;
}  // namespace tavro::audio

// What the voice screen asks of the speech engines: which engines are ready
// to read or to make voices, the engines themselves, their measured speed,
// the audio output and the ElevenLabs key.
namespace tavro::bloc {

class VoiceScreenStudio {
 public:
  virtual ~VoiceScreenStudio() = default;

  virtual platform::Task<bool> hasElevenLabsKey() = 0;
  virtual bool zezuzReady() = 0;
  // Computes and keeps the voice's speaker embedding; none when it cannot.
  virtual platform::Task<std::optional<std::vector<float>>> speakerEmbedding(voices::VoiceReference reference) = 0;
  virtual audio::AudioOut& audioOut() = 0;

  // The built-in voices' engine once they are known to be here; else none.
  virtual std::shared_ptr<voices::VoiceEngine> builtinEngine() = 0;
  // Every installed engine behind one router; none while none is ready.
  virtual std::shared_ptr<voices::VoiceEngine> engineGraph() = 0;
  // Whether there is an engine graph to make, without making it.
  virtual bool engineGraphHere() = 0;
  virtual bool readsWithZezuz() = 0;
  // Time to make speech against its length, once measured.
  virtual std::optional<double> liveSpeedFactor() = 0;
  virtual std::optional<double> zezuzSpeedFactor() = 0;

  // Every engine the application knows, in the settings' order.
  virtual std::vector<audio::EngineInfo> catalogue(bool elevenLabsKey) = 0;
  virtual std::optional<audio::VoicePack> speakPack() = 0;
  virtual std::optional<audio::VoicePack> designPack() = 0;
  // The catalogue id of the engine reading aloud here; none without the choice.
  virtual std::optional<std::string> deviceReadEngine() = 0;
  // The engine kind this machine reads character lines with; none for the usual way.
  virtual std::optional<std::string> deviceLineEngine() = 0;
  // The maker to offer first among the kinds that make voices here.
  virtual voices::VoiceEngineKindId defaultDesignEngine(const std::vector<voices::VoiceEngineKindId>& kinds) = 0;
};

// The application's studio as the voice screen sees it.
class StudioForVoiceScreen final : public VoiceScreenStudio {
 public:
  // The device's read-aloud choice may be absent.
  StudioForVoiceScreen(audio::VoiceStudio& studio, audio::VoiceSpeed& zezuzSpeed, audio::DeviceReadEngine* deviceRead);

  platform::Task<bool> hasElevenLabsKey() override;
  bool zezuzReady() override;
  platform::Task<std::optional<std::vector<float>>> speakerEmbedding(voices::VoiceReference reference) override;
  audio::AudioOut& audioOut() override;
  std::shared_ptr<voices::VoiceEngine> builtinEngine() override;
  std::shared_ptr<voices::VoiceEngine> engineGraph() override;
  bool engineGraphHere() override;
  bool readsWithZezuz() override;
  std::optional<double> liveSpeedFactor() override;
  std::optional<double> zezuzSpeedFactor() override;
  std::vector<audio::EngineInfo> catalogue(bool elevenLabsKey) override;
  std::optional<audio::VoicePack> speakPack() override;
  std::optional<audio::VoicePack> designPack() override;
  std::optional<std::string> deviceReadEngine() override;
  std::optional<std::string> deviceLineEngine() override;
  voices::VoiceEngineKindId defaultDesignEngine(const std::vector<voices::VoiceEngineKindId>& kinds) override;

 private:
  audio::VoiceStudio& studio_;
  audio::VoiceSpeed& zezuzSpeed_;
  audio::DeviceReadEngine* deviceRead_;
};

}  // namespace tavro::bloc
