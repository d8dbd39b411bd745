/*
 * Turns the table of loaded tensors into the model's typed fields, finding each weight by name and
 * checking its shape against hyperparameters that must have been read before. The model-wide
 * weights are bound first, then each layer's norms, mixer and feed-forward part. The lookups share
 * one binder: a match records its name as claimed, a mismatch clears the common ok flag and yields
 * null. Binding carries on after a failure so that one load can report several problems, and a
 * last pass over the table turns down tensors that nobody claimed.
 */
#include "zezuz3/model_binding.h"
#include "diagnostics.h"

#include <cstdio>
#include <initializer_list>

namespace tavro::zezuz {
namespace {

// Names the three type policies of zezuz3_tensor, so that the binding code reads as a list of
// names and shapes. Shapes are in ggml order, the row length first. The binder is borrowed and
// must outlive the lookup.
class Lookup {
 public:
  explicit Lookup(Zezuz3Binder& binder) : binder_(binder) {}

  ggml_tensor* any(const std::string& name, std::initializer_list<int64_t> dims) {
    return zezuz3_tensor(binder_, name, dims.begin(), static_cast<int>(dims.size()), false, false);
  }
  ggml_tensor* f32(const std::string& name, std::initializer_list<int64_t> dims) {
    return zezuz3_tensor(binder_, name, dims.begin(), static_cast<int>(dims.size()), true, false);
  }
  ggml_tensor* f16_or_f32(const std::string& name, std::initializer_list<int64_t> dims) {
    return zezuz3_tensor(binder_, name, dims.begin(), static_cast<int>(dims.size()), false, true);
  }

 private:
  Zezuz3Binder& binder_;
};

// Binds the sequence-mixing weights of one layer. layer.recurrent must already be set, since it
// decides which family of names is looked up; a file holding the other family for this layer fails
// both as missing and as unmapped.
void bind_mixer(const Zezuz3Model& m, Lookup& look, const std::string& p, Zezuz3Layer& layer) {
  // The sizes are widened to 64 bits first, because the products below would otherwise be computed
  // in uint32_t and could wrap before being compared.
  const int64_t E = m.embedding_length;
  if (layer.recurrent) {
    const int64_t G = m.gdn_head_count, Dg = m.gdn_head_dim, K = m.gdn_conv_kernel;
    // One projection feeds the whole layer, so its output width is a sum of parts: with G = 8 and
    // Dg = 128 it is 4 * 8 * 128 + 2 * 8 = 4112.
    layer.gdn_in = look.any(p + "gdn_in.weight", {E, 4 * G * Dg + 2 * G});
    layer.gdn_conv = look.f32(p + "gdn_conv.weight", {K, 3 * G * Dg});
    layer.gdn_norm = look.f32(p + "gdn_norm.weight", {Dg});
    layer.gdn_A_log = look.f32(p + "gdn_A_log", {G});
    layer.gdn_dt_bias = look.f32(p + "gdn_dt_bias", {G});
    layer.attn_output = look.any(p + "attn_output.weight", {G * Dg, E});
  } else {
    const int64_t Hq = m.head_count, Hk = m.head_count_kv, D = m.head_dim;
    layer.attn_q = look.any(p + "attn_q.weight", {E, Hq * D});
    layer.attn_k = look.any(p + "attn_k.weight", {E, Hk * D});
    layer.attn_v = look.any(p + "attn_v.weight", {E, Hk * D});
    layer.attn_output = look.any(p + "attn_output.weight", {Hq * D, E});
    layer.attn_temp = look.f32(p + "attn_temp", {Hq});
    layer.attn_gate = look.any(p + "attn_gate.weight", {E, Hq});
  }
}

// False when the stored expert table is missing or breaks the shape rule.
bool bind_feed_forward(const Zezuz3Model& m, Lookup& look, const std::string& p, Zezuz3Layer& layer) {
  // layer.moe and layer.n_expert_used must be set by the caller: the first picks the branch, the
  // second is the lower limit for the number of stored experts.
  const int64_t E = m.embedding_length;
  if (!layer.moe) {
    const int64_t F = m.feed_forward_length;
    layer.ffn_up = look.any(p + "ffn_up.weight", {E, F});
    layer.ffn_gate = look.any(p + "ffn_gate.weight", {E, F});
    layer.ffn_down = look.any(p + "ffn_down.weight", {F, E});
    return true;
  }
  // The metadata gives no latent width, expert width or per-layer expert count, so they are taken
  // from this one table and the layer's other tensors must agree with it. X may thus differ
  // between layers, from n_expert_used up to expert_count.
  const auto stored = m.tensors.find(p + "ffn_up_exps.weight");
  if (stored == m.tensors.end()) return false;
  const int64_t L = stored->second->ne[0], F = stored->second->ne[1], X = stored->second->ne[2];
  if (L < 1 || F < 1 || X < layer.n_expert_used || X > static_cast<int64_t>(m.expert_count)) return false;
  layer.ffn_up_exps = look.any(p + "ffn_up_exps.weight", {L, F, X});
  layer.ffn_gate_exps = look.any(p + "ffn_gate_exps.weight", {L, F, X});
  // The down table maps back from F to L, so its first two dimensions are swapped against the up
  // and gate tables.
  layer.ffn_down_exps = look.any(p + "ffn_down_exps.weight", {F, L, X});
  layer.ffn_latent_down = look.any(p + "ffn_latent_down.weight", {E, L});
  layer.ffn_latent_up = look.any(p + "ffn_latent_up.weight", {L, E});
  layer.router = look.any(p + "router.weight", {E, X});
  layer.router_norm = look.f32(p + "router_norm.weight", {E});
  layer.router_bias = look.f32(p + "router_bias", {X});
  return true;
}

}  // namespace

// Missing name, wrong shape and wrong type all end in the same report and a null result. Asking
// twice for one name is harmless, because claimed is a set.
ggml_tensor* zezuz3_tensor(Zezuz3Binder& binder, const std::string& name, const int64_t* dims, int n_dims,
                           bool exact_f32, bool float_only) {
  const auto found = binder.model.tensors.find(name);
  ggml_tensor* t = found == binder.model.tensors.end() ? nullptr : found->second;
  bool fits = t != nullptr && n_dims >= 1 && n_dims <= 4;
  // Dimensions past n_dims have to be 1: dims {E} matches ne = {E, 1, 1, 1} but not {E, 2, 1, 1}.
  for (int d = 0; fits && d < 4; ++d) fits = t->ne[d] == (d < n_dims ? dims[d] : 1);
  if (fits && exact_f32) fits = t->type == GGML_TYPE_F32;
  if (fits && float_only) fits = t->type == GGML_TYPE_F32 || t->type == GGML_TYPE_F16;
  // Without a type restriction the floating-point and quantised types pass, while plain integer
  // tensors are still refused.
  if (fits && !exact_f32 && !float_only) {
    fits =
        t->type == GGML_TYPE_F32 || t->type == GGML_TYPE_F16 || t->type == GGML_TYPE_BF16 || ggml_is_quantized(t->type);
  }
  if (!fits) {
    diagnose("zezuz3: missing/invalid tensor '%s'\n", name.c_str());
    binder.ok = false;
    return nullptr;
  }
  binder.claimed.insert(name);
  return t;
}

bool bind_backbone_tensors(Zezuz3Model& m) {
  bool ok = true;
  Zezuz3Binder binder{m, ok, {}};
  Lookup look(binder);
  const int64_t E = m.embedding_length;
  for (uint32_t c = 0; c < m.n_codebooks; ++c) {
    m.audio_embd.push_back(look.any("audio_embd." + std::to_string(c) + ".weight", {E, m.audio_vocab}));
  }
  // The row count mirrors how the metadata step derived text_extra_rows: 8196 vocabulary rows and
  // 3 extra rows need a table of 8196 + 3 + 1 = 8200.
  m.text_embd = look.any("text_embd.weight", {E, int64_t{m.text_vocab} + m.text_extra_rows + 1});
  m.output_norm = look.f32("output_norm.weight", {E});
  // One matrix yields the logits of all codebooks together: 10 codebooks of 4098 entries make
  // 40980 rows.
  m.output = look.any("output.weight", {E, int64_t{m.audio_vocab} * m.n_codebooks});
  m.attnres_q = look.any("attnres_q.weight", {E, 2 * int64_t{m.block_count} + 1});
  m.speaker_proj = look.any("speaker_proj.weight", {m.speaker_embedding_length, E});
  m.speaker_proj_bias = look.f32("speaker_proj.bias", {E});
  // Each condition's table has one row more than the condition has buckets.
  for (uint32_t j = 0; j < m.condition_count; ++j) {
    m.cond_embd.push_back(
        look.f16_or_f32("cond_embd." + std::to_string(j) + ".weight", {E, int64_t{m.condition_bucket_counts[j]} + 1}));
  }
  m.layers.resize(m.block_count);
  for (uint32_t i = 0; i < m.block_count; ++i) {
    Zezuz3Layer& layer = m.layers[i];
    const std::string p = "blk." + std::to_string(i) + ".";
    layer.attn_norm = look.f32(p + "attn_norm.weight", {E});
    layer.ffn_norm = look.f32(p + "ffn_norm.weight", {E});
    // Layers repeat in groups of four, three recurrent and then one attention layer: 0, 1 and 2
    // are recurrent, 3 is not, and 7 is the next attention layer.
    layer.recurrent = i % 4 != 3;
    bind_mixer(m, look, p, layer);
    layer.n_expert_used = m.expert_used_count_per_layer[i];
    // A used-expert count of 0 marks a dense layer; the metadata check demands that for layer 0
    // and forbids it for the others.
    layer.moe = layer.n_expert_used > 0;
    if (!bind_feed_forward(m, look, p, layer)) ok = false;
  }
  // A leftover tensor fails the load, since it means that the file holds a weight which the graphs
  // would silently ignore.
  for (const auto& [name, tensor] : m.tensors) {
    if (!binder.claimed.contains(name)) {
      diagnose("zezuz3: unmapped tensor '%s'\n", name.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace tavro::zezuz
