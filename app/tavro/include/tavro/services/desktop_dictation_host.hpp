#pragma once

#include <tavro_dictation/on_device_voice_engine.hpp>

// Dictation on the desktop: the microphone needs no permission and listening
// needs no notice, so neither is ever refused.
namespace tavro::services {

class DesktopDictationHost final : public dictation::DictationHost {
 public:
  platform::Task<bool> permitMicrophone() override { co_return true; }
  platform::Task<void> listeningStarted() override { co_return; }
  platform::Task<void> listeningEnded() override { co_return; }
};

}  // namespace tavro::services
