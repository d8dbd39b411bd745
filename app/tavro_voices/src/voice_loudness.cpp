/*
 * Brings a voice to an even loudness: the RMS level of its active blocks is scaled to 0.1, unless
 * the peak would then pass 10^-0.05, about 0.891.
 */
#include "tavro_voices/voice_loudness.hpp"

#include <algorithm>
#include <cmath>

namespace tavro::voices {

VoiceAudio normaliseVoice(const VoiceAudio& audio) {
  const auto& samples = audio.samples();
  if (samples.empty()) return audio;
  // A fiftieth of a second, 480 samples at 24000 Hz; the minimum of 1 keeps the loop advancing at
  // very low rates.
  const std::size_t block = std::max(1, audio.sampleRate() / 50);
  std::vector<double> energies;
  for (std::size_t start = 0; start < samples.size(); start += block) {
    const std::size_t end = std::min(samples.size(), start + block);
    double sum = 0;
    for (std::size_t i = start; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    energies.push_back(sum / static_cast<double>(end - start));
  }
  const double loudest = *std::max_element(energies.begin(), energies.end());
  // Near silence is returned unscaled, which also keeps zero out of the divisions below.
  if (loudest <= 1e-12) return audio;
  double activeSum = 0;
  std::size_t active = 0;
  for (double energy : energies) {
    // Blocks more than 30 dB below the loudest count as pauses and do not pull the level down.
    if (energy >= loudest / 1000) {
      activeSum += energy;
      ++active;
    }
  }
  const double speechLevel = std::sqrt(activeSum / static_cast<double>(active));
  double peak = 0;
  for (float sample : samples) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
  // With a level of 0.05 and a peak of 0.5 the choices are 2 and about 1.78, so the peak decides.
  const double gain = std::min(0.1 / speechLevel, std::pow(10.0, -0.05) / peak);
  std::vector<float> scaled(samples.size());
  std::transform(samples.begin(), samples.end(), scaled.begin(),
                 [gain](float sample) { return static_cast<float>(sample * gain); });
  return VoiceAudio(std::move(scaled), audio.sampleRate());
}

}  // namespace tavro::voices
