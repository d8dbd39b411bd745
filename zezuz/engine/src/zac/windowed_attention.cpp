#include "zac/windowed_attention.h"

#if defined(__AVX2__) && defined(__FMA__)
#include "exp_in_range.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>

namespace tavro::zezuz {
namespace {

// The widest head and the longest window the kernel takes (its scores stay on the stack).
constexpr int64_t kMostHead = 256;
constexpr int64_t kMostContext = 4096;
// Partial sums per product: the loops below run as vectors of eight.
constexpr int64_t kLanes = 8;

// The window length and the scale's bits travel in the operation's user pointer.
void* packed(int32_t context, float scale) {
  const uint64_t bits = static_cast<uint64_t>(std::bit_cast<uint32_t>(scale)) << 32 | static_cast<uint32_t>(context);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(bits));
}

// The scores of eight consecutive key rows (rows, D values each) against
// the query, one per lane.
__m256 eight_scores(const float* query, const float* rows, int64_t D) {
  __m256 acc[kLanes];
  for (int64_t i = 0; i < kLanes; ++i) acc[i] = _mm256_setzero_ps();
  for (int64_t d = 0; d < D; d += kLanes) {
    const __m256 q = _mm256_loadu_ps(query + d);
    for (int64_t i = 0; i < kLanes; ++i) acc[i] = _mm256_fmadd_ps(q, _mm256_loadu_ps(rows + i * D + d), acc[i]);
  }
  const __m256 low = _mm256_hadd_ps(_mm256_hadd_ps(acc[0], acc[1]), _mm256_hadd_ps(acc[2], acc[3]));
  const __m256 high = _mm256_hadd_ps(_mm256_hadd_ps(acc[4], acc[5]), _mm256_hadd_ps(acc[6], acc[7]));
  return _mm256_add_ps(_mm256_permute2f128_ps(low, high, 0x20), _mm256_permute2f128_ps(low, high, 0x31));
}

float one_score(const float* query, const float* row, int64_t D) {
  __m256 acc = _mm256_setzero_ps();
  for (int64_t d = 0; d < D; d += kLanes)
    acc = _mm256_fmadd_ps(_mm256_loadu_ps(query + d), _mm256_loadu_ps(row + d), acc);
  __m128 sum = _mm_add_ps(_mm256_castps256_ps128(acc), _mm256_extractf128_ps(acc, 1));
  sum = _mm_hadd_ps(sum, sum);
  return _mm_cvtss_f32(_mm_hadd_ps(sum, sum));
}

// scores[j] = query . row j for n consecutive rows.
void scores_of_rows(const float* query, const float* rows, int64_t n, int64_t D, float* scores) {
  int64_t j = 0;
  for (; j + kLanes <= n; j += kLanes) _mm256_storeu_ps(scores + j, eight_scores(query, rows + j * D, D));
  for (; j < n; ++j) scores[j] = one_score(query, rows + j * D, D);
}

// out[0 ... 8V) += the sum of weights[j] row j over n consecutive rows, the
// sums kept in registers, even and odd rows apart so that the additions of
// neighbouring rows overlap.
template <int V>
void add_weighted_columns(const float* weights, const float* rows, int64_t n, int64_t D, float* out) {
  __m256 even[V], odd[V];
  for (int i = 0; i < V; ++i) {
    even[i] = _mm256_loadu_ps(out + kLanes * i);
    odd[i] = _mm256_setzero_ps();
  }
  int64_t j = 0;
  for (; j + 2 <= n; j += 2) {
    const __m256 w0 = _mm256_broadcast_ss(weights + j), w1 = _mm256_broadcast_ss(weights + j + 1);
    const float* r0 = rows + j * D;
    const float* r1 = r0 + D;
    for (int i = 0; i < V; ++i) {
      even[i] = _mm256_fmadd_ps(_mm256_loadu_ps(r0 + kLanes * i), w0, even[i]);
      odd[i] = _mm256_fmadd_ps(_mm256_loadu_ps(r1 + kLanes * i), w1, odd[i]);
    }
  }
  if (j < n) {
    const __m256 w = _mm256_broadcast_ss(weights + j);
    for (int i = 0; i < V; ++i) even[i] = _mm256_fmadd_ps(_mm256_loadu_ps(rows + j * D + kLanes * i), w, even[i]);
  }
  for (int i = 0; i < V; ++i) _mm256_storeu_ps(out + kLanes * i, _mm256_add_ps(even[i], odd[i]));
}

// out += the sum of weights[j] row j over n consecutive rows, 32 columns at a time.
void add_weighted_rows(const float* weights, const float* rows, int64_t n, int64_t D, float* out) {
  int64_t d = 0;
  for (; d + 4 * kLanes <= D; d += 4 * kLanes) add_weighted_columns<4>(weights, rows + d, n, D, out + d);
  switch ((D - d) / kLanes) {
    case 3: add_weighted_columns<3>(weights, rows + d, n, D, out + d); break;
    case 2: add_weighted_columns<2>(weights, rows + d, n, D, out + d); break;
    case 1: add_weighted_columns<1>(weights, rows + d, n, D, out + d); break;
    default: break;
  }
}

float lane_max(__m256 x) {
  __m128 m = _mm_max_ps(_mm256_castps256_ps128(x), _mm256_extractf128_ps(x, 1));
  m = _mm_max_ps(m, _mm_movehl_ps(m, m));
  return _mm_cvtss_f32(_mm_max_ss(m, _mm_movehdup_ps(m)));
}

float lane_sum(__m256 x) {
  __m128 m = _mm_add_ps(_mm256_castps256_ps128(x), _mm256_extractf128_ps(x, 1));
  m = _mm_add_ps(m, _mm_movehl_ps(m, m));
  return _mm_cvtss_f32(_mm_add_ss(m, _mm_movehdup_ps(m)));
}

float largest(const float* x, int64_t n) {
  __m256 most = _mm256_set1_ps(-INFINITY);
  int64_t j = 0;
  for (; j + kLanes <= n; j += kLanes) most = _mm256_max_ps(most, _mm256_loadu_ps(x + j));
  float result = lane_max(most);
  for (; j < n; ++j) result = std::max(result, x[j]);
  return result;
}

float total(const float* x, int64_t n) {
  __m256 sum = _mm256_setzero_ps();
  int64_t j = 0;
  for (; j + kLanes <= n; j += kLanes) sum = _mm256_add_ps(sum, _mm256_loadu_ps(x + j));
  float result = lane_sum(sum);
  for (; j < n; ++j) result += x[j];
  return result;
}

// Sources q, k, v, positions. Threads take even shares of the (head, query)
// pairs, head by head, so that a thread's queries share their keys in cache.
// A window is at most the ring's length, so it lies in at most two runs of
// consecutive rows: from its first position's row to the ring's end, then
// from row 0.
void windowed_attention_kernel(ggml_tensor* dst, int ith, int nth, void* userdata) {
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(userdata));
  const auto context = static_cast<int64_t>(static_cast<uint32_t>(bits));
  const float scale = std::bit_cast<float>(static_cast<uint32_t>(bits >> 32));
  const ggml_tensor* q = dst->src[0];
  const ggml_tensor* k = dst->src[1];
  const ggml_tensor* v = dst->src[2];
  const auto* positions = static_cast<const int32_t*>(dst->src[3]->data);
  const int64_t D = q->ne[0], T = q->ne[2], L = k->ne[1];
  const int64_t pairs = q->ne[1] * T, first = pairs * ith / nth, last = pairs * (ith + 1) / nth;
  alignas(32) float scores[kMostContext];
  for (int64_t pair = first; pair < last; ++pair) {
    const int64_t h = pair / T, t = pair % T;
    const auto* query = reinterpret_cast<const float*>(static_cast<const char*>(q->data) + h * q->nb[1] + t * q->nb[2]);
    const auto* keys = reinterpret_cast<const float*>(static_cast<const char*>(k->data) + h * k->nb[2]);
    const auto* values = reinterpret_cast<const float*>(static_cast<const char*>(v->data) + h * v->nb[2]);
    const int64_t p = positions[t], start = std::max<int64_t>(0, p - context + 1), n = p - start + 1;
    const int64_t row = start % L, run = std::min(n, L - row);
    scores_of_rows(query, keys + row * D, run, D, scores);
    scores_of_rows(query, keys, n - run, D, scores + run);
    const float offset = -scale * largest(scores, n);
    // Below -88 the weight is under 1e-38 of the largest one's: counted as that.
    for (int64_t j = 0; j < n; ++j) scores[j] = exp_in_range(std::max(std::fma(scale, scores[j], offset), -88.0f));
    auto* out = reinterpret_cast<float*>(static_cast<char*>(dst->data) + t * dst->nb[1]) + h * D;
    std::fill_n(out, D, 0.0f);
    add_weighted_rows(scores, values + row * D, run, D, out);
    add_weighted_rows(scores + run, values, n - run, D, out);
    const float inverse = 1.0f / total(scores, n);
    for (int64_t d = 0; d < D; ++d) out[d] *= inverse;
  }
}

bool ring_fits(const ggml_tensor* cache, int64_t D, int64_t heads) {
  return cache->type == GGML_TYPE_F32 && cache->ne[0] == D && cache->ne[2] == heads && cache->ne[3] == 1 &&
         cache->nb[0] == sizeof(float) && cache->nb[1] == D * sizeof(float) &&
         cache->nb[2] >= cache->ne[1] * cache->nb[1];
}

}  // namespace

ggml_tensor* zac_windowed_attention(ggml_context* ctx, ggml_tensor* q, ggml_tensor* k, ggml_tensor* v,
                                    ggml_tensor* positions, int32_t context, float scale) {
  const int64_t D = q->ne[0], heads = q->ne[1], T = q->ne[2];
  // The ring must hold a whole window behind the step's last query, so that
  // no row of the window has been written over by a later position.
  const bool ok = q->type == GGML_TYPE_F32 && ggml_is_contiguous(q) && q->ne[3] == 1 && D % kLanes == 0 &&
                  D <= kMostHead && ring_fits(k, D, heads) && ring_fits(v, D, heads) && k->ne[1] == v->ne[1] &&
                  context >= 1 && context <= kMostContext && k->ne[1] >= context + T - 1 &&
                  positions->type == GGML_TYPE_I32 && ggml_is_contiguous(positions) && ggml_nelements(positions) == T;
  if (!ok) return nullptr;
  ggml_tensor* sources[] = {q, k, v, positions};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, D * heads, T, 1, 1, sources, 4, windowed_attention_kernel, GGML_N_TASKS_MAX,
                        packed(context, scale));
}

}  // namespace tavro::zezuz

#else

namespace tavro::zezuz {

ggml_tensor* zac_windowed_attention(ggml_context*, ggml_tensor*, ggml_tensor*, ggml_tensor*, ggml_tensor*, int32_t,
                                    float) {
  return nullptr;
}

}  // namespace tavro::zezuz

#endif
