// The gated delta net layer: a short causal convolution over the query, key
// and value channels, then a per-head recurrence whose matrix state decays
// and is corrected by a delta rule at every row.
#pragma once

#include "zezuz3/graph_builder.h"

namespace tavro::zezuz {

// u: the layer input [E, T]; returns [E, T]. Builds the cache-free pass, whose
// convolution and recurrent states start at zero and are discarded.
ggml_tensor* zezuz3_build_gdn_layer(Zezuz3GraphBuilder& builder, ggml_tensor* u, const Zezuz3Layer& layer, int i);

}  // namespace tavro::zezuz
