#include "q8_products.h"

#include <ggml-backend.h>
#include <ggml-cpu.h>

namespace tavro::zezuz {
namespace {

ggml_tensor* precise_mul_mat(ggml_context* ctx, ggml_tensor* weight, ggml_tensor* x) {
  ggml_tensor* product = ggml_mul_mat(ctx, weight, x);
  ggml_mul_mat_set_prec(product, GGML_PREC_F32);
  return product;
}

}  // namespace
}  // namespace tavro::zezuz

#if defined(__AVX2__) && defined(__FMA__) && defined(__F16C__)
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace tavro::zezuz {
namespace {

// ggml's Q8_0 block: a half-precision scale and 32 signed bytes.
struct Q8Block {
  uint16_t scale;
  int8_t values[32];
};
static_assert(sizeof(Q8Block) == 34);

constexpr int kTileRows = 6;
constexpr int kTileColumns = 2;
// Columns per pass over a thread's weight rows: 128 quantised columns of a
// 4,096-wide matrix stay within a core's second-level cache.
constexpr int64_t kColumnGroup = 128;

// The order of ggml's horizontal sum of eight lanes.
inline float lane_sum(__m256 x) {
  __m128 sum = _mm256_extractf128_ps(x, 1);
  sum = _mm_add_ps(sum, _mm256_castps256_ps128(x));
  sum = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
  sum = _mm_add_ss(sum, _mm_movehdup_ps(sum));
  return _mm_cvtss_f32(sum);
}

// out[c * stride + r] = row r . column c for an R x C tile. Per block, lane i
// gets the integer sum of products 4i ... 4i + 3, scaled by the product of
// the two scales and added with one fused multiply-add, as ggml does.
template <int R, int C>
void tile(const Q8Block* const* rows, const Q8Block* const* columns, int64_t blocks, float* out, int64_t stride) {
  __m256 acc[R][C];
  for (int r = 0; r < R; ++r) {
    for (int c = 0; c < C; ++c) acc[r][c] = _mm256_setzero_ps();
  }
  const __m256i ones = _mm256_set1_epi16(1);
  for (int64_t k = 0; k < blocks; ++k) {
    __m256i y[C];
    __m256 y_scale[C];
    for (int c = 0; c < C; ++c) {
      y[c] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[c][k].values));
      y_scale[c] = _mm256_set1_ps(_cvtsh_ss(columns[c][k].scale));
    }
    for (int r = 0; r < R; ++r) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[r][k].values));
      const __m256i x_magnitude = _mm256_sign_epi8(x, x);
      const __m256 x_scale = _mm256_set1_ps(_cvtsh_ss(rows[r][k].scale));
      for (int c = 0; c < C; ++c) {
        const __m256i products = _mm256_maddubs_epi16(x_magnitude, _mm256_sign_epi8(y[c], x));
        const __m256 sums = _mm256_cvtepi32_ps(_mm256_madd_epi16(ones, products));
        acc[r][c] = _mm256_fmadd_ps(_mm256_mul_ps(x_scale, y_scale[c]), sums, acc[r][c]);
      }
    }
  }
  for (int r = 0; r < R; ++r) {
    for (int c = 0; c < C; ++c) out[c * stride + r] = lane_sum(acc[r][c]);
  }
}

// Rows [row, row + R) against columns [first, last), in pairs.
template <int R>
void row_tile(const Q8Block* weights, const Q8Block* quantised, int64_t blocks, int64_t row, int64_t first,
              int64_t last, float* out, int64_t n_rows) {
  const Q8Block* rows[R];
  for (int r = 0; r < R; ++r) rows[r] = weights + (row + r) * blocks;
  int64_t c = first;
  for (; c + kTileColumns <= last; c += kTileColumns) {
    const Q8Block* columns[kTileColumns];
    for (int i = 0; i < kTileColumns; ++i) columns[i] = quantised + (c + i) * blocks;
    tile<R, kTileColumns>(rows, columns, blocks, out + c * n_rows + row, n_rows);
  }
  for (; c < last; ++c) {
    const Q8Block* column = quantised + c * blocks;
    tile<R, 1>(rows, &column, blocks, out + c * n_rows + row, n_rows);
  }
}

// The quantised operand: a chunk counter, then the columns' Q8_0 rows.
constexpr size_t kHeaderBytes = 64;

int64_t& chunk_counter(const ggml_tensor* quantised) { return *static_cast<int64_t*>(quantised->data); }

const Q8Block* quantised_columns(const ggml_tensor* quantised) {
  return reinterpret_cast<const Q8Block*>(static_cast<const char*>(quantised->data) + kHeaderBytes);
}

// dst [N, T] = weight [K, N] x quantised columns [K, T]. Threads take chunks
// of one row tile over one column group from a shared counter, so a thread
// the system holds back leaves its share to the others.
void product_kernel(ggml_tensor* dst, int, int, void*) {
  const ggml_tensor* weight = dst->src[0];
  const ggml_tensor* quantised = dst->src[1];
  const int64_t blocks = weight->ne[0] / 32, n_rows = weight->ne[1], n_columns = dst->ne[1];
  const int64_t tiles = (n_rows + kTileRows - 1) / kTileRows;
  const int64_t chunks = tiles * ((n_columns + kColumnGroup - 1) / kColumnGroup);
  const auto* w = static_cast<const Q8Block*>(weight->data);
  const Q8Block* q = quantised_columns(quantised);
  auto* out = static_cast<float*>(dst->data);
  std::atomic_ref<int64_t> counter(chunk_counter(quantised));
  for (int64_t chunk = counter.fetch_add(1); chunk < chunks; chunk = counter.fetch_add(1)) {
    const int64_t group = chunk / tiles * kColumnGroup, group_end = std::min(n_columns, group + kColumnGroup);
    const int64_t row = chunk % tiles * kTileRows;
    if (row + kTileRows <= n_rows) {
      row_tile<kTileRows>(w, q, blocks, row, group, group_end, out, n_rows);
      continue;
    }
    for (int64_t r = row; r < n_rows; ++r) row_tile<1>(w, q, blocks, r, group, group_end, out, n_rows);
  }
}

// The columns of x quantised by ggml's own row quantiser, the one its product
// applies to its second operand, behind a zeroed chunk counter: the product
// runs after this operation has ended on every thread.
void quantise_kernel(ggml_tensor* dst, int ith, int nth, void*) {
  const ggml_tensor* x = dst->src[0];
  if (ith == 0) std::atomic_ref<int64_t>(chunk_counter(dst)).store(0);
  const size_t row_bytes = static_cast<size_t>(x->ne[0] / 32) * sizeof(Q8Block);
  char* columns = static_cast<char*>(dst->data) + kHeaderBytes;
  const ggml_from_float_t quantise = ggml_get_type_traits_cpu(GGML_TYPE_Q8_0)->from_float;
  for (int64_t c = ith; c < x->ne[1]; c += nth) {
    quantise(reinterpret_cast<const float*>(static_cast<const char*>(x->data) + c * x->nb[1]), columns + c * row_bytes,
             x->ne[0]);
  }
}

bool in_plain_host_memory(const ggml_tensor* t) {
  return t->buffer && ggml_backend_buffer_get_type(t->buffer) == ggml_backend_cpu_buffer_type();
}

// The kernels' preconditions, checked while the graph is built: ggml runs
// them on its worker threads, where nothing may fail.
bool blocked_kernel_fits(const ggml_tensor* weight, const ggml_tensor* x) {
  return weight->type == GGML_TYPE_Q8_0 && weight->ne[0] % 32 == 0 && weight->ne[2] == 1 && weight->ne[3] == 1 &&
         ggml_is_contiguous(weight) && in_plain_host_memory(weight) && x->type == GGML_TYPE_F32 &&
         x->ne[0] == weight->ne[0] && x->ne[1] >= kTileColumns && x->ne[2] == 1 && x->ne[3] == 1 &&
         x->nb[0] == sizeof(float);
}

}  // namespace

ggml_tensor* q8_mul_mat(ggml_context* ctx, ggml_tensor* weight, ggml_tensor* x) {
  if (!blocked_kernel_fits(weight, x)) return precise_mul_mat(ctx, weight, x);
  ggml_tensor* source = x;
  const int64_t bytes = static_cast<int64_t>(kHeaderBytes) + x->ne[1] * (x->ne[0] / 32) * int64_t{sizeof(Q8Block)};
  ggml_tensor* quantised =
      ggml_custom_4d(ctx, GGML_TYPE_I8, bytes, 1, 1, 1, &source, 1, quantise_kernel, GGML_N_TASKS_MAX, nullptr);
  ggml_tensor* operands[] = {weight, quantised};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, weight->ne[1], x->ne[1], 1, 1, operands, 2, product_kernel,
                        GGML_N_TASKS_MAX, nullptr);
}

}  // namespace tavro::zezuz

#else

namespace tavro::zezuz {

ggml_tensor* q8_mul_mat(ggml_context* ctx, ggml_tensor* weight, ggml_tensor* x) {
  return precise_mul_mat(ctx, weight, x);
}

}  // namespace tavro::zezuz

#endif
