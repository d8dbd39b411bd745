#pragma once

#include "tavro/audio/engines/voice_speed.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <memory>

// An engine wrapper that measures how fast the engine speaks whenever it
// speaks alone, and gives the measurement to a VoiceSpeed. Calls that
// overlap are not measured: each one's time would include the other's.
namespace tavro::audio {

class TimedVoiceEngine final : public voices::StreamingVoiceEngine {
 public:
  TimedVoiceEngine(std::shared_ptr<voices::VoiceEngine> inner, VoiceSpeed& voiceSpeed, platform::Clock& clock);

  // The wrapped engine always hears "English", whatever language is given.
  platform::Task<voices::VoiceAudio> speak(std::string text, voices::VoiceReference reference, int seed,
                                           std::string language, std::optional<voices::VoiceCancel> cancel) override;
  // The wrapped engine's parts (or its whole audio as one part); the seed is
  // not passed on.
  platform::Stream<voices::VoiceAudio> speakParts(std::string text, voices::VoiceReference reference, int seed,
                                                  std::string language,
                                                  std::optional<voices::VoiceCancel> cancel) override;
  platform::Task<voices::VoiceAudio> design(std::string description, int seed, std::string text,
                                            std::string language) override;
  // Passed on, so a design model the wrapped engine loaded is really freed.
  platform::Task<void> releaseDesign() override;
  platform::Task<void> close() override;

  int busy() const { return measuring_->busy; }

 private:
  struct Measuring {
    Measuring(VoiceSpeed& speed, platform::Clock& clock) : speed(speed), clock(clock) {}
    VoiceSpeed& speed;
    platform::Clock& clock;
    int busy = 0;
  };

  std::shared_ptr<voices::VoiceEngine> inner_;
  std::shared_ptr<Measuring> measuring_;
};

}  // namespace tavro::audio
