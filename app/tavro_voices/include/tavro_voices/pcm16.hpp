#pragma once

#include <cmath>
#include <cstdint>

namespace tavro::voices {

// A float sample as a 16-bit one: clamped to -1..1 (NaN counts as above the
// range), scaled by 32767 and rounded half away from zero.
inline std::int16_t toPcm16(float sample) {
  float clamped = std::isnan(sample) ? 1.0f : sample;
  if (clamped > 1.0f) clamped = 1.0f;
  if (clamped < -1.0f) clamped = -1.0f;
  return static_cast<std::int16_t>(std::round(static_cast<double>(clamped) * 32767.0));
}

}  // namespace tavro::voices
