#include "tavro_dictation/audio_level.hpp"

#include <algorithm>
#include <cmath>

namespace tavro::dictation {

std::vector<float> applyGain(std::vector<float> samples, double gain) {
  if (gain == 1.0) return samples;
  for (float& sample : samples) {
    const double scaled = sample * gain;
    sample = std::isnan(scaled) ? 0.0f : static_cast<float>(std::clamp(scaled, -1.0, 1.0));
  }
  return samples;
}

AudioLevel AudioLevel::of(const std::vector<float>& samples) {
  if (samples.empty()) return {};
  double squares = 0;
  double peak = 0;
  for (float sample : samples) {
    squares += static_cast<double>(sample) * sample;
    peak = std::max(peak, std::fabs(static_cast<double>(sample)));
  }
  return {std::sqrt(squares / static_cast<double>(samples.size())), peak, static_cast<int>(samples.size())};
}

double AudioLevel::meter() const {
  if (rms <= 0) return 0;
  return std::clamp(20 * std::log10(rms) + 60, 0.0, 60.0) / 60;
}

}  // namespace tavro::dictation
