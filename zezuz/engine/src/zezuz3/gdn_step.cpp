#include "zezuz3/gdn_step.h"

#include <cmath>
#include <cstdint>

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>

namespace tavro::zezuz {
namespace {

// ggml's single-precision vector helpers as its AVX build computes them: four
// accumulators of eight lanes over steps of 32 values, so rows must be a
// multiple of 32 long.
constexpr int64_t kStep = 32;

// x . y: the accumulators added as (0 + 2) + (1 + 3), then the two halves,
// then two horizontal additions.
float dot(const float* x, const float* y, int64_t n) {
  __m256 sum[4] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
  for (int64_t i = 0; i < n; i += kStep) {
    for (int j = 0; j < 4; ++j) {
      sum[j] = _mm256_fmadd_ps(_mm256_loadu_ps(x + i + 8 * j), _mm256_loadu_ps(y + i + 8 * j), sum[j]);
    }
  }
  sum[0] = _mm256_add_ps(sum[0], sum[2]);
  sum[1] = _mm256_add_ps(sum[1], sum[3]);
  sum[0] = _mm256_add_ps(sum[0], sum[1]);
  const __m128 halves = _mm_add_ps(_mm256_castps256_ps128(sum[0]), _mm256_extractf128_ps(sum[0], 1));
  const __m128 pairs = _mm_hadd_ps(halves, halves);
  return _mm_cvtss_f32(_mm_hadd_ps(pairs, pairs));
}

// y = y * a, then y = y . k; y += k * ((v - that) * beta); returns y . q.
// ggml applies each of these to the whole state in turn, but every value of
// a row depends on that row alone, so one pass over each row gives the same.
float update_row(float* y, const float* k, const float* q, float a, float v, float beta, int64_t n) {
  const __m256 scale = _mm256_set1_ps(a);
  for (int64_t i = 0; i < n; i += 8) _mm256_storeu_ps(y + i, _mm256_mul_ps(_mm256_loadu_ps(y + i), scale));
  const __m256 delta = _mm256_set1_ps((v - dot(y, k, n)) * beta);
  for (int64_t i = 0; i < n; i += 8) {
    _mm256_storeu_ps(y + i, _mm256_fmadd_ps(_mm256_loadu_ps(k + i), delta, _mm256_loadu_ps(y + i)));
  }
  return dot(y, q, n);
}

const float* row_of(const ggml_tensor* t, int64_t head, int64_t sequence) {
  return reinterpret_cast<const float*>(static_cast<const char*>(t->data) + head * t->nb[1] + sequence * t->nb[3]);
}

// Sources q, k, v, g, beta, state. Each thread takes an even share of all
// sequences' state rows.
void recurrent_step_kernel(ggml_tensor* dst, int ith, int nth, void*) {
  const ggml_tensor* q = dst->src[0];
  const ggml_tensor* k = dst->src[1];
  const ggml_tensor* v = dst->src[2];
  const auto* g = static_cast<const float*>(dst->src[3]->data);
  const auto* beta = static_cast<const float*>(dst->src[4]->data);
  auto* states = static_cast<float*>(dst->src[5]->data);
  auto* out = static_cast<float*>(dst->data);
  const int64_t S = v->ne[0], H = v->ne[1], rows = S * H * v->ne[3];
  const float scale = 1.0f / std::sqrt(static_cast<float>(S));
  const int64_t first = rows * ith / nth, last = rows * (ith + 1) / nth;
  for (int64_t row = first; row < last; ++row) {
    const int64_t j = row % S, head = row / S % H, sequence = row / (S * H), gate = sequence * H + head;
    out[row] = scale * update_row(states + row * S, row_of(k, head, sequence), row_of(q, head, sequence),
                                  std::exp(g[gate]), row_of(v, head, sequence)[j], beta[gate], S);
  }
}

// The kernel width the convolution step takes.
constexpr int64_t kTaps = 4;

// Sources x, state, weights, active. Each thread takes an even share of all
// sequences' channels. ggml's compiled convolution rounds the four products
// first and adds them in order to zero; a channel's state is read whole
// before it is written.
void conv_step_kernel(ggml_tensor* dst, int ith, int nth, void*) {
  const ggml_tensor* x = dst->src[0];
  auto* states = static_cast<float*>(dst->src[1]->data);
  const auto* weights = static_cast<const float*>(dst->src[2]->data);
  const auto* active = static_cast<const float*>(dst->src[3]->data);
  auto* out = static_cast<float*>(dst->data);
  const int64_t C = x->ne[0], rows = C * x->ne[1];
  const int64_t first = rows * ith / nth, last = rows * (ith + 1) / nth;
  for (int64_t row = first; row < last; ++row) {
    const int64_t c = row % C, sequence = row / C;
    float* state = states + row * (kTaps - 1);
    const float* w = weights + c * kTaps;
    const auto* input = reinterpret_cast<const float*>(static_cast<const char*>(x->data) + sequence * x->nb[1]);
    const float window[kTaps] = {state[0], state[1], state[2], input[c]};
    float products[kTaps];
    for (int64_t i = 0; i < kTaps; ++i) products[i] = window[i] * w[i];
    float sum = 0.0f;
    for (int64_t i = 0; i < kTaps; ++i) sum += products[i];
    out[row] = sum;
    const float on = active[sequence], off = 1.0f - on;
    for (int64_t i = 0; i + 1 < kTaps; ++i) state[i] = window[i + 1] * on + window[i] * off;
  }
}

bool fits(const ggml_tensor* t, const ggml_tensor* like) {
  return t->type == GGML_TYPE_F32 && ggml_are_same_shape(t, like) && t->nb[0] == sizeof(float);
}

}  // namespace

ggml_tensor* zezuz3_recurrent_step_in_place(ggml_context* ctx, ggml_tensor* q, ggml_tensor* k, ggml_tensor* v,
                                            ggml_tensor* g, ggml_tensor* beta, ggml_tensor* state) {
  const int64_t S = v->ne[0], H = v->ne[1], n = v->ne[3];
  const bool ok = v->type == GGML_TYPE_F32 && v->nb[0] == sizeof(float) && S % kStep == 0 && v->ne[2] == 1 &&
                  fits(q, v) && fits(k, v) && g->type == GGML_TYPE_F32 && ggml_is_contiguous(g) && g->ne[0] == 1 &&
                  g->ne[1] == H && g->ne[2] == 1 && g->ne[3] == n && fits(beta, g) && ggml_is_contiguous(beta) &&
                  state->type == GGML_TYPE_F32 && ggml_is_contiguous(state) && state->ne[0] == S && state->ne[1] == S &&
                  state->ne[2] == H && state->ne[3] == n;
  if (!ok) return nullptr;
  ggml_tensor* sources[] = {q, k, v, g, beta, state};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, S, H, n, 1, sources, 6, recurrent_step_kernel, GGML_N_TASKS_MAX, nullptr);
}

ggml_tensor* zezuz3_conv_step_in_place(ggml_context* ctx, ggml_tensor* x, ggml_tensor* state, ggml_tensor* weights,
                                       ggml_tensor* active) {
  const int64_t C = x->ne[0], n = x->ne[1];
  const bool ok = x->type == GGML_TYPE_F32 && x->nb[0] == sizeof(float) && x->ne[2] == 1 && x->ne[3] == 1 &&
                  state->type == GGML_TYPE_F32 && ggml_is_contiguous(state) && state->ne[0] == kTaps - 1 &&
                  state->ne[1] == C && state->ne[2] == n && state->ne[3] == 1 && weights->type == GGML_TYPE_F32 &&
                  ggml_is_contiguous(weights) && weights->ne[0] == kTaps && weights->ne[1] == C &&
                  ggml_nelements(weights) == kTaps * C && active->type == GGML_TYPE_F32 && ggml_is_contiguous(active) &&
                  ggml_nelements(active) == n;
  if (!ok) return nullptr;
  ggml_tensor* sources[] = {x, state, weights, active};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, C, n, 1, 1, sources, 4, conv_step_kernel, GGML_N_TASKS_MAX, nullptr);
}

}  // namespace tavro::zezuz

#else

namespace tavro::zezuz {

ggml_tensor* zezuz3_recurrent_step_in_place(ggml_context*, ggml_tensor*, ggml_tensor*, ggml_tensor*, ggml_tensor*,
                                            ggml_tensor*, ggml_tensor*) {
  return nullptr;
}

ggml_tensor* zezuz3_conv_step_in_place(ggml_context*, ggml_tensor*, ggml_tensor*, ggml_tensor*, ggml_tensor*) {
  return nullptr;
}

}  // namespace tavro::zezuz

#endif

namespace tavro::zezuz {
namespace {

float silu(float x) { return x / (1.0f + std::exp(-x)); }
float softplus(float x) { return x > 20.0f ? x : std::log1p(std::exp(x)); }
float sigmoid(float x) { return 1.0f / (1.0f + std::exp(-x)); }

const float* floats(const ggml_tensor* t, int64_t row = 0) {
  return reinterpret_cast<const float*>(static_cast<const char*>(t->data) + row * t->nb[1]);
}

// y = silu(x) over one head, divided as ggml's mean-square norm and scale
// divide it: the squares summed in double precision, the norm's scale and
// then 1 / sqrt(S) applied one after the other.
void silu_normalised(const float* x, float* y, int64_t S) {
  double sum = 0;
  for (int64_t i = 0; i < S; ++i) {
    y[i] = silu(x[i]);
    sum += static_cast<double>(y[i] * y[i]);
  }
  const float mean = static_cast<float>(sum / static_cast<double>(S));
  const float scale = 1.0f / std::sqrt(mean + 1e-6f / static_cast<float>(S));
  const float head_scale = 1.0f / std::sqrt(static_cast<float>(S));
  for (int64_t i = 0; i < S; ++i) y[i] = y[i] * scale * head_scale;
}

// Sources c, a, b, dt_bias, A_log, active. Each thread takes an even share of
// all sequences' heads, each with its q, k and v rows and its two gates.
void recurrence_inputs_kernel(ggml_tensor* dst, int ith, int nth, void*) {
  const ggml_tensor* c = dst->src[0];
  const float* dt_bias = floats(dst->src[3]);
  const float* A_log = floats(dst->src[4]);
  const float* active = floats(dst->src[5]);
  const int64_t H = dst->src[1]->ne[0], W = c->ne[0] / 3, S = W / H, n = c->ne[1], heads = H * n;
  auto* q = static_cast<float*>(dst->data);
  float* k = q + W * n;
  float* v = k + W * n;
  float* g = v + W * n;
  float* beta = g + H * n;
  for (int64_t unit = heads * ith / nth, last = heads * (ith + 1) / nth; unit < last; ++unit) {
    const int64_t s = unit / H, h = unit % H, at = s * W + h * S;
    const float* row = floats(c, s) + h * S;
    silu_normalised(row, q + at, S);
    silu_normalised(row + W, k + at, S);
    for (int64_t i = 0; i < S; ++i) v[at + i] = silu(row[2 * W + i]);
    const float on = active[s];
    g[unit] = softplus(floats(dst->src[1], s)[h] + dt_bias[h]) * std::exp(A_log[h]) * (on * -1.0f);
    beta[unit] = sigmoid(floats(dst->src[2], s)[h]) * on;
  }
}

bool plain_floats(const ggml_tensor* t, int64_t n0, int64_t n1) {
  return t->type == GGML_TYPE_F32 && t->nb[0] == sizeof(float) && t->ne[0] == n0 && t->ne[1] == n1 && t->ne[2] == 1 &&
         t->ne[3] == 1;
}

}  // namespace

ggml_tensor* zezuz3_recurrence_inputs_step(ggml_context* ctx, ggml_tensor* c, ggml_tensor* a, ggml_tensor* b,
                                           ggml_tensor* dt_bias, ggml_tensor* A_log, ggml_tensor* active, int64_t S) {
  const int64_t H = a->ne[0], n = c->ne[1];
  const bool ok = S > 0 && plain_floats(c, 3 * H * S, n) && ggml_is_contiguous(c) && plain_floats(a, H, n) &&
                  plain_floats(b, H, n) && plain_floats(dt_bias, H, 1) && plain_floats(A_log, H, 1) &&
                  plain_floats(active, n, 1) && ggml_is_contiguous(active);
  if (!ok) return nullptr;
  ggml_tensor* sources[] = {c, a, b, dt_bias, A_log, active};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, (3 * S + 2) * H * n, 1, 1, 1, sources, 6, recurrence_inputs_kernel,
                        GGML_N_TASKS_MAX, nullptr);
}

ggml_tensor* zezuz3_recurrence_input(ggml_context* ctx, ggml_tensor* inputs, int which, int64_t S, int64_t H,
                                     int64_t n) {
  const size_t f = sizeof(float), W = static_cast<size_t>(S * H), rows = static_cast<size_t>(n);
  if (which < 3) {
    return ggml_view_4d(ctx, inputs, S, H, 1, n, S * f, W * f, W * f, static_cast<size_t>(which) * W * rows * f);
  }
  const size_t offset = (3 * W + static_cast<size_t>(which - 3) * static_cast<size_t>(H)) * rows * f;
  return ggml_view_4d(ctx, inputs, 1, H, 1, n, f, H * f, H * f, offset);
}

}  // namespace tavro::zezuz
