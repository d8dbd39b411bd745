// The speaker encoder's network as a ggml graph: the weight-applying
// operations and one block. Building only adds nodes; nothing is computed.
#pragma once

#include "spk/encoder.h"

#include <string>

namespace tavro::zezuz {

struct SpkGraphBuilder {
  ggml_context* ctx = nullptr;
  const SpkEncoder* encoder = nullptr;
  bool ok = true;  // false once a weight was missing

  // The weight of that name; null, after the message, when it is missing.
  ggml_tensor* weight(const std::string& name);
};

// Feature maps are [T, F, C] (time fastest); sequences are [D, T].
ggml_tensor* spk_flatten(ggml_context* ctx, ggml_tensor* map);
ggml_tensor* spk_unflatten(ggml_context* ctx, ggml_tensor* sequence, int64_t channels, int64_t rows);

ggml_tensor* spk_linear(SpkGraphBuilder& b, ggml_tensor* x, const std::string& prefix);
ggml_tensor* spk_layer_norm(SpkGraphBuilder& b, ggml_tensor* x, const std::string& prefix);
ggml_tensor* spk_batch_norm(SpkGraphBuilder& b, ggml_tensor* map, const std::string& prefix);
ggml_tensor* spk_conv(SpkGraphBuilder& b, ggml_tensor* map, const std::string& prefix, int t_stride, int f_stride,
                      bool bias, int padding);
ggml_tensor* spk_grouped_conv(SpkGraphBuilder& b, ggml_tensor* map, const std::string& prefix, int t_stride,
                              int f_stride);

// The pieces of a block's transformer path on h [64, T']: the positional
// convolution's term (added to h by the block), self-attention with its
// residual and layer norm, and the mixture of experts with its own.
ggml_tensor* spk_positional_conv(SpkGraphBuilder& b, ggml_tensor* h, const std::string& prefix);
ggml_tensor* spk_attention(SpkGraphBuilder& b, ggml_tensor* h, const std::string& prefix);
ggml_tensor* spk_mixture(SpkGraphBuilder& b, ggml_tensor* h1, const std::string& prefix);

struct SpkBlockOutput {
  ggml_tensor* map = nullptr;     // [T, F', C']
  ggml_tensor* stream = nullptr;  // [2560, T]
};

// One block on map [T, F, C] and stream [2560, T]; null members when a
// weight was missing.
SpkBlockOutput spk_block(SpkGraphBuilder& b, ggml_tensor* map, ggml_tensor* stream, const MectBlockSpec& shape,
                         const std::string& prefix);

}  // namespace tavro::zezuz
