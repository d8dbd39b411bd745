// A stage layer's attention over its ring caches, reading only the rows in
// each query's window. ggml's flash attention reads every row of the cache
// (context + 64 x time scale - 1 of them) and masks the ones outside the
// window, about half of them in a 64-frame step and more in shorter ones.
#pragma once

#include <ggml.h>

#include <cstdint>

namespace tavro::zezuz {

// softmax(scale q k) v per head for queries q (F32 [D, heads, T], contiguous,
// rotated) at positions (I32 [T]) over the ring caches k and v (F32
// [D, L, heads], contiguous rows), where position p lies in row p mod L: each
// query reads positions max(0, p - context + 1) ... p, as the stage's
// windowed causal mask allows. The result is [D heads, T]. Null when the
// operands do not fit (then the caller uses ggml's flash attention).
ggml_tensor* zac_windowed_attention(ggml_context* ctx, ggml_tensor* q, ggml_tensor* k, ggml_tensor* v,
                                    ggml_tensor* positions, int32_t context, float scale);

}  // namespace tavro::zezuz
