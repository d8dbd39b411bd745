// One forward pass of the backbone: summed id embeddings with the speaker and
// condition rows substituted, the layer stack joined by the full AttnRes
// residual (every sublayer reads a learned mixture of all earlier outputs),
// and the soft-capped output head.
#pragma once

#include "zezuz3/graph_builder.h"

namespace tavro::zezuz {

// The banked sublayer outputs of one graph and their query logits: room for
// 2L + 1 entries, of which the first count are written.
struct AttnResBank {
  ggml_tensor* keys = nullptr;    // [2L + 1, 2L + 1, T]: entry j's logits for every query at [., j, .]
  ggml_tensor* values = nullptr;  // [E, 2L + 1, T]
  int32_t count = 0;
};

// Banks x at index a and returns the mixture that index a's reader sees.
ggml_tensor* attnres_mix(Zezuz3GraphBuilder& builder, AttnResBank& bank, ggml_tensor* x, int32_t a);

// n_layers < 0: every layer and the head, giving logits [audio_vocab, C, T]
// ([audio_vocab, C, R] for the builder's R logit rows);
// else the hidden vector [E, T] after min(L, n_layers) layers.
ggml_tensor* zezuz3_build_forward(Zezuz3GraphBuilder& builder, int32_t n_layers);

}  // namespace tavro::zezuz
