// sin and cos for the decoder's vectorised loops: plain code that the
// compiler turns into vector instructions, with every product-sum an
// explicit fma so that vector and scalar code round alike (built without
// contraction).
#pragma once

#include <cmath>
#include <cstdint>

namespace tavro::zezuz {

// The largest |x| sincos_in_range takes.
inline constexpr float kSinCosRange = 8192.0f;

// sin x and cos x for |x| <= kSinCosRange: x = q pi/2 + r with |r| about pi/4
// at most (pi/2 in three parts, each product with q taken off by one fma),
// the single-precision polynomials of sin and cos on [-pi/4, pi/4] (errors
// near 1e-7), and the quadrant q mod 4 choosing and signing them.
inline void sincos_in_range(float x, float& sine, float& cosine) {
  constexpr float kTwoOverPi = 0.636619772f;
  constexpr float kRound = 12582912.0f;  // 1.5 * 2^23: adding it rounds to an integer
  const float q = (x * kTwoOverPi + kRound) - kRound;
  float r = std::fma(q, -1.5703125f, x);
  r = std::fma(q, -4.837512969970703125e-4f, r);
  r = std::fma(q, -7.54978995489188216e-8f, r);
  const float r2 = r * r;
  const float s =
      std::fma(r * r2, std::fma(r2, std::fma(r2, -1.9515295891e-4f, 8.3321608736e-3f), -1.6666654611e-1f), r);
  const float c = std::fma(
      r2 * r2, std::fma(r2, std::fma(r2, 2.443315711809948e-5f, -1.388731625493765e-3f), 4.166664568298827e-2f),
      std::fma(-0.5f, r2, 1.0f));
  const int32_t quadrant = static_cast<int32_t>(q) & 3;
  const float first = quadrant & 1 ? c : s;
  const float second = quadrant & 1 ? s : c;
  sine = quadrant & 2 ? -first : first;
  cosine = (quadrant + 1) & 2 ? -second : second;
}

}  // namespace tavro::zezuz
