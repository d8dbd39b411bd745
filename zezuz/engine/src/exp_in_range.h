// exp for the engine's vectorised kernels: plain code that the compiler
// turns into vector instructions, with every product-sum an explicit fma so
// that vector and scalar code round alike (built without contraction).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace tavro::zezuz {

// exp(y) for y in [-87, 88] (from -88 to about -87.7, where 2^n would leave
// the normal floats, 0): y = n ln 2 + r with |r| <= ln 2 / 2, a degree-6 fit
// of exp(r) (relative error 6e-9), and 2^n put into the exponent.
inline float exp_in_range(float y) {
  constexpr float kLog2e = 1.442695041f;
  constexpr float kLn2High = 6.931471825e-01f;
  constexpr float kLn2Low = -1.904654323e-09f;
  constexpr float kRound = 12582912.0f;  // 1.5 * 2^23: adding it rounds to an integer
  const float n = (y * kLog2e + kRound) - kRound;
  const float r = std::fma(n, -kLn2Low, std::fma(n, -kLn2High, y));
  float p = 1.394460578e-03f;
  p = std::fma(p, r, 8.371908963e-03f);
  p = std::fma(p, r, 4.166628027e-02f);
  p = std::fma(p, r, 1.666645591e-01f);
  p = std::fma(p, r, 5.000000084e-01f);
  p = std::fma(p, r, 1.000000028e+00f);
  p = std::fma(p, r, 1.0f);
  const auto scale = std::bit_cast<float>((static_cast<int32_t>(n) + 127) << 23);
  return p * scale;
}

}  // namespace tavro::zezuz
