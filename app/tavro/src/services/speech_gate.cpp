#include "tavro/services/speech_gate.hpp"

namespace tavro::services {

SpeechGate::SpeechGate(platform::Duration holdOff, platform::Clock& clock) : holdOff_(holdOff), clock_(clock) {}

void SpeechGate::speakingStarted() { ++speakers_; }

void SpeechGate::speakingEnded() {
  if (speakers_ == 0) return;
  --speakers_;
  lastEnded_ = clock_.now();
}

bool SpeechGate::closed() const {
  if (speakers_ > 0) return true;
  return lastEnded_ && clock_.now() - *lastEnded_ < holdOff_;
}

}  // namespace tavro::services
