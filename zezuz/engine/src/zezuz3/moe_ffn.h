// The mixture-of-experts feed-forward block: routed on a separately normalised
// input, its experts run SwiGLU in a latent width between two projections.
#pragma once

#include "zezuz3/graph_builder.h"

namespace tavro::zezuz {

// u: the layer's normalised feed-forward input [E, T]; returns [E, T].
ggml_tensor* zezuz3_build_moe_ffn(Zezuz3GraphBuilder& builder, ggml_tensor* u, const Zezuz3Layer& layer, int i);

}  // namespace tavro::zezuz
