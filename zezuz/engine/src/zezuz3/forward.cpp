/*
 * Builds the ggml graph of a forward pass; nothing is computed here, and the input tensors are
 * left on the builder to be filled later. Ids are embedded and summed, conditioned rows are
 * replaced, and the result runs through the layers. Ahead of each sublayer, attnres_mix banks the
 * latest output and returns a mixture of everything banked so far, so its calls must follow the
 * order of the sublayers. A negative n_layers continues to the head and the logits; otherwise the
 * graph ends at a hidden vector.
 */
#include "zezuz3/forward.h"

#include "zezuz3/attention.h"
#include "zezuz3/gdn_layer.h"
#include "zezuz3/graph_extras.h"
#include "zezuz3/moe_ffn.h"
#include "zezuz3/prompt.h"
#include "zezuz3/rms_norm.h"
#include "zezuz3/soft_cap.h"
#include "zezuz3/softmax_mix.h"

#include <algorithm>

namespace tavro::zezuz {
namespace {

ggml_tensor* input(ggml_tensor* t) {
  ggml_set_input(t);
  return t;
}

ggml_tensor* embed_ids(Zezuz3GraphBuilder& b) {
  const Zezuz3Model& m = *b.model;
  ggml_tensor* sum = nullptr;
  b.id_inputs.assign(m.n_codebooks + 1, nullptr);
  for (uint32_t c = 0; c <= m.n_codebooks; ++c) {
    ggml_tensor* ids = input(ggml_new_tensor_1d(b.ctx, GGML_TYPE_I32, b.n_tokens));
    ggml_set_name(ids, ("ids." + std::to_string(c)).c_str());
    b.id_inputs[c] = ids;
    ggml_tensor* rows = ggml_get_rows(b.ctx, c < m.n_codebooks ? m.audio_embd[c] : m.text_embd, ids);
    sum = sum ? ggml_add(b.ctx, sum, rows) : rows;
  }
  return sum;
}

bool holds_speaker_row(const Zezuz3Segment& s) {
  return s.prompt && s.prompt->speaker_row >= s.start && s.prompt->speaker_row < s.start + s.n_tokens;
}

// Two half-open ranges meet: with condition_row 10 and condition_count 4, a segment starting at
// row 12 overlaps and one starting at 14 does not. A negative condition_row means there are none.
bool overlaps_condition_rows(const Zezuz3Model& m, const Zezuz3Segment& s) {
  return s.prompt && s.prompt->condition_row >= 0 && s.prompt->condition_row < s.start + s.n_tokens &&
         s.start < s.prompt->condition_row + static_cast<int32_t>(m.condition_count);
}

// Replaces the speaker and condition rows of x by their embeddings.
ggml_tensor* substitute_conditioning(Zezuz3GraphBuilder& b, ggml_tensor* x) {
  const Zezuz3Model& m = *b.model;
  ggml_context* ctx = b.ctx;
  const std::vector<Zezuz3Segment> segments = zezuz3_segments(b);
  const bool any = std::any_of(segments.begin(), segments.end(), [&](const Zezuz3Segment& s) {
    return holds_speaker_row(s) || overlaps_condition_rows(m, s);
  });
  if (b.decode || !any) return x;
  b.keep = input(ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 1, b.n_tokens));
  b.row_index = input(ggml_new_tensor_1d(ctx, GGML_TYPE_I32, b.n_tokens));
  b.zero_row = input(ggml_new_tensor_2d(ctx, GGML_TYPE_F32, m.embedding_length, 1));
  b.zero_inputs.push_back(b.zero_row);
  ggml_tensor* table = b.zero_row;
  // Table row 0 is the zero row, then come the speakers, then condition_count rows per conditioned
  // segment. With two segments holding both and condition_count 3, the speakers sit at 1 and 2 and
  // the conditions start at 3 and 6. A segment without such rows keeps -1.
  b.speaker_table_rows.assign(segments.size(), -1);
  b.condition_table_rows.assign(segments.size(), -1);
  for (size_t i = 0; i < segments.size(); ++i) {
    if (!holds_speaker_row(segments[i])) continue;
    ggml_tensor* speaker = input(ggml_new_tensor_2d(ctx, GGML_TYPE_F32, m.speaker_embedding_length, 1));
    // This list grows only for segments with a speaker row, while the table rows are indexed by
    // segment, so the two must be matched by walking the segments in the same order.
    b.speaker_inputs.push_back(speaker);
    ggml_tensor* projected = ggml_mul_mat(ctx, m.speaker_proj, speaker);
    ggml_mul_mat_set_prec(projected, GGML_PREC_F32);
    b.speaker_table_rows[i] = static_cast<int32_t>(table->ne[1]);
    table = ggml_concat(ctx, table, ggml_add(ctx, projected, m.speaker_proj_bias), 1);
  }
  for (size_t i = 0; i < segments.size(); ++i) {
    if (!overlaps_condition_rows(m, segments[i])) continue;
    ggml_tensor* buckets = input(ggml_new_tensor_1d(ctx, GGML_TYPE_I32, m.condition_count));
    b.condition_inputs.push_back(buckets);
    b.condition_table_rows[i] = static_cast<int32_t>(table->ne[1]);
    for (uint32_t k = 0; k < m.condition_count; ++k) {
      // Each condition has its own embedding table, so its bucket id is cut out as a view of one
      // element.
      ggml_tensor* bucket = ggml_view_1d(ctx, buckets, 1, k * ggml_element_size(buckets));
      table = ggml_concat(ctx, table, ggml_get_rows(ctx, m.cond_embd[k], bucket), 1);
    }
  }
  // A row with keep 1 and index 0 comes out unchanged, as zero is added; with keep 0 it becomes
  // exactly the table row its index names.
  return ggml_add(ctx, ggml_mul(ctx, x, b.keep), ggml_get_rows(ctx, table, b.row_index));
}

ggml_tensor* normalised(Zezuz3GraphBuilder& b, ggml_tensor* h, ggml_tensor* weight) {
  return zezuz3_rms_norm(b.ctx, h, weight, b.model->layer_norm_rms_epsilon);
}

ggml_tensor* dense_ffn(Zezuz3GraphBuilder& b, ggml_tensor* u, const Zezuz3Layer& layer, const std::string& p) {
  ggml_tensor* up = zezuz3_linear(b, layer.ffn_up, u, p + "ffn_up");
  ggml_tensor* gate = zezuz3_linear(b, layer.ffn_gate, u, p + "ffn_gate");
  return zezuz3_linear(b, layer.ffn_down, zezuz3_swiglu(b.ctx, gate, up), p + "ffn_down");
}

ggml_tensor* maybe_tap(Zezuz3GraphBuilder& b, const std::string& name, ggml_tensor* t) {
  return b.capture ? zezuz3_tap(b, name, t) : t;
}

// The columns of h [E, T] at the rows whose logits are wanted.
ggml_tensor* logit_rows(Zezuz3GraphBuilder& b, ggml_tensor* h) {
  // An empty list means all rows, and capturing keeps all rows whatever the list says.
  if (b.logit_rows.empty() || b.capture) return h;
  ggml_tensor* picked = nullptr;
  for (int32_t row : b.logit_rows) {
    // The picks follow the list's order, not the rows': {7, 3} puts row 7 first in the logits.
    ggml_tensor* column = ggml_view_2d(b.ctx, h, h->ne[0], 1, h->nb[1], row * h->nb[1]);
    picked = picked ? ggml_concat(b.ctx, picked, column, 1) : column;
  }
  return picked;
}

}  // namespace

ggml_tensor* attnres_mix(Zezuz3GraphBuilder& b, AttnResBank& bank, ggml_tensor* x, int32_t a) {
  const Zezuz3Model& m = *b.model;
  ggml_context* ctx = b.ctx;
  const int64_t E = m.embedding_length, Q = 2 * int64_t{m.block_count} + 1, T = x->ne[1];
  // Steering is added before banking, so later readers see the steered value too, not just this
  // one.
  for (size_t i = 0; i < b.steer_indices.size(); ++i) {
    if (b.steer_indices[i] == a) x = ggml_add(ctx, x, b.steer_inputs[i]);
  }
  // One product gives this entry's logit for all Q readers, so later readers need no further
  // product with it.
  ggml_tensor* k = ggml_mul_mat(ctx, m.attnres_q, zezuz3_rms_norm(ctx, x, nullptr, m.layer_norm_rms_epsilon));
  ggml_mul_mat_set_prec(k, GGML_PREC_F32);
  if (!bank.keys) {
    // Room for every entry, written in place as they come: growing the bank
    // by concatenation would copy all earlier entries at every push.
    bank.keys = ggml_new_tensor_3d(ctx, GGML_TYPE_F32, Q, Q, T);
    bank.values = ggml_new_tensor_3d(ctx, GGML_TYPE_F32, E, Q, T);
  }
  // entry [rows, T] goes to [., count, .] of entries [rows, Q, T].
  const auto write = [&](ggml_tensor* entries, ggml_tensor* entry) {
    entry = ggml_reshape_3d(ctx, entry, entry->ne[0], 1, T);
    return ggml_set_inplace(ctx, entries, entry, entries->nb[1], entries->nb[2], entries->nb[3],
                            bank.count * entries->nb[1]);
  };
  // The bank is replaced by the result of the write, which ties later reads to it in the graph; a
  // read through the old tensor would not depend on the write.
  bank.keys = write(bank.keys, k);
  bank.values = write(bank.values, x);
  // A single entry would get softmax weight 1, so x itself is the mixture.
  if (++bank.count == 1) return x;

  const int64_t n = bank.count;
  // Takes element a of each written entry: the reader at a = 3 with 4 entries banked gets their
  // four logits for query 3, per row.
  ggml_tensor* logits =
      ggml_view_3d(ctx, bank.keys, 1, n, T, bank.keys->nb[1], bank.keys->nb[2], a * ggml_element_size(bank.keys));
  ggml_tensor* values = ggml_view_3d(ctx, bank.values, E, n, T, bank.values->nb[1], bank.values->nb[2], 0);
  // The softmax and the weighted sum over the entries as one operation: a
  // chain of count - 1 additions would cost a graph node each, and in a
  // decode step the nodes' synchronisation outweighs their arithmetic.
  return zezuz3_softmax_mix(ctx, values, logits);
}

ggml_tensor* zezuz3_build_forward(Zezuz3GraphBuilder& b, int32_t n_layers) {
  const Zezuz3Model& m = *b.model;
  ggml_context* ctx = b.ctx;
  zezuz3_new_extras_inputs(b);
  ggml_tensor* x = embed_ids(b);
  if (b.capture) zezuz3_tap(b, "emb_sum", x);
  x = substitute_conditioning(b, x);
  if (b.capture) zezuz3_tap(b, "emb_cond", x);
  x = maybe_tap(b, "emb_norm", ggml_rms_norm(ctx, x, m.layer_norm_rms_epsilon));

  const int32_t L = static_cast<int32_t>(m.block_count);
  const int32_t n = n_layers < 0 ? L : std::min(L, n_layers);
  if (n > 0) zezuz3_new_position_inputs(b, n > 3);
  AttnResBank bank;
  for (int32_t i = 0; i < n; ++i) {
    // A flagged layer banks nothing and x passes on to the next one. Entry positions then fall
    // behind the query index: with layer 1 skipped, layer 2 writes entry 2 but reads query 4.
    if (static_cast<size_t>(i) < m.layer_flags.size() && m.layer_flags[i] != 0) continue;
    const Zezuz3Layer& layer = m.layers[i];
    const std::string index = "_" + std::to_string(i), p = "blk." + std::to_string(i) + ".";
    // There is no running sum: a sublayer's output reaches later sublayers only through the bank.
    ggml_tensor* h = maybe_tap(b, "attnres_attn" + index, attnres_mix(b, bank, x, 2 * i));
    ggml_tensor* u = maybe_tap(b, "attn_in" + index, normalised(b, h, layer.attn_norm));
    ggml_tensor* y = layer.recurrent ? zezuz3_build_gdn_layer(b, u, layer, i) : zezuz3_build_attention(b, u, layer, i);
    y = maybe_tap(b, "attn_out" + index, y);
    h = maybe_tap(b, "attnres_ffn" + index, attnres_mix(b, bank, y, 2 * i + 1));
    u = maybe_tap(b, "ffn_in" + index, normalised(b, h, layer.ffn_norm));
    y = layer.moe ? zezuz3_build_moe_ffn(b, u, layer, i) : dense_ffn(b, u, layer, p);
    y = maybe_tap(b, "ffn_out" + index, y);
    if (b.capture) zezuz3_tap(b, "layer_x" + index, y);
    x = y;
  }
  // Stops before the final mixture, so x is the raw output of the last layer run, or the
  // normalised embedding when n_layers is 0.
  if (n_layers >= 0) return x;

  // The rows are picked after the mixture, which covers all of them, but before the norm and the
  // head, which then run on the wanted rows only.
  ggml_tensor* h = logit_rows(b, maybe_tap(b, "attnres_final", attnres_mix(b, bank, x, 2 * L)));
  ggml_tensor* u = maybe_tap(b, "out_norm", normalised(b, h, m.output_norm));
  ggml_tensor* z = maybe_tap(b, "mout", zezuz3_linear(b, m.output, u, "output"));
  ggml_tensor* logits = ggml_reshape_3d(ctx, z, m.audio_vocab, m.n_codebooks, h->ne[1]);
  if (m.logit_softcap > 0) {
    logits = zezuz3_soft_cap(ctx, logits, &m.logit_softcap);
  }
  if (b.capture) zezuz3_tap(b, "logits", logits);
  zezuz3_finish_probe(b);
  return logits;
}

}  // namespace tavro::zezuz
