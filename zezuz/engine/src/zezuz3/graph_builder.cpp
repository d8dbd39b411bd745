#include "zezuz3/graph_builder.h"

#include <ggml-backend.h>

#include <algorithm>
#include <cmath>

namespace tavro::zezuz {

std::vector<Zezuz3Segment> zezuz3_segments(const Zezuz3GraphBuilder& b) {
  if (!b.segments.empty()) return b.segments;
  return {Zezuz3Segment{0, b.n_tokens, b.default_slot, b.default_start, b.default_prompt}};
}

void zezuz3_new_position_inputs(Zezuz3GraphBuilder& b) {
  b.positions = ggml_new_tensor_1d(b.ctx, GGML_TYPE_I32, b.n_tokens);
  ggml_set_input(b.positions);
  for (const Zezuz3Segment& s : zezuz3_segments(b)) {
    ggml_tensor* mask = ggml_new_tensor_2d(b.ctx, GGML_TYPE_F16, s.start + s.n_tokens, s.n_tokens);
    ggml_set_input(mask);
    b.masks.push_back(mask);
  }
  b.first_mask = b.masks.front();
}

namespace {

// An input that no node of the graph reads was never allocated.
bool in_graph(const ggml_tensor* t) { return t && t->buffer; }

}  // namespace

void zezuz3_fill_position_inputs(const Zezuz3GraphBuilder& b) {
  const std::vector<Zezuz3Segment> segments = zezuz3_segments(b);
  if (in_graph(b.positions)) {
    std::vector<int32_t> positions(static_cast<size_t>(b.n_tokens), 0);
    for (const Zezuz3Segment& s : segments) {
      for (int32_t r = 0; r < s.n_tokens; ++r) positions[s.batch_offset + r] = s.start + r;
    }
    ggml_backend_tensor_set(b.positions, positions.data(), 0, positions.size() * sizeof(int32_t));
  }
  const ggml_fp16_t open = ggml_fp32_to_fp16(0.0f), closed = ggml_fp32_to_fp16(-INFINITY);
  for (size_t i = 0; i < b.masks.size() && i < segments.size(); ++i) {
    ggml_tensor* mask = b.masks[i];
    if (!in_graph(mask)) continue;
    const int64_t width = mask->ne[0];
    std::vector<ggml_fp16_t> values(static_cast<size_t>(width * mask->ne[1]), closed);
    for (int32_t r = 0; r < segments[i].n_tokens; ++r) {
      const int64_t j = segments[i].start + r;
      if (j < 0) continue;
      std::fill_n(values.begin() + r * width, std::min(j, width - 1) + 1, open);
    }
    ggml_backend_tensor_set(mask, values.data(), 0, values.size() * sizeof(ggml_fp16_t));
  }
}

void zezuz3_fill_zero_inputs(const Zezuz3GraphBuilder& b) {
  for (ggml_tensor* t : b.zero_inputs) {
    if (in_graph(t)) ggml_backend_tensor_memset(t, 0, 0, ggml_nbytes(t));
  }
}

ggml_tensor* zezuz3_linear(Zezuz3GraphBuilder& b, ggml_tensor* weight, ggml_tensor* x, const std::string& /*name*/) {
  ggml_tensor* product = ggml_mul_mat(b.ctx, weight, x);
  ggml_mul_mat_set_prec(product, GGML_PREC_F32);
  return product;
}

ggml_tensor* zezuz3_tap(Zezuz3GraphBuilder& b, const std::string& name, ggml_tensor* t) {
  ggml_tensor* copy = ggml_dup(b.ctx, t);
  ggml_set_output(copy);
  ggml_set_name(copy, name.substr(0, GGML_MAX_NAME - 1).c_str());
  b.taps.emplace_back(name, copy);
  return copy;
}

}  // namespace tavro::zezuz
