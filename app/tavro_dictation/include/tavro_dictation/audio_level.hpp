#pragma once

#include <vector>

// The input gain and the level meter of the microphone.
namespace tavro::dictation {

// Multiplies every sample by gain, clamped to -1…1; a gain of exactly 1
// leaves the samples as they are. A product that is not a number (from a
// sample that was none) becomes silence, not full scale.
std::vector<float> applyGain(std::vector<float> samples, double gain);

struct AudioLevel {
  double rms = 0;
  double peak = 0;
  int count = 0;

  static AudioLevel of(const std::vector<float>& samples);
  // 0 at -60 dBFS and below, 1 at 0 dBFS, linear in decibels between.
  double meter() const;
  bool operator==(const AudioLevel&) const = default;
};

}  // namespace tavro::dictation
