// The blocks the decoder graph is built from: the transformer layer of the
// stages, the ConvNeXt block of the semantic and output heads, and the causal
// history pad that lets convolutions run piece by piece. They only add nodes;
// nothing is computed here.
#pragma once

#include "zac/model.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tavro::zezuz {

struct ZacStream;

struct ZacGraphBuilder {
  ggml_context* ctx = nullptr;
  const ZacModel* model = nullptr;
  int32_t frames = 0;
  int32_t time_scale = 1;
  std::vector<ggml_tensor*> hist_in;
  std::vector<ggml_tensor*> hist_out;
  std::deque<std::vector<char>> host_data;
  ggml_cgraph* graph = nullptr;
  ZacStream* stream = nullptr;
  int32_t layer = 0;
};

// The weight of that name, or null after the missing-tensor line.
ggml_tensor* zac_tensor(const ZacModel& model, const std::string& name);

// One transformer layer over x [d_model, T]; cache_rows may be null without a stream.
ggml_tensor* zac_stage_block(ZacGraphBuilder& b, ggml_tensor* x, const std::string& prefix,
                             const ZacStageParams& params, ggml_tensor* positions, ggml_tensor* cache_rows,
                             ggml_tensor* mask);
ggml_tensor* zac_convnext_block(ZacGraphBuilder& b, ggml_tensor* x, const std::string& prefix);
// Prepends n steps of causal history: [C, T] to [C, n + T].
ggml_tensor* zac_stream_pad(ZacGraphBuilder& b, ggml_tensor* x, int64_t n);

}  // namespace tavro::zezuz
