/*
 * Makes a graph's input tensors and, in a separate stage, the bytes that fill them. While a graph
 * is built, the position, mask and steering inputs are created and the shared layer pieces add
 * their nodes. Once the graph is allocated, the row table and the segments are turned into a list
 * of pending writes, which a last call copies to the backend under a guard. Segments tie the
 * stages together: each is a run of batch rows with its own slot, start and prompt, and masks and
 * conditioning inputs are matched to them by order. The decode mask, active flags and steering
 * deltas are created here, but no writes are made for them.
 */
#include "zezuz3/graph_builder.h"

#include "abort_guard.h"
#include "q8_products.h"
#include "zezuz3/graph_extras.h"
#include "zezuz3/prompt.h"

#include <ggml-backend.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavro::zezuz {
namespace {

// An input that no node of the graph reads was never allocated.
bool in_graph(const ggml_tensor* t) { return t && t->buffer; }

// Copies the values into the write, so the caller's vector may go away before the upload. T must
// match the tensor's element type, as the bytes are stored unconverted.
template <typename T>
void add_write(std::vector<Zezuz3InputWrite>& writes, ggml_tensor* t, const std::vector<T>& values) {
  if (!in_graph(t)) return;
  writes.push_back({t, std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T))});
}

// Positions count within a sequence, while cache rows count across slots laid end to end, each
// slot_capacity + 1 rows long. With a capacity of 500, slot 2 and start 10, the first row has
// position 10 and cache row 501 * 2 + 10 = 1012.
void add_position_writes(const Zezuz3GraphBuilder& b, const std::vector<Zezuz3Segment>& segments,
                         std::vector<Zezuz3InputWrite>& writes) {
  std::vector<int32_t> positions(static_cast<size_t>(b.n_tokens), 0);
  std::vector<int32_t> cache_rows(static_cast<size_t>(b.n_tokens), 0);
  for (const Zezuz3Segment& s : segments) {
    for (int32_t r = 0; r < s.n_tokens; ++r) {
      positions[s.batch_offset + r] = s.start + r;
      cache_rows[s.batch_offset + r] = (b.slot_capacity + 1) * s.slot + s.start + r;
    }
  }
  add_write(writes, b.positions, positions);
  add_write(writes, b.cache_rows, cache_rows);
  const ggml_fp16_t open = ggml_fp32_to_fp16(0.0f), closed = ggml_fp32_to_fp16(-INFINITY);
  // Masks were created one per segment in the same order, so index i pairs them; a decode graph
  // has none and skips this.
  for (size_t i = 0; i < b.masks.size() && i < segments.size(); ++i) {
    ggml_tensor* mask = b.masks[i];
    const int64_t width = mask->ne[0];
    std::vector<ggml_fp16_t> values(static_cast<size_t>(width * mask->ne[1]), closed);
    for (int32_t r = 0; r < segments[i].n_tokens; ++r) {
      const int64_t j = segments[i].start + r;
      // Opens columns 0 to j, the row itself and everything before it. For start 4 and 3 tokens
      // the mask is 7 wide: the first row opens 5 columns, the last all 7.
      if (j >= 0) std::fill_n(values.begin() + r * width, std::min(j, width - 1) + 1, open);
    }
    add_write(writes, mask, values);
  }
}

// Marks the rows whose content comes from a conditioning table: keep drops to 0 and row_index
// names the table row. Other rows stay at keep 1 and index 0.
void add_conditioning_writes(const Zezuz3GraphBuilder& b, const std::vector<Zezuz3Segment>& segments,
                             std::vector<Zezuz3InputWrite>& writes) {
  const uint32_t conditions = b.model->condition_count;
  std::vector<float> keep(static_cast<size_t>(b.n_tokens), 1.0f);
  std::vector<int32_t> row_index(static_cast<size_t>(b.n_tokens), 0);
  size_t next_speaker = 0, next_condition = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    const Zezuz3Segment& s = segments[i];
    const Zezuz3Prompt* prompt = s.prompt;
    // A base of -1 means that this segment has no speaker or condition rows in the table.
    const int32_t speaker_base = i < b.speaker_table_rows.size() ? b.speaker_table_rows[i] : -1;
    const int32_t condition_base = i < b.condition_table_rows.size() ? b.condition_table_rows[i] : -1;
    if (!prompt) continue;
    for (int32_t r = 0; r < s.n_tokens; ++r) {
      const int32_t position = s.start + r, row = s.batch_offset + r;
      // Positions are compared in the whole sequence, so a segment holding only part of a prompt
      // marks just the rows inside it. The speaker is tested first and wins a shared position.
      if (speaker_base >= 0 && position == prompt->speaker_row) {
        row_index[row] = speaker_base;
        keep[row] = 0.0f;
      } else if (condition_base >= 0 && position >= prompt->condition_row &&
                 position < prompt->condition_row + static_cast<int32_t>(conditions)) {
        // With a table base of 5 and condition_row 10, position 12 takes table row 7.
        row_index[row] = condition_base + position - prompt->condition_row;
        keep[row] = 0.0f;
      }
    }
    // The inputs exist only for segments that have a speaker, hence a counter of their own: if
    // segments 0 and 2 have one, segment 2 fills input 1. Conditions work the same way.
    if (speaker_base >= 0 && next_speaker < b.speaker_inputs.size()) {
      add_write(writes, b.speaker_inputs[next_speaker++], prompt->speaker_embedding);
    }
    if (condition_base >= 0 && next_condition < b.condition_inputs.size()) {
      add_write(writes, b.condition_inputs[next_condition++], prompt->condition_values);
    }
  }
  add_write(writes, b.keep, keep);
  add_write(writes, b.row_index, row_index);
}

struct WriteCall {
  const Zezuz3InputWrite* writes;
  size_t count;
};

// Takes an untyped pointer because run_guarded calls it through a plain function and context.
void write_all(void* context) {
  const auto* call = static_cast<const WriteCall*>(context);
  for (size_t i = 0; i < call->count; ++i) {
    const Zezuz3InputWrite& w = call->writes[i];
    ggml_backend_tensor_set(w.tensor, w.bytes.data(), 0, w.bytes.size());
  }
}

}  // namespace

// A builder without explicit segments is treated as one segment over all its tokens, so the result
// is never empty.
std::vector<Zezuz3Segment> zezuz3_segments(const Zezuz3GraphBuilder& b) {
  if (!b.segments.empty()) return b.segments;
  return {Zezuz3Segment{0, b.n_tokens, b.default_slot, b.default_start, b.default_prompt}};
}

void zezuz3_new_position_inputs(Zezuz3GraphBuilder& b, bool masks) {
  b.positions = ggml_new_tensor_1d(b.ctx, GGML_TYPE_I32, b.n_tokens);
  ggml_set_input(b.positions);
  if (b.key_caches) {
    b.cache_rows = ggml_new_tensor_1d(b.ctx, GGML_TYPE_I32, b.n_tokens);
    ggml_set_input(b.cache_rows);
  }
  // A decode graph has one mask per slot, laid along the last dimension, and returns before the
  // segment masks whatever the masks flag says.
  if (b.decode) {
    b.decode_mask = ggml_new_tensor_4d(b.ctx, GGML_TYPE_F16, b.attention_span, 1, 1, b.n_slots);
    b.active = ggml_new_tensor_1d(b.ctx, GGML_TYPE_F32, b.n_slots);
    ggml_set_input(b.decode_mask);
    ggml_set_input(b.active);
    for (int32_t a : b.steer_indices) {
      ggml_tensor* delta = ggml_new_tensor_2d(b.ctx, GGML_TYPE_F32, b.model->embedding_length, b.n_tokens);
      ggml_set_name(delta, ("steer." + std::to_string(a)).c_str());
      ggml_set_input(delta);
      b.steer_inputs.push_back(delta);
    }
    return;
  }
  if (!masks) return;
  for (const Zezuz3Segment& s : zezuz3_segments(b)) {
    // As wide as all rows up to the segment's end, so that its tokens can also attend to rows
    // cached before its start.
    ggml_tensor* mask = ggml_new_tensor_2d(b.ctx, GGML_TYPE_F16, s.start + s.n_tokens, s.n_tokens);
    ggml_set_input(mask);
    b.masks.push_back(mask);
  }
  // Needs at least one mask, which the single-segment fallback guarantees.
  b.first_mask = b.masks.front();
}

// Call it after the graph is allocated: inputs without a buffer are skipped, so an earlier call
// would return an empty list.
std::vector<Zezuz3InputWrite> zezuz3_graph_input_writes(const Zezuz3GraphBuilder& b, const float* rows) {
  std::vector<Zezuz3InputWrite> writes;
  const size_t width = b.id_inputs.size();
  for (size_t c = 0; c < width; ++c) {
    std::vector<int32_t> ids(static_cast<size_t>(b.n_tokens));
    // The table is stored row by row, but each column has its own input: with width 3, token 2 of
    // column 1 is rows[7].
    for (int32_t t = 0; t < b.n_tokens; ++t) ids[t] = static_cast<int32_t>(rows[t * width + c]);
    add_write(writes, b.id_inputs[c], ids);
  }
  const std::vector<Zezuz3Segment> segments = zezuz3_segments(b);
  add_position_writes(b, segments, writes);
  for (ggml_tensor* t : b.zero_inputs) {
    if (in_graph(t)) writes.push_back({t, std::string(ggml_nbytes(t), '\0')});
  }
  if (b.keep) add_conditioning_writes(b, segments, writes);
  if (!b.decode && b.extras && b.extras->accent_on && b.model->accent_adapters) {
    // Tokens outside any prompt keep accent -1 at strength 0.
    std::vector<std::pair<int32_t, float>> pairs(static_cast<size_t>(b.n_tokens), {-1, 0.0f});
    for (const Zezuz3Segment& s : segments) {
      if (!s.prompt) continue;
      for (int32_t r = 0; r < s.n_tokens; ++r)
        pairs[s.batch_offset + r] = {s.prompt->accent, s.prompt->accent_strength};
    }
    accent_fill_inputs(*b.model->accent_adapters, *b.extras, b.n_tokens, pairs, writes);
  }
  return writes;
}

// Writes in list order within one guarded call, so a failure part way can leave the earlier inputs
// already changed.
bool zezuz3_write_inputs(const std::vector<Zezuz3InputWrite>& writes) {
  WriteCall call{writes.data(), writes.size()};
  return run_guarded(write_all, &call);
}

// The accent term is computed from the same input x and added to the product; when there is none
// for this name, no extra node is built.
ggml_tensor* zezuz3_linear(Zezuz3GraphBuilder& b, ggml_tensor* weight, ggml_tensor* x, const std::string& name) {
  ggml_tensor* product = q8_mul_mat(b.ctx, weight, x);
  ggml_tensor* accent = accent_linear_term(b, x, name);
  return accent ? ggml_add(b.ctx, product, accent) : product;
}

// Computes silu(gate) * up. The fused operation requires equal types and shapes and contiguous
// rows, so other operands take the two-node form.
ggml_tensor* zezuz3_swiglu(ggml_context* ctx, ggml_tensor* gate, ggml_tensor* up) {
  if (gate->type == up->type && ggml_are_same_shape(gate, up) && ggml_is_contiguous_1(gate) &&
      ggml_is_contiguous_1(up)) {
    return ggml_swiglu_split(ctx, gate, up);
  }
  return ggml_mul(ctx, up, ggml_silu(ctx, gate));
}

// Marking the copy as an output keeps the allocator from reusing its memory before it is read,
// while t itself stays reusable. The tensor's name is cut to ggml's limit, but taps keeps the full
// one.
ggml_tensor* zezuz3_tap(Zezuz3GraphBuilder& b, const std::string& name, ggml_tensor* t) {
  ggml_tensor* copy = ggml_dup(b.ctx, t);
  ggml_set_output(copy);
  ggml_set_name(copy, name.substr(0, GGML_MAX_NAME - 1).c_str());
  b.taps.emplace_back(name, copy);
  return copy;
}

}  // namespace tavro::zezuz
