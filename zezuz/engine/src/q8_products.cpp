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
// Row tiles times columns a chunk covers at least: with few columns (a decode
// step's slots) a chunk of one tile is a few hundred nanoseconds of work,
// and the threads would spend their time passing the shared counter around.
constexpr int64_t kChunkTileColumns = 32;
// The widest weight row the kernel takes (a row tile's scales stay on the stack).
constexpr int64_t kMostBlocks = 512;

// The order of ggml's horizontal sum of eight lanes.
inline float lane_sum(__m256 x) {
  __m128 sum = _mm256_extractf128_ps(x, 1);
  sum = _mm_add_ps(sum, _mm256_castps256_ps128(x));
  sum = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
  sum = _mm_add_ss(sum, _mm_movehdup_ps(sum));
  return _mm_cvtss_f32(sum);
}

// outs[c][r] = row r . column c for an R x C tile. Per block, lane i gets
// the integer sum of products 4i ... 4i + 3, scaled by the product of the two
// scales and added with one fused multiply-add, as ggml does. The scales come
// converted to single precision (exactly), row r's at row_scales[r * blocks].
// The loops over the tile's rows and columns are unrolled so that the
// accumulators stay in registers: left as loops, they were kept on the stack,
// a load and a store around every multiply-add.
template <int R, int C>
void tile(const Q8Block* const* rows, const float* row_scales, const Q8Block* const* columns,
          const float* const* column_scales, int64_t blocks, float* const* outs) {
  __m256 acc[R][C];
#pragma GCC unroll 8
  for (int r = 0; r < R; ++r) {
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) acc[r][c] = _mm256_setzero_ps();
  }
  const __m256i ones = _mm256_set1_epi16(1);
  for (int64_t k = 0; k < blocks; ++k) {
    __m256i y[C];
    __m256 y_scale[C];
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) {
      y[c] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[c][k].values));
      y_scale[c] = _mm256_broadcast_ss(column_scales[c] + k);
    }
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[r][k].values));
      const __m256i x_magnitude = _mm256_sign_epi8(x, x);
      const __m256 x_scale = _mm256_broadcast_ss(row_scales + r * blocks + k);
#pragma GCC unroll 8
      for (int c = 0; c < C; ++c) {
        const __m256i products = _mm256_maddubs_epi16(x_magnitude, _mm256_sign_epi8(y[c], x));
        const __m256 sums = _mm256_cvtepi32_ps(_mm256_madd_epi16(ones, products));
        acc[r][c] = _mm256_fmadd_ps(_mm256_mul_ps(x_scale, y_scale[c]), sums, acc[r][c]);
      }
    }
  }
#pragma GCC unroll 8
  for (int r = 0; r < R; ++r) {
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) outs[c][r] = lane_sum(acc[r][c]);
  }
}

// The columns one chunk of a product multiplies: column j of a plain product
// is quantised column j; in an indexed product it is the j-th choice of the
// chunk's expert, entry t * used + i (row t's i-th choice), which reads input
// column i of row t (or its only one) and writes result column entry.
struct Columns {
  const Q8Block* quantised;
  const float* scales;  // each quantised column's scales in single precision
  int64_t blocks;
  float* out;
  int64_t n_rows;
  const int32_t* entries = nullptr;
  int64_t used = 1;
  int64_t inputs_per_row = 1;

  int64_t result(int64_t j) const { return entries ? entries[j] : j; }
  int64_t input(int64_t j) const {
    if (!entries) return j;
    const int64_t entry = entries[j], t = entry / used, i = entry % used;
    return t * inputs_per_row + i % inputs_per_row;
  }
};

// Rows [row, row + R) of weights against columns [first, last), in pairs.
template <int R>
void row_tile(const Q8Block* weights, int64_t row, int64_t first, int64_t last, const Columns& map) {
  const Q8Block* rows[R];
  float row_scales[R * kMostBlocks];
  for (int r = 0; r < R; ++r) {
    rows[r] = weights + (row + r) * map.blocks;
    for (int64_t k = 0; k < map.blocks; ++k) row_scales[r * map.blocks + k] = _cvtsh_ss(rows[r][k].scale);
  }
  const auto run = [&]<int C>(int64_t c) {
    const Q8Block* columns[C];
    const float* column_scales[C];
    float* outs[C];
    for (int i = 0; i < C; ++i) {
      const int64_t input = map.input(c + i);
      columns[i] = map.quantised + input * map.blocks;
      column_scales[i] = map.scales + input * map.blocks;
      outs[i] = map.out + map.result(c + i) * map.n_rows + row;
    }
    tile<R, C>(rows, row_scales, columns, column_scales, map.blocks, outs);
  };
  int64_t c = first;
  for (; c + kTileColumns <= last; c += kTileColumns) run.template operator()<kTileColumns>(c);
  for (; c < last; ++c) run.template operator()<1>(c);
}

// Rows [row, min(row + kTileRows, n_rows)) against columns [first, last).
void chunk_rows(const Q8Block* weights, int64_t row, int64_t n_rows, int64_t first, int64_t last, const Columns& map) {
  if (row + kTileRows <= n_rows) {
    row_tile<kTileRows>(weights, row, first, last, map);
    return;
  }
  for (int64_t r = row; r < n_rows; ++r) row_tile<1>(weights, r, first, last, map);
}

// The quantised operand: a chunk counter, for an indexed product the experts'
// lists of choices, then the columns' Q8_0 rows and their scales.
constexpr size_t kCounterBytes = 64;

int64_t& chunk_counter(const ggml_tensor* quantised) { return *static_cast<int64_t*>(quantised->data); }

// Per expert the count and start of its choices in one list of entries.
struct ExpertLists {
  int32_t* counts;
  int32_t* starts;
  int32_t* entries;
};

size_t lists_bytes(int64_t experts, int64_t choices) {
  const size_t bytes = static_cast<size_t>(2 * experts + choices) * sizeof(int32_t);
  return (bytes + kCounterBytes - 1) / kCounterBytes * kCounterBytes;
}

ExpertLists expert_lists(const ggml_tensor* quantised, int64_t experts) {
  auto* base = reinterpret_cast<int32_t*>(static_cast<char*>(quantised->data) + kCounterBytes);
  return {base, base + experts, base + 2 * experts};
}

// The operands of an indexed product: weights [K, N, X], input [K, 1 or k, T]
// and the choices I32 [k, T]; null for a plain product.
const ggml_tensor* choices_of(const ggml_tensor* t, int source) { return t->src[source]; }

size_t columns_offset(const ggml_tensor* choices, int64_t experts) {
  return kCounterBytes + (choices ? lists_bytes(experts, ggml_nelements(choices)) : 0);
}

// After the quantised columns, their scales in single precision.
size_t scales_offset(const ggml_tensor* choices, int64_t experts, int64_t columns, int64_t blocks) {
  const size_t end = columns_offset(choices, experts) + static_cast<size_t>(columns * blocks) * sizeof(Q8Block);
  return (end + kCounterBytes - 1) / kCounterBytes * kCounterBytes;
}

size_t quantised_bytes(const ggml_tensor* choices, int64_t experts, int64_t columns, int64_t blocks) {
  return scales_offset(choices, experts, columns, blocks) + static_cast<size_t>(columns * blocks) * sizeof(float);
}

// dst [N, T] = weight [K, N] x quantised columns [K, T], or for an indexed
// product dst [N, k, T] from each choice's expert. Threads take chunks of row
// tiles over one group of one expert's columns from a shared counter, so a
// thread the system holds back leaves its share to the others.
void product_kernel(ggml_tensor* dst, int, int, void*) {
  const ggml_tensor* weight = dst->src[0];
  const ggml_tensor* quantised = dst->src[1];
  const ggml_tensor* choices = choices_of(dst, 2);
  const int64_t experts = weight->ne[2], n_rows = weight->ne[1], blocks = weight->ne[0] / 32;
  const int64_t n_columns = choices ? ggml_nelements(choices) : dst->ne[1];
  const int64_t inputs = choices ? dst->src[3]->ne[1] * dst->src[3]->ne[2] : n_columns;
  const char* base = static_cast<const char*>(quantised->data);
  Columns map{reinterpret_cast<const Q8Block*>(base + columns_offset(choices, experts)),
              reinterpret_cast<const float*>(base + scales_offset(choices, experts, inputs, blocks)), blocks,
              static_cast<float*>(dst->data), n_rows};
  ExpertLists lists{};
  if (choices) {
    lists = expert_lists(quantised, experts);
    map.used = choices->ne[0];
    map.inputs_per_row = dst->src[3]->ne[1];
  }
  const int64_t tiles = (n_rows + kTileRows - 1) / kTileRows, groups = (n_columns + kColumnGroup - 1) / kColumnGroup;
  const int64_t tiles_per_chunk = std::max<int64_t>(1, kChunkTileColumns / std::min(n_columns, kColumnGroup));
  const int64_t row_chunks = (tiles + tiles_per_chunk - 1) / tiles_per_chunk, chunks = experts * groups * row_chunks;
  std::atomic_ref<int64_t> counter(chunk_counter(quantised));
  for (int64_t chunk = counter.fetch_add(1); chunk < chunks; chunk = counter.fetch_add(1)) {
    const int64_t expert = chunk / (groups * row_chunks), group = chunk / row_chunks % groups;
    const int64_t first_tile = chunk % row_chunks * tiles_per_chunk;
    const int64_t last_tile = std::min(tiles, first_tile + tiles_per_chunk);
    int64_t first = group * kColumnGroup, last = std::min(n_columns, first + kColumnGroup);
    if (choices) {
      map.entries = lists.entries + lists.starts[expert];
      last = std::min<int64_t>(last, lists.counts[expert]);
    }
    if (first >= last) continue;
    const char* table = static_cast<const char*>(weight->data) + expert * weight->nb[2];
    const auto* weights = reinterpret_cast<const Q8Block*>(table);
    for (int64_t tile = first_tile; tile < last_tile; ++tile) {
      chunk_rows(weights, tile * kTileRows, n_rows, first, last, map);
    }
  }
}

// Thread 0's part of quantising an indexed product's input: each expert's
// list of the choices that name it, in row order. Choices come from the
// router's top-k and so name experts that exist.
void list_choices(const ggml_tensor* choices, const ExpertLists& lists, int64_t experts) {
  const auto* ids = static_cast<const int32_t*>(choices->data);
  const int64_t n = ggml_nelements(choices);
  std::fill_n(lists.counts, experts, 0);
  for (int64_t j = 0; j < n; ++j) {
    if (ids[j] >= 0 && ids[j] < experts) ++lists.counts[ids[j]];
  }
  int32_t start = 0;
  for (int64_t e = 0; e < experts; ++e) {
    lists.starts[e] = start;
    start += lists.counts[e];
    lists.counts[e] = 0;
  }
  for (int64_t j = 0; j < n; ++j) {
    const int32_t e = ids[j];
    if (e >= 0 && e < experts) lists.entries[lists.starts[e] + lists.counts[e]++] = static_cast<int32_t>(j);
  }
}

// The columns of x quantised by ggml's own row quantiser, the one its product
// applies to its second operand, behind a zeroed chunk counter (and, for an
// indexed product, the experts' lists): the product runs after this
// operation has ended on every thread.
void quantise_kernel(ggml_tensor* dst, int ith, int nth, void*) {
  const ggml_tensor* x = dst->src[0];
  const ggml_tensor* choices = choices_of(dst, 1);
  const int64_t experts = choices ? dst->src[2]->ne[2] : 1;
  if (ith == 0) {
    std::atomic_ref<int64_t>(chunk_counter(dst)).store(0);
    if (choices) list_choices(choices, expert_lists(dst, experts), experts);
  }
  const int64_t blocks = x->ne[0] / 32, per_row = x->ne[1], inputs = per_row * x->ne[2];
  auto* columns = reinterpret_cast<Q8Block*>(static_cast<char*>(dst->data) + columns_offset(choices, experts));
  auto* scales =
      reinterpret_cast<float*>(static_cast<char*>(dst->data) + scales_offset(choices, experts, inputs, blocks));
  const ggml_from_float_t quantise = ggml_get_type_traits_cpu(GGML_TYPE_Q8_0)->from_float;
  for (int64_t c = ith; c < inputs; c += nth) {
    const char* column = static_cast<const char*>(x->data) + c % per_row * x->nb[1] + c / per_row * x->nb[2];
    quantise(reinterpret_cast<const float*>(column), columns + c * blocks, x->ne[0]);
    for (int64_t k = 0; k < blocks; ++k) scales[c * blocks + k] = _cvtsh_ss(columns[c * blocks + k].scale);
  }
}

bool in_plain_host_memory(const ggml_tensor* t) {
  return t->buffer && ggml_backend_buffer_get_type(t->buffer) == ggml_backend_cpu_buffer_type();
}

// The kernels' preconditions, checked while the graph is built: ggml runs
// them on its worker threads, where nothing may fail.
bool weights_fit(const ggml_tensor* weight) {
  return weight->type == GGML_TYPE_Q8_0 && weight->ne[0] % 32 == 0 && weight->ne[0] <= 32 * kMostBlocks &&
         weight->ne[3] == 1 && ggml_is_contiguous(weight) && in_plain_host_memory(weight);
}

bool input_fits(const ggml_tensor* weight, const ggml_tensor* x) {
  return x->type == GGML_TYPE_F32 && x->ne[0] == weight->ne[0] && x->ne[3] == 1 && x->nb[0] == sizeof(float);
}

// The quantising operation for x, with room for the experts' lists when
// choices are given (its sources: x, then the choices and the weights).
ggml_tensor* quantised_input(ggml_context* ctx, ggml_tensor* x, ggml_tensor* choices, ggml_tensor* weight) {
  const auto bytes = static_cast<int64_t>(quantised_bytes(choices, weight->ne[2], x->ne[1] * x->ne[2], x->ne[0] / 32));
  ggml_tensor* sources[] = {x, choices, weight};
  return ggml_custom_4d(ctx, GGML_TYPE_I8, bytes, 1, 1, 1, sources, choices ? 3 : 1, quantise_kernel, GGML_N_TASKS_MAX,
                        nullptr);
}

}  // namespace

ggml_tensor* q8_mul_mat(ggml_context* ctx, ggml_tensor* weight, ggml_tensor* x) {
  if (!weights_fit(weight) || weight->ne[2] != 1 || !input_fits(weight, x) || x->ne[1] < kTileColumns ||
      x->ne[2] != 1) {
    return precise_mul_mat(ctx, weight, x);
  }
  ggml_tensor* operands[] = {weight, quantised_input(ctx, x, nullptr, weight)};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, weight->ne[1], x->ne[1], 1, 1, operands, 2, product_kernel,
                        GGML_N_TASKS_MAX, nullptr);
}

ggml_tensor* q8_mul_mat_id(ggml_context* ctx, ggml_tensor* weights, ggml_tensor* x, ggml_tensor* choices) {
  const int64_t used = choices->ne[0], rows = choices->ne[1];
  if (!weights_fit(weights) || !input_fits(weights, x) || (x->ne[1] != 1 && x->ne[1] != used) || x->ne[2] != rows ||
      choices->type != GGML_TYPE_I32 || !ggml_is_contiguous(choices) || choices->ne[2] != 1 || rows < kTileColumns) {
    return ggml_mul_mat_id(ctx, weights, x, choices);
  }
  ggml_tensor* operands[] = {weights, quantised_input(ctx, x, choices, weights), choices, x};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, weights->ne[1], used, rows, 1, operands, 4, product_kernel,
                        GGML_N_TASKS_MAX, nullptr);
}

}  // namespace tavro::zezuz

#else

namespace tavro::zezuz {

ggml_tensor* q8_mul_mat(ggml_context* ctx, ggml_tensor* weight, ggml_tensor* x) {
  return precise_mul_mat(ctx, weight, x);
}

ggml_tensor* q8_mul_mat_id(ggml_context* ctx, ggml_tensor* weights, ggml_tensor* x, ggml_tensor* choices) {
  return ggml_mul_mat_id(ctx, weights, x, choices);
}

}  // namespace tavro::zezuz

#endif
