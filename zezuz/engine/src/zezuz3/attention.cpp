#include "zezuz3/attention.h"

#include "zezuz3/graph_extras.h"

#include <cmath>
#include <vector>

namespace tavro::zezuz {
namespace {

ggml_tensor* permuted(ggml_context* ctx, ggml_tensor* t, int a, int b, int c, int d) {
  return ggml_cont(ctx, ggml_permute(ctx, t, a, b, c, d));
}

// Rotates adjacent pairs of each head's values by their position.
ggml_tensor* rotate(const Zezuz3GraphBuilder& b, ggml_tensor* x) {
  const Zezuz3Model& m = *b.model;
  return ggml_rope_ext(b.ctx, x, b.positions, nullptr, static_cast<int>(m.head_dim), 0,
                       static_cast<int>(m.context_length), m.rope_freq_base, 1.0f, 0.0f, 1.0f, 32.0f, 1.0f);
}

// Softmax attention of q [D, H, n] over keys [D, m, Hk] and values [m, D, Hk];
// query head h reads key head h / (H / Hk) by the product's broadcast.
ggml_tensor* attend(ggml_context* ctx, ggml_tensor* keys, ggml_tensor* values, ggml_tensor* q, ggml_tensor* mask,
                    int64_t D) {
  ggml_tensor* kq = ggml_mul_mat(ctx, keys, permuted(ctx, q, 0, 2, 1, 3));
  ggml_mul_mat_set_prec(kq, GGML_PREC_F32);
  ggml_tensor* probabilities = ggml_soft_max_ext(ctx, kq, mask, 1.0f / std::sqrt(static_cast<float>(D)), 0.0f);
  ggml_tensor* weighted = ggml_mul_mat(ctx, values, probabilities);
  ggml_mul_mat_set_prec(weighted, GGML_PREC_F32);
  return permuted(ctx, weighted, 0, 2, 1, 3);
}

// Writes the batch's rows [D, Hk, T] into the cache rows of the cache-row
// input, padded to the cache's row width. The write enters the graph now, so
// it runs before every node that reads the cache.
void write_cache(Zezuz3GraphBuilder& b, ggml_tensor* x, ggml_tensor* cache, int64_t D) {
  ggml_tensor* rows = permuted(b.ctx, x, 0, 2, 1, 3);
  if (cache->ne[0] > D) rows = ggml_pad(b.ctx, rows, static_cast<int>(cache->ne[0] - D), 0, 0, 0);
  ggml_build_forward_expand(b.graph, ggml_set_rows(b.ctx, cache, rows, b.cache_rows));
}

// Each segment's queries over its slot's cached rows 0 ... start + n - 1.
ggml_tensor* attend_cached(Zezuz3GraphBuilder& b, ggml_tensor* q, ggml_tensor* key_cache, ggml_tensor* value_cache,
                           int64_t D) {
  ggml_context* ctx = b.ctx;
  const std::vector<Zezuz3Segment> segments = zezuz3_segments(b);
  ggml_tensor* o = nullptr;
  for (size_t j = 0; j < segments.size(); ++j) {
    const Zezuz3Segment& s = segments[j];
    ggml_tensor* qs = segments.size() == 1 ? q
                                           : ggml_view_3d(ctx, q, D, q->ne[1], s.n_tokens, q->nb[1], q->nb[2],
                                                          s.batch_offset * q->nb[2]);
    const int64_t seen = int64_t{s.start} + s.n_tokens;
    const size_t slot_offset = static_cast<size_t>(s.slot) * (b.slot_capacity + 1);
    ggml_tensor* ks = ggml_view_3d(ctx, key_cache, D, seen, key_cache->ne[2], key_cache->nb[1], key_cache->nb[2],
                                   slot_offset * key_cache->nb[1]);
    ggml_tensor* vs = ggml_view_3d(ctx, value_cache, D, seen, value_cache->ne[2], value_cache->nb[1],
                                   value_cache->nb[2], slot_offset * value_cache->nb[1]);
    ggml_tensor* part = attend(ctx, ggml_cont(ctx, ks), permuted(ctx, vs, 1, 0, 2, 3), qs, b.masks[j], D);
    o = o ? ggml_concat(ctx, o, part, 2) : part;
  }
  return o;
}

// The decoding rows' queries [D, H, S] as [Dp, 1, H, S], padded to the cache's row width.
ggml_tensor* padded_queries(Zezuz3GraphBuilder& b, ggml_tensor* q, int64_t Dp) {
  ggml_tensor* q4 = ggml_reshape_4d(b.ctx, q, q->ne[0], 1, q->ne[1], b.n_slots);
  if (Dp > q->ne[0]) q4 = ggml_pad(b.ctx, q4, static_cast<int>(Dp - q->ne[0]), 0, 0, 0);
  return q4;
}

// One row per slot over the first span rows of its own slot, under the decode mask.
ggml_tensor* attend_decoding(Zezuz3GraphBuilder& b, ggml_tensor* q4, ggml_tensor* key_cache, ggml_tensor* value_cache,
                             int64_t D) {
  ggml_context* ctx = b.ctx;
  const int64_t Dp = key_cache->ne[0], H = q4->ne[2], S = b.n_slots, span = b.attention_span;
  const auto slots = [&](ggml_tensor* cache) {
    return ggml_view_4d(ctx, cache, Dp, span, cache->ne[2], S, cache->nb[1], cache->nb[2],
                        (b.slot_capacity + 1) * cache->nb[1], 0);
  };
  ggml_tensor* K = slots(key_cache);
  ggml_tensor* V = slots(value_cache);
  const float scale = 1.0f / std::sqrt(static_cast<float>(D));
  ggml_tensor* result = nullptr;
  if (key_cache->type != GGML_TYPE_F32) {
    // Half-precision caches: one flash attention per slot, joined pairwise in slot order.
    std::vector<ggml_tensor*> parts;
    for (int64_t s = 0; s < S; ++s) {
      const auto slot_of = [&](ggml_tensor* t) {
        return ggml_view_4d(ctx, t, t->ne[0], t->ne[1], t->ne[2], 1, t->nb[1], t->nb[2], t->nb[3], s * t->nb[3]);
      };
      parts.push_back(
          ggml_flash_attn_ext(ctx, slot_of(q4), slot_of(K), slot_of(V), slot_of(b.decode_mask), scale, 0.0f, 0.0f));
    }
    while (parts.size() > 1) {
      std::vector<ggml_tensor*> joined;
      for (size_t j = 0; j + 1 < parts.size(); j += 2) joined.push_back(ggml_concat(ctx, parts[j], parts[j + 1], 3));
      if (parts.size() % 2 == 1) joined.push_back(parts.back());
      parts = std::move(joined);
    }
    result = parts.front();
  } else {
    ggml_tensor* kq = ggml_mul_mat(ctx, K, q4);
    ggml_mul_mat_set_prec(kq, GGML_PREC_F32);
    ggml_tensor* probabilities = ggml_soft_max_ext(ctx, kq, b.decode_mask, scale, 0.0f);
    // Values weighted along the cache rows as an outer product, which reads
    // the cache where it lies: a product would need every slot's values
    // transposed, a copy of the whole cache in each layer at every step.
    result = ggml_out_prod(ctx, V, ggml_reshape_4d(ctx, probabilities, 1, span, H, S));  // [Dp, 1, H, S]
  }
  ggml_tensor* o = ggml_reshape_3d(ctx, result, Dp, H, S);
  if (Dp > D) o = ggml_cont(ctx, ggml_view_3d(ctx, o, D, H, S, o->nb[1], o->nb[2], 0));
  return o;
}

}  // namespace

ggml_tensor* zezuz3_build_attention(Zezuz3GraphBuilder& b, ggml_tensor* u, const Zezuz3Layer& layer, int i) {
  const Zezuz3Model& m = *b.model;
  ggml_context* ctx = b.ctx;
  const int64_t D = m.head_dim, H = m.head_count, Hk = m.head_count_kv, T = u->ne[1];
  const std::string p = "blk." + std::to_string(i) + ".";

  ggml_tensor* gate = ggml_sigmoid(ctx, zezuz3_linear(b, layer.attn_gate, u, p + "attn_gate"));
  ggml_tensor* q = ggml_reshape_3d(ctx, zezuz3_linear(b, layer.attn_q, u, p + "attn_q"), D, H, T);
  ggml_tensor* k = ggml_reshape_3d(ctx, zezuz3_linear(b, layer.attn_k, u, p + "attn_k"), D, Hk, T);
  ggml_tensor* v = ggml_reshape_3d(ctx, zezuz3_linear(b, layer.attn_v, u, p + "attn_v"), D, Hk, T);
  q = ggml_mul(ctx, ggml_rms_norm(ctx, q, m.qk_norm_epsilon), ggml_reshape_3d(ctx, layer.attn_temp, 1, H, 1));
  k = ggml_rms_norm(ctx, k, m.qk_norm_epsilon);
  q = rotate(b, q);
  k = rotate(b, k);

  ggml_tensor* o = nullptr;
  if (!b.key_caches) {
    o = attend(ctx, permuted(ctx, k, 0, 2, 1, 3), permuted(ctx, v, 1, 2, 0, 3), q, b.first_mask, D);
  } else {
    write_cache(b, k, (*b.key_caches)[i], D);
    write_cache(b, v, (*b.value_caches)[i], D);
    ggml_tensor* key_cache = (*b.key_caches)[i];
    ggml_tensor* value_cache = (*b.value_caches)[i];
    if (b.decode) {
      ggml_tensor* q4 = padded_queries(b, q, key_cache->ne[0]);
      o = attend_decoding(b, q4, key_cache, value_cache, D);
      o = zezuz3_probe_attention(b, i, o, q4, key_cache, value_cache);
    } else {
      o = attend_cached(b, q, key_cache, value_cache, D);
    }
  }

  ggml_tensor* y = ggml_mul(ctx, o, ggml_reshape_3d(ctx, gate, 1, H, T));
  return zezuz3_linear(b, layer.attn_output, ggml_reshape_2d(ctx, y, H * D, T), p + "attn_output");
}

}  // namespace tavro::zezuz
