#include "zezuz3/soft_cap.h"

namespace tavro::zezuz {
namespace {

ggml_tensor* ggml_soft_cap(ggml_context* ctx, ggml_tensor* x, float cap) {
  return ggml_scale(ctx, ggml_tanh(ctx, ggml_scale(ctx, x, 1.0f / cap)), cap);
}

}  // namespace
}  // namespace tavro::zezuz

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tavro::zezuz {
namespace {

// Threads share out pieces of this many values.
constexpr int64_t kPiece = 256;

// e^z for z in [-80, 0]: z = n ln 2 + r with |r| <= ln 2 / 2, e^r by its
// Taylor polynomial to r^7 (error below 1e-8), scaled by 2^n through the
// exponent bits (n stays above -126, so every result is a normal number).
__m256 exp_of_negative(__m256 z) {
  const __m256 n = _mm256_round_ps(_mm256_mul_ps(z, _mm256_set1_ps(1.44269504088896341f)),
                                   _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  __m256 r = _mm256_fnmadd_ps(n, _mm256_set1_ps(0.693359375f), z);  // ln 2 in two parts, the first exact in n
  r = _mm256_fnmadd_ps(n, _mm256_set1_ps(-2.12194440e-4f), r);
  constexpr float kInverseFactorials[] = {1.0f / 5040, 1.0f / 720, 1.0f / 120, 1.0f / 24, 1.0f / 6, 0.5f, 1.0f, 1.0f};
  __m256 p = _mm256_set1_ps(kInverseFactorials[0]);
  for (int i = 1; i < 8; ++i) p = _mm256_fmadd_ps(p, r, _mm256_set1_ps(kInverseFactorials[i]));
  const __m256i exponent = _mm256_slli_epi32(_mm256_add_epi32(_mm256_cvtps_epi32(n), _mm256_set1_epi32(127)), 23);
  return _mm256_mul_ps(p, _mm256_castsi256_ps(exponent));
}

// tanh of eight values: below 1/8 in magnitude its odd series to the ninth
// power (the next term is under 1e-11 of the value), above it
// (1 - e^-2a) / (1 + e^-2a) of the magnitude a, whose cancellation there
// costs at most a few units in the last place; the sign is put back last.
__m256 tanh8(__m256 x) {
  const __m256 sign_bit = _mm256_set1_ps(-0.0f);
  const __m256 sign = _mm256_and_ps(x, sign_bit);
  const __m256 a = _mm256_min_ps(_mm256_andnot_ps(sign_bit, x), _mm256_set1_ps(40.0f));
  const __m256 a2 = _mm256_mul_ps(a, a);
  constexpr float kSeries[] = {62.0f / 2835, -17.0f / 315, 2.0f / 15, -1.0f / 3, 1.0f};
  __m256 series = _mm256_set1_ps(kSeries[0]);
  for (int i = 1; i < 5; ++i) series = _mm256_fmadd_ps(series, a2, _mm256_set1_ps(kSeries[i]));
  series = _mm256_mul_ps(series, a);
  const __m256 e = exp_of_negative(_mm256_mul_ps(a, _mm256_set1_ps(-2.0f)));
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 ratio = _mm256_div_ps(_mm256_sub_ps(one, e), _mm256_add_ps(one, e));
  const __m256 small = _mm256_cmp_ps(a, _mm256_set1_ps(0.125f), _CMP_LT_OQ);
  return _mm256_or_ps(_mm256_blendv_ps(ratio, series, small), sign);
}

__m256 capped(__m256 x, float inverse_cap, float cap) {
  return _mm256_mul_ps(tanh8(_mm256_mul_ps(x, _mm256_set1_ps(inverse_cap))), _mm256_set1_ps(cap));
}

void soft_cap_kernel(ggml_tensor* dst, const ggml_tensor* x, int ith, int nth, void* userdata) {
  const float cap = *static_cast<const float*>(userdata), inverse = 1.0f / cap;
  const auto* in = static_cast<const float*>(x->data);
  auto* out = static_cast<float*>(dst->data);
  const int64_t n = ggml_nelements(x), pieces = (n + kPiece - 1) / kPiece;
  const int64_t first = std::min(n, pieces * ith / nth * kPiece), last = std::min(n, pieces * (ith + 1) / nth * kPiece);
  int64_t i = first;
  for (; i + 8 <= last; i += 8) _mm256_storeu_ps(out + i, capped(_mm256_loadu_ps(in + i), inverse, cap));
  if (i < last) {  // the last few values through the same arithmetic
    float tail[8] = {};
    std::memcpy(tail, in + i, static_cast<size_t>(last - i) * sizeof(float));
    _mm256_storeu_ps(tail, capped(_mm256_loadu_ps(tail), inverse, cap));
    std::memcpy(out + i, tail, static_cast<size_t>(last - i) * sizeof(float));
  }
}

}  // namespace

ggml_tensor* zezuz3_soft_cap(ggml_context* ctx, ggml_tensor* x, const float* cap) {
  if (x->type != GGML_TYPE_F32 || !ggml_is_contiguous(x)) return ggml_soft_cap(ctx, x, *cap);
  return ggml_map_custom1(ctx, x, soft_cap_kernel, GGML_N_TASKS_MAX, const_cast<float*>(cap));
}

}  // namespace tavro::zezuz

#else

namespace tavro::zezuz {

ggml_tensor* zezuz3_soft_cap(ggml_context* ctx, ggml_tensor* x, const float* cap) {
  return ggml_soft_cap(ctx, x, *cap);
}

}  // namespace tavro::zezuz

#endif
