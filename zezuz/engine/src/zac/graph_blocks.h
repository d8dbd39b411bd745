// The blocks the decoder graph is built from: the transformer layer of the
// stages, the ConvNeXt block of the semantic and output heads, and the causal
// history pad that lets convolutions run piece by piece. Also the blocks of a
// convolutional decoder (Snake, causal convolutions, a residual unit) and
// builders that wrap one block each, in a reference mode that rounds to
// bfloat16 and pads with zeros, for comparisons with a reference decoder.
// They only add nodes; nothing is computed here.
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
  bool reference_mode = false;
  bool extra_round = false;
};

// The weight of that name, or null after the missing-tensor line.
ggml_tensor* zac_tensor(const ZacModel& model, const std::string& name);

// x rounded to bfloat16 and back, as the reference decoder rounds.
ggml_tensor* zac_bf16_round(ggml_context* ctx, ggml_tensor* x);

// One transformer layer over x [d_model, T]; cache_rows may be null without a stream.
ggml_tensor* zac_stage_block(ZacGraphBuilder& b, ggml_tensor* x, const std::string& prefix,
                             const ZacStageParams& params, ggml_tensor* positions, ggml_tensor* cache_rows,
                             ggml_tensor* mask);
ggml_tensor* zac_convnext_block(ZacGraphBuilder& b, ggml_tensor* x, const std::string& prefix);
// Prepends n steps of causal history: [C, T] to [C, n + T].
ggml_tensor* zac_stream_pad(ZacGraphBuilder& b, ggml_tensor* x, int64_t n);

ggml_tensor* zac_snake(ZacGraphBuilder& b, ggml_tensor* x, const std::string& name);
ggml_tensor* zac_causal_conv(ZacGraphBuilder& b, ggml_tensor* weight, ggml_tensor* bias, ggml_tensor* x,
                             int32_t dilation, int32_t stride);
ggml_tensor* zac_causal_conv_taps(ZacGraphBuilder& b, ggml_tensor* weight, ggml_tensor* bias, ggml_tensor* x,
                                  int32_t dilation, ggml_tensor* residual);

// y = x + inv_alpha * sin^2(alpha * x) on the CPU, for ggml_map_custom3.
void zac_snake_kernel(ggml_tensor* dst, const ggml_tensor* x, const ggml_tensor* alpha, const ggml_tensor* inv_alpha,
                      int ith, int nth, void* userdata);

}  // namespace tavro::zezuz
