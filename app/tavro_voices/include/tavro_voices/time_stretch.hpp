#pragma once

#include <span>
#include <vector>

namespace tavro::voices {

// Plays speech faster without raising its pitch (waveform-similarity
// overlap-add of 25 ms Hann windows). The result has length / factor
// samples; factors of 1.001 or less and clips under 0.1 s come back as they
// are.
std::vector<float> timeStretch(std::span<const float> samples, int sampleRate, double factor);

}  // namespace tavro::voices
