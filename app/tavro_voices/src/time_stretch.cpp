/*
 * Shortens speech by a factor while keeping its pitch, by overlapping and adding windows. Windows
 * are laid down half a window apart in the output but read about factor times further apart in the
 * input. Each is shifted to where it best continues the one before, and the sum is divided by the
 * summed weights.
 */
#include "tavro_voices/time_stretch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace tavro::voices {

std::vector<float> timeStretch(std::span<const float> samples, int sampleRate, double factor) {
  const auto length = static_cast<std::int64_t>(samples.size());
  // Only shortening is done; a factor near or below 1, or under a tenth of a second of sound,
  // returns a plain copy.
  if (factor <= 1.001 || length < sampleRate / 10) return {samples.begin(), samples.end()};
  // At 24000 Hz this gives a window of 600, a tolerance of 288, a hop of 300 and a step of 3.
  const auto window = static_cast<std::int64_t>(std::lround(0.025 * sampleRate));
  const auto tolerance = static_cast<std::int64_t>(std::lround(0.012 * sampleRate));
  const std::int64_t hop = window / 2;
  const std::int64_t step = std::max<std::int64_t>(1, window / 160);
  std::vector<double> hann(static_cast<std::size_t>(window));
  for (std::int64_t k = 0; k < window; ++k) {
    hann[static_cast<std::size_t>(k)] =
        0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(window - 1));
  }
  const auto outLength = static_cast<std::int64_t>(std::floor(static_cast<double>(length) / factor));
  // The last window may start at outLength, so the sums need one window of extra room.
  std::vector<float> sum(static_cast<std::size_t>(window + outLength), 0.0f);
  std::vector<float> weight(sum.size(), 0.0f);
  std::int64_t previous = 0;
  for (std::int64_t out = 0; out <= outLength; out += hop) {
    std::int64_t taken = std::llround(static_cast<double>(out) * factor);
    if (taken + window >= length) break;
    if (out > 0) {
      // The window that best continues the previous one, half a window on.
      double best = -std::numeric_limits<double>::infinity();
      const std::int64_t from = std::max<std::int64_t>(0, taken - tolerance);
      const std::int64_t to = std::min(length - window - 1, taken + tolerance);
      std::int64_t bestAt = taken;
      // What followed the previous window in the input is the ideal. At 24000 Hz and factor 1.5,
      // the second window aims at 450, searches 162 to 738 and compares with the sound from 300.
      const float* continuation = samples.data() + previous + hop;
      const std::int64_t span = std::min(window, length - previous - hop);
      for (std::int64_t i = from; i <= to; ++i) {
        const float* candidate = samples.data() + i;
        double similarity = 0;
        for (std::int64_t k = 0; k < span; k += step) {
          similarity += static_cast<double>(candidate[k]) * continuation[k];
        }
        if (similarity > best) {
          best = similarity;
          bestAt = i;
        }
      }
      taken = bestAt;
    }
    for (std::int64_t k = 0; k < window; ++k) {
      const double w = hann[static_cast<std::size_t>(k)];
      sum[static_cast<std::size_t>(out + k)] += static_cast<float>(samples[static_cast<std::size_t>(taken + k)] * w);
      weight[static_cast<std::size_t>(out + k)] += static_cast<float>(w);
    }
    previous = taken;
  }
  std::vector<float> result(static_cast<std::size_t>(outLength));
  // The Hann window starts at zero, so the first weight is zero and must not be a divisor.
  for (std::size_t j = 0; j < result.size(); ++j) result[j] = weight[j] > 0.001f ? sum[j] / weight[j] : 0.0f;
  return result;
}

}  // namespace tavro::voices
