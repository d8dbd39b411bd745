// What a forward graph may carry besides the plain pass: per-row accent
// adapters (low-rank corrections of projections, experts and router biases)
// and, in decode graphs, the alignment probe and window heads.
#pragma once

#include "zezuz3/graph_builder.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavro::zezuz {

// One projection's low-rank pair: down [input width, A x rank] and up
// [A x rank, output width]; per-expert stacks for expert tensors.
struct AccentAdapterPair {
  ggml_tensor* down = nullptr;
  ggml_tensor* up = nullptr;
};

// A set of accents over one model; no file format exists for it, so whoever
// builds one owns its tensors (ctx and buffer) and frees them.
struct AccentAdapterSet {
  int32_t accents = 0;                                             // A
  int32_t rank = 0;                                                // R, of projections
  int32_t expert_rank = 0;                                         // Re, of expert tensors
  std::map<std::string, AccentAdapterPair> pairs;                  // by projection name, e.g. "blk.3.attn_q"
  std::map<int32_t, std::vector<std::vector<float>>> router_bias;  // per layer: per accent, empty or X values
  ggml_context* ctx = nullptr;
  ggml_backend_buffer_t buffer = nullptr;
};

void accent_adapter_set_free(AccentAdapterSet& set);

struct Zezuz3GraphExtras {
  bool accent_on = false;
  ggml_tensor* accent_mask = nullptr;                  // F32 [A R, T]
  ggml_tensor* accent_expert_mask = nullptr;           // F32 [A Re, 1, T]
  std::map<int32_t, ggml_tensor*> accent_router_bias;  // per layer F32 [X, T]
  int32_t probe_count = 0;                             // n_p: probed rows per slot
  int32_t window_count = 0;                            // n_w: rows with windowed attention
  std::vector<int32_t> probe_layers;
  ggml_tensor* probe_row_index = nullptr;              // I32 [n_p S, Hk]
  ggml_tensor* probe_positions = nullptr;              // F32 [n_p, 1, 1, 1]
  std::vector<ggml_tensor*> probe_head_weights;        // per probe layer F32 [H, 1, S]
  std::vector<ggml_tensor*> probe_lower, probe_upper;  // per probe layer F32 [1, 1, H, S]
  ggml_tensor* probe_output = nullptr;                 // F32 [n_p, S]
  ggml_tensor* window_rows = nullptr;                  // I32 [n_w]
  ggml_tensor* window_key_rows = nullptr;              // I32 [cap n_w, Hk]
  ggml_tensor* window_key_positions = nullptr;         // F32 [cap, 1, 1, 1]
  ggml_tensor* window_limit = nullptr;                 // F32 [1, 1, 1, n_w] each
  ggml_tensor* window_start = nullptr;
  ggml_tensor* window_length = nullptr;
  std::vector<ggml_tensor*> window_mix;                  // per probe layer F32 [1, H, n_w]
  std::vector<ggml_tensor*> window_lower, window_upper;  // per probe layer F32 [1, 1, H, n_w]
};

// Whether accent a with that strength can be applied: an adapter set with
// the accent, and a finite strength. Prints the reason when not.
bool zezuz3_accent_available(const Zezuz3Model& model, int32_t accent, float strength);

// Whether the accent changes anything: named, in the set, and not of strength 0.
bool zezuz3_accent_in_use(const Zezuz3Model& model, int32_t accent, float strength);

// Creates the extras' input tensors in the builder's context: the accent
// masks and router biases when accents are on, and in decode mode the probe
// and window inputs when it probes.
void zezuz3_new_extras_inputs(Zezuz3GraphBuilder& builder);

// The writes that fill the accent inputs from one (accent, strength) pair per row.
void accent_fill_inputs(const AccentAdapterSet& set, const Zezuz3GraphExtras& extras, int32_t n_rows,
                        const std::vector<std::pair<int32_t, float>>& pairs, std::vector<Zezuz3InputWrite>& writes);

// The low-rank term of a projection, or null when the accent has none for it.
ggml_tensor* accent_linear_term(Zezuz3GraphBuilder& builder, ggml_tensor* x, const std::string& name);
// The low-rank term of an expert product, or null.
ggml_tensor* accent_expert_term(Zezuz3GraphBuilder& builder, ggml_tensor* input, ggml_tensor* selected,
                                const std::string& name);
// The accent's router bias of a layer, or null.
ggml_tensor* accent_router_bias(Zezuz3GraphBuilder& builder, int32_t layer);

// After attention output o [D, H, S] of a probed layer: adds the layer's
// head-weighted probe distribution to the accumulator and blends windowed
// attention into o for the window rows; the new o.
ggml_tensor* zezuz3_probe_attention(Zezuz3GraphBuilder& builder, int32_t layer, ggml_tensor* o, ggml_tensor* q4,
                                    ggml_tensor* key_cache, ggml_tensor* value_cache);

// Marks the probe's accumulated result as an output of the graph.
void zezuz3_finish_probe(Zezuz3GraphBuilder& builder);

}  // namespace tavro::zezuz
