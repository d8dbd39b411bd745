// The attention layer: QK-normalised grouped-query causal attention with a
// per-head temperature and a per-head sigmoid gate.
#pragma once

#include "zezuz3/graph_builder.h"

namespace tavro::zezuz {

// u: the layer input [E, T]; returns [E, T]. Builds the cache-free pass.
ggml_tensor* zezuz3_build_attention(Zezuz3GraphBuilder& builder, ggml_tensor* u, const Zezuz3Layer& layer, int i);

}  // namespace tavro::zezuz
