/*
 * Runs one forward pass without caches over a whole row table. zezuz3_forward_full checks its
 * arguments, then builds the graph, allocates it, writes the inputs and computes, and each step
 * relies on the one before. The tensor it returns is still backed by the allocator, so
 * zezuz3_full_logits copies the values out before freeing anything. A ggml abort caught by the
 * guard is reported apart from an ordinary failure.
 */
#include "zezuz3/forward_full.h"
#include "diagnostics.h"

#include "abort_guard.h"
#include "zezuz3/forward.h"
#include "zezuz3/graph_extras.h"
#include "zezuz3/guarded_steps.h"

#include <ggml-backend.h>

#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

constexpr size_t kFullForwardContextBytes = size_t{128} << 20;
constexpr size_t kFullForwardGraphNodes = 32768;

}  // namespace

bool zezuz3_check_rows(const Zezuz3Model& m, const float* rows, int32_t n_rows) {
  if (!rows || n_rows < 1 || static_cast<uint32_t>(n_rows) > m.context_length) return false;
  const int32_t width = static_cast<int32_t>(m.n_codebooks) + 1;
  for (int32_t p = 0; p < n_rows; ++p) {
    for (int32_t c = 0; c < width; ++c) {
      const float v = rows[int64_t{p} * width + c];
      // The last column is the text id and has its own bound: with text_vocab 100 and 3 extra
      // rows, ids 0 to 103 pass. Adding in double keeps the sum from wrapping.
      const double bound = c < width - 1 ? static_cast<double>(m.audio_vocab)
                                         : static_cast<double>(m.text_vocab) + m.text_extra_rows + 1;
      if (!std::isfinite(v) || v < 0 || v >= bound || v != std::floor(v)) {
        diagnose("zezuz3: invalid token at position %d column %d\n", p, c);
        return false;
      }
    }
  }
  return true;
}

ggml_tensor* zezuz3_forward_full(const Zezuz3Model& m, const float* rows, int32_t n_rows, const Zezuz3Prompt& c,
                                 bool capture, int32_t n_layers, Zezuz3GraphBuilder& b, ggml_context** ctx_out,
                                 ggml_gallocr_t* alloc_out, bool& aborted) {
  aborted = false;
  if (!zezuz3_check_rows(m, rows, n_rows) ||
      !zezuz3_check_conditioning(m, rows, n_rows, c.speaker_row, c.speaker_embedding, c.condition_row,
                                 c.condition_values, c.accent, c.accent_strength) ||
      !zezuz3_accent_available(m, c.accent, c.accent_strength)) {
    return nullptr;
  }
  // The context allocates no tensor data; its bytes hold the tensor headers and the graph.
  ggml_init_params params{kFullForwardContextBytes, nullptr, true};
  *ctx_out = ggml_init(params);
  if (!*ctx_out) return nullptr;
  b.model = &m;
  b.ctx = *ctx_out;
  b.n_tokens = n_rows;
  b.capture = capture;
  b.default_prompt = &c;
  b.graph = ggml_new_graph_custom(b.ctx, kFullForwardGraphNodes, false);
  ggml_tensor* out = zezuz3_build_forward(b, n_layers);
  ggml_set_output(out);
  ggml_build_forward_expand(b.graph, out);
  // A tap need not lead to the output, so it is added explicitly, or it might never be computed.
  for (const auto& [name, tap] : b.taps) ggml_build_forward_expand(b.graph, tap);

  *alloc_out = ggml_gallocr_new(m.buffer_type);
  Zezuz3GraphCall call{*alloc_out, b.graph, m.backend, false, GGML_STATUS_FAILED};
  // A null allocator skips the call, leaves allocated false and is reported below as a failed
  // allocation.
  if (*alloc_out && !run_guarded(zezuz3_allocate_graph, &call)) {
    aborted = true;
    return nullptr;
  }
  if (!call.allocated) {
    diagnose("zezuz3: prefill allocation failed\n");
    return nullptr;
  }
  // Inputs have memory only after allocation, so they cannot be written earlier.
  if (!zezuz3_write_inputs(zezuz3_graph_input_writes(b, rows)) || !run_guarded(zezuz3_compute_graph, &call)) {
    aborted = true;
    return nullptr;
  }
  if (call.status != GGML_STATUS_SUCCESS) {
    diagnose("zezuz3: prefill computation failed\n");
    return nullptr;
  }
  return out;
}

ModelResult zezuz3_full_logits(const Zezuz3Model& m, const float* rows, int32_t n_rows,
                               const Zezuz3Prompt& conditioning, std::vector<float>& logits_out) {
  Zezuz3GraphBuilder builder;
  ggml_context* ctx = nullptr;
  ggml_gallocr_t allocator = nullptr;
  bool aborted = false;
  ggml_tensor* out = zezuz3_forward_full(m, rows, n_rows, conditioning, false, -1, builder, &ctx, &allocator, aborted);
  if (out) {
    logits_out.resize(size_t{m.n_codebooks} * m.audio_vocab * static_cast<size_t>(n_rows));
    Zezuz3ReadCall call{out, logits_out.data(), 0, ggml_nbytes(out)};
    // An abort while reading overrides the successful pass, and the contents of logits_out are
    // then not to be used.
    aborted = !run_guarded(zezuz3_read_tensor, &call);
  }
  // Reached on every path; either may still be null if the pass stopped early.
  if (allocator) ggml_gallocr_free(allocator);
  if (ctx) ggml_free(ctx);
  if (aborted) return ModelResult::aborted;
  return out ? ModelResult::ok : ModelResult::failed;
}

}  // namespace tavro::zezuz
