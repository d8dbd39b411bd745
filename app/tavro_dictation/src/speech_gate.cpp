#include "tavro_dictation/speech_gate.hpp"

#include <algorithm>

namespace tavro::dictation {

SpeechGate::SpeechGate(platform::Clock& clock, platform::Duration holdOff) : clock_(clock), holdOff_(holdOff) {}

void SpeechGate::begin() { ++speakers_; }

void SpeechGate::end() {
  if (speakers_ > 0) --speakers_;
  if (speakers_ == 0) closedUntil_ = clock_.now() + holdOff_;
}

bool SpeechGate::closed() const { return speakers_ > 0 || (closedUntil_ && clock_.now() < *closedUntil_); }

std::vector<float> SpeechGate::filter(std::vector<float> samples) const {
  if (closed()) std::fill(samples.begin(), samples.end(), 0.0f);
  return samples;
}

}  // namespace tavro::dictation
