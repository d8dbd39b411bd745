// The context of one backbone forward graph: its configuration, the inputs
// the layers create, and the common matrix product and debug copies.
#pragma once

#include "zezuz3/model.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavro::zezuz {

struct Zezuz3Prompt;

// One sequence of a batch.
struct Zezuz3Segment {
  int32_t batch_offset = 0;
  int32_t n_tokens = 0;
  int32_t slot = 0;
  int32_t start = 0;
  const Zezuz3Prompt* prompt = nullptr;
};

struct Zezuz3GraphBuilder {
  const Zezuz3Model* model = nullptr;
  ggml_context* ctx = nullptr;
  int32_t n_tokens = 0;
  ggml_tensor* positions = nullptr;  // I32 [T]
  bool capture = false;
  bool moe_capture = false;
  bool decode = false;
  std::vector<std::pair<std::string, ggml_tensor*>> taps;
  std::vector<ggml_tensor*> zero_inputs;  // set to zero before computing
  int32_t default_slot = 0;
  int32_t default_start = 0;
  ggml_tensor* first_mask = nullptr;
  ggml_cgraph* graph = nullptr;
  const Zezuz3Prompt* default_prompt = nullptr;
  std::vector<Zezuz3Segment> segments;  // empty: one default segment
  std::vector<ggml_tensor*> masks;      // F16 [start + n, n], one per segment
};

// The segments of the batch, the default one when the list is empty.
std::vector<Zezuz3Segment> zezuz3_segments(const Zezuz3GraphBuilder& builder);

// Creates the position input and one causal mask per segment.
void zezuz3_new_position_inputs(Zezuz3GraphBuilder& builder);

// Fills the position input and the masks of an allocated graph: segment
// row r sits at position start + r and sees keys 0 ... start + r.
void zezuz3_fill_position_inputs(const Zezuz3GraphBuilder& builder);

// Sets every zero input of an allocated graph to zero.
void zezuz3_fill_zero_inputs(const Zezuz3GraphBuilder& builder);

// weight x at F32 precision; name (the weight's without ".weight") is for adapters.
ggml_tensor* zezuz3_linear(Zezuz3GraphBuilder& builder, ggml_tensor* weight, ggml_tensor* x, const std::string& name);

// A named output copy of t for diagnostics.
ggml_tensor* zezuz3_tap(Zezuz3GraphBuilder& builder, const std::string& name, ggml_tensor* t);

}  // namespace tavro::zezuz
