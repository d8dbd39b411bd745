#pragma once

#include "tavro_voices/voice_audio.hpp"

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <memory>
#include <optional>
#include <string>

// The one contract every speech engine keeps.
namespace tavro::voices {

class VoiceEngine {
 public:
  virtual ~VoiceEngine() = default;

  // The text may carry speech markup. Fails with VoiceEngineCancelled when
  // the cancel flag is set before work starts.
  virtual platform::Task<VoiceAudio> speak(std::string text, VoiceReference reference, int seed, std::string language,
                                           std::optional<VoiceCancel> cancel) = 0;
  // A sample of a new voice made from a written description; engines that
  // cannot design refuse with a VoiceEngineException.
  virtual platform::Task<VoiceAudio> design(std::string description, int seed, std::string text,
                                            std::string language) = 0;
  // Frees whatever design loaded.
  virtual platform::Task<void> releaseDesign() = 0;
  // Ends workers and native state; the next request starts them again.
  virtual platform::Task<void> close() = 0;
};

// An engine whose speech arrives in parts, so playing can start early.
class StreamingVoiceEngine : public VoiceEngine {
 public:
  virtual platform::Stream<VoiceAudio> speakParts(std::string text, VoiceReference reference, int seed,
                                                  std::string language, std::optional<VoiceCancel> cancel) = 0;
};

// An engine that loads a model or starts a process, and knows whether it has.
// Engines without one count as loaded.
class LoadStateVoiceEngine {
 public:
  virtual ~LoadStateVoiceEngine() = default;
  virtual bool loaded() const = 0;
};

// The way reading asks any engine for streamed speech (seed 1, English): a
// streaming engine's parts, otherwise one part holding speak's result or its
// error.
platform::Stream<VoiceAudio> speakInParts(std::shared_ptr<VoiceEngine> engine, std::string text,
                                          VoiceReference reference, std::optional<VoiceCancel> cancel);

}  // namespace tavro::voices
