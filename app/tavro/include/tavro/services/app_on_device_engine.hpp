#pragma once

#include <tavro/audio/dictation/voice_engine_sync.hpp>
#include <tavro_dictation/on_device_voice_engine.hpp>

// The on-device engine as the engine sync knows it: an engine over one
// model that can let its recogniser go.
namespace tavro::services {

class AppOnDeviceVoiceEngine final : public dictation::OnDeviceVoiceEngine, public audio::ModelHoldingDictationEngine {
 public:
  using dictation::OnDeviceVoiceEngine::OnDeviceVoiceEngine;
  std::string modelId() const override { return model().id; }
  platform::Task<void> unload() override { return dictation::OnDeviceVoiceEngine::unload(); }
};

}  // namespace tavro::services
