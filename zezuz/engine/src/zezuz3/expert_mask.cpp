/*
 * Gives chosen mixture-of-experts layers a router mask with one float per expert, 0 for an allowed
 * expert and -infinity for the others. A call first drops the earlier masks, then creates one
 * tensor per usable layer in a shared context, backs them all with one buffer and fills them under
 * the abort guard. A failure on the way clears what was made, so the model ends with the complete
 * new set or with none.
 */
#include "zezuz3/expert_mask.h"
#include "diagnostics.h"

#include "abort_guard.h"

#include <ggml-alloc.h>
#include <ggml-backend.h>

#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

void clear_masks(Zezuz3Model& m) {
  if (m.mask_buffer) ggml_backend_buffer_free(m.mask_buffer);
  if (m.mask_ctx) ggml_free(m.mask_ctx);
  m.mask_buffer = nullptr;
  m.mask_ctx = nullptr;
  // These tensors lived in the context just freed, so the layers must not keep pointing at them.
  for (Zezuz3Layer& layer : m.layers) layer.router_mask = nullptr;
}

struct SetCall {
  ggml_tensor* tensor;
  const float* values;
};

void set_mask(void* context) {
  auto* call = static_cast<SetCall*>(context);
  ggml_backend_tensor_set(call->tensor, call->values, 0, ggml_nbytes(call->tensor));
}

}  // namespace

bool zezuz3_set_expert_mask(Zezuz3Model& m, const std::map<int32_t, std::vector<int32_t>>& allowed) {
  clear_masks(m);
  std::vector<int32_t> kept;
  for (const auto& [layer, experts] : allowed) {
    if (layer >= 0 && static_cast<size_t>(layer) < m.layers.size() && m.layers[layer].moe) kept.push_back(layer);
  }
  // Unknown and dense layers were passed over silently; an empty map therefore just removes the
  // masks.
  if (kept.empty()) return true;
  ggml_init_params params{(kept.size() + 1) * ggml_tensor_overhead(), nullptr, true};
  m.mask_ctx = ggml_init(params);
  if (!m.mask_ctx) {
    diagnose("zezuz3: expert-mask ctx alloc failed\n");
    return false;
  }
  for (int32_t layer : kept) {
    ggml_tensor* mask = ggml_new_tensor_1d(m.mask_ctx, GGML_TYPE_F32, m.layers[layer].ffn_up_exps->ne[2]);
    ggml_set_name(mask, ("router_mask." + std::to_string(layer)).c_str());
    m.layers[layer].router_mask = mask;
  }
  m.mask_buffer = ggml_backend_alloc_ctx_tensors(m.mask_ctx, m.backend);
  if (!m.mask_buffer) {
    diagnose("zezuz3: expert-mask buffer alloc failed\n");
    clear_masks(m);
    return false;
  }
  int dropped = 0;
  for (int32_t layer : kept) {
    ggml_tensor* mask = m.layers[layer].router_mask;
    std::vector<float> values(static_cast<size_t>(mask->ne[0]), -INFINITY);
    // Ids out of range are ignored and repeats do no harm: with 8 experts, {1, 1, 9} leaves expert
    // 1 open and counts 7 as dropped.
    for (int32_t e : allowed.at(layer)) {
      if (e >= 0 && e < mask->ne[0]) values[e] = 0.0f;
    }
    for (float v : values) dropped += v != 0.0f;
    SetCall call{mask, values.data()};
    if (!run_guarded(set_mask, &call)) {
      diagnose("zezuz3: expert-mask buffer alloc failed\n");
      clear_masks(m);
      return false;
    }
  }
  diagnose("zezuz3: expert mask on %zu MoE layers, %d experts dropped\n", kept.size(), dropped);
  return true;
}

}  // namespace tavro::zezuz
