// What the speaker encoder tests share: loading with the loader's lines kept
// for the failure message, a scoped environment variable and seeded noise.
#pragma once

#include "scoped_environment.h"
#include "spk/encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tavro::zezuz::testing {

inline ::testing::AssertionResult load_speaker_encoder(SpkEncoder& enc, const std::string& path, int32_t threads = 1) {
  ::testing::internal::CaptureStderr();
  const bool loaded = spk_encoder_load(enc, path, false, threads);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  if (loaded) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << printed;
}

// Seeded uniform noise in [-amplitude, amplitude].
inline std::vector<float> noise(size_t count, uint32_t seed, float amplitude = 0.5f) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
  std::vector<float> out(count);
  for (float& v : out) v = uniform(random);
  return out;
}

// The largest difference relative to the largest magnitude of the expected values.
template <typename A, typename B>
double relative_error(const A& actual, const B& expected) {
  double largest = 0.0;
  double difference = 0.0;
  for (size_t i = 0; i < expected.size(); ++i) {
    largest = std::max(largest, std::abs(static_cast<double>(expected[i])));
    const double d = std::abs(static_cast<double>(actual[i]) - static_cast<double>(expected[i]));
    difference = std::isnan(d) ? INFINITY : std::max(difference, d);
  }
  return largest > 0.0 ? difference / largest : difference;
}

}  // namespace tavro::zezuz::testing
