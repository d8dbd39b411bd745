#pragma once

#include "tavro_voices/voice_engine.hpp"

#include <memory>
#include <optional>
#include <string>

// Qwen3-TTS on the author's machine: voices designed from a description and
// texts read in a recorded voice, by libqwen over libggml on a worker thread
// of its own. Neither library ships with the program; both are loaded from
// its library folder.
namespace tavro::voices {

struct LocalVoiceEngineConfig {
  std::string libDir;  // libqwen.so, libggml.so and libtavro_cancel.so
  std::string codecPath;
  std::optional<std::string> designModelPath;
  std::optional<std::string> speakModelPath;
};

class LocalVoiceEngine final : public VoiceEngine {
 public:
  explicit LocalVoiceEngine(LocalVoiceEngineConfig config);
  ~LocalVoiceEngine() override;

  platform::Task<VoiceAudio> speak(std::string text, VoiceReference reference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) override;
  platform::Task<VoiceAudio> design(std::string description, int seed, std::string text, std::string language) override;
  // Frees the design model; reading goes on. Starts no worker.
  platform::Task<void> releaseDesign() override;
  // Fails the requests still waiting with VoiceEngineCancelled, then frees
  // the models and the kept voice references and ends the worker.
  platform::Task<void> close() override;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tavro::voices
