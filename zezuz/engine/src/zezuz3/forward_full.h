// The cache-free forward pass over a whole row table: every row's logits from
// zero recurrent states and attention within the given rows only.
#pragma once

#include "models.h"
#include "zezuz3/graph_builder.h"
#include "zezuz3/prompt.h"

#include <ggml-alloc.h>

#include <vector>

namespace tavro::zezuz {

// Every value of the rows (n_rows rows of the codes and the text id, as
// floats) a whole, finite id inside its embedding; prints the first bad one.
bool zezuz3_check_rows(const Zezuz3Model& model, const float* rows, int32_t n_rows);

// Builds, allocates and computes the pass; the output tensor, or null after a
// line on standard error. The caller frees *alloc_out, then *ctx_out, after
// reading the output; aborted is set when ggml stopped inside the guard.
ggml_tensor* zezuz3_forward_full(const Zezuz3Model& model, const float* rows, int32_t n_rows,
                                 const Zezuz3Prompt& conditioning, bool capture, int32_t n_layers,
                                 Zezuz3GraphBuilder& builder, ggml_context** ctx_out, ggml_gallocr_t* alloc_out,
                                 bool& aborted);

// The logits of every row, n_codebooks x audio_vocab values per row, row after row.
ModelResult zezuz3_full_logits(const Zezuz3Model& model, const float* rows, int32_t n_rows,
                               const Zezuz3Prompt& conditioning, std::vector<float>& logits_out);

}  // namespace tavro::zezuz
