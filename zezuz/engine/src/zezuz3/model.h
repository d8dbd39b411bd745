// The backbone model: its hyperparameters and conditions read from the model
// file's metadata, its text tokenizer, and every weight placed on a ggml
// backend. Read-only once loaded, except for the router masks.
#pragma once

#include "text_tokenizer.h"

#include <ggml-backend.h>
#include <ggml.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavro::zezuz {

struct AccentAdapterSet;

struct Zezuz3Layer {
  ggml_tensor* attn_norm = nullptr;
  ggml_tensor* ffn_norm = nullptr;
  bool recurrent = false;
  ggml_tensor* attn_q = nullptr;
  ggml_tensor* attn_k = nullptr;
  ggml_tensor* attn_v = nullptr;
  ggml_tensor* attn_output = nullptr;
  ggml_tensor* attn_temp = nullptr;
  ggml_tensor* attn_gate = nullptr;
  ggml_tensor* gdn_in = nullptr;
  ggml_tensor* gdn_conv = nullptr;
  ggml_tensor* gdn_norm = nullptr;
  ggml_tensor* gdn_A_log = nullptr;
  ggml_tensor* gdn_dt_bias = nullptr;
  ggml_tensor* ffn_up = nullptr;
  ggml_tensor* ffn_gate = nullptr;
  ggml_tensor* ffn_down = nullptr;
  ggml_tensor* ffn_gate_exps = nullptr;
  ggml_tensor* ffn_up_exps = nullptr;
  ggml_tensor* ffn_down_exps = nullptr;
  ggml_tensor* ffn_latent_down = nullptr;
  ggml_tensor* ffn_latent_up = nullptr;
  ggml_tensor* router = nullptr;
  ggml_tensor* router_norm = nullptr;
  ggml_tensor* router_bias = nullptr;
  ggml_tensor* router_mask = nullptr;
  bool moe = false;
  int32_t n_expert_used = 0;
};

class MappedModelFile;

struct Zezuz3Model {
  uint32_t block_count = 0;
  uint32_t embedding_length = 0;
  uint32_t head_dim = 0;
  uint32_t head_count = 0;
  uint32_t head_count_kv = 0;
  uint32_t feed_forward_length = 0;
  uint32_t expert_count = 0;
  uint32_t context_length = 0;
  float rope_freq_base = 10000.0f;
  float layer_norm_rms_epsilon = 1e-5f;
  float qk_norm_epsilon = 1e-6f;
  float logit_softcap = 15.0f;
  uint32_t n_codebooks = 0;
  uint32_t codebook_size = 0;
  uint32_t audio_vocab = 0;
  uint32_t eoa_id = 0;
  uint32_t audio_pad_id = 0;
  uint32_t text_vocab = 0;
  uint32_t gdn_head_count = 0;
  uint32_t gdn_head_dim = 0;
  uint32_t gdn_conv_kernel = 0;
  std::vector<int32_t> expert_used_count_per_layer;
  uint32_t speaker_embedding_length = 0;
  uint32_t condition_count = 0;
  std::vector<uint32_t> condition_bucket_counts;
  std::vector<std::string> condition_names;
  std::vector<std::string> condition_units;
  std::vector<std::vector<float>> condition_edges;
  std::vector<int32_t> silence_frame;
  uint32_t text_extra_rows = 0;
  int32_t span_end_id = -1;
  std::vector<ggml_tensor*> audio_embd;
  ggml_tensor* text_embd = nullptr;
  ggml_tensor* output_norm = nullptr;
  ggml_tensor* output = nullptr;
  ggml_tensor* attnres_q = nullptr;
  ggml_tensor* speaker_proj = nullptr;
  ggml_tensor* speaker_proj_bias = nullptr;
  std::vector<ggml_tensor*> cond_embd;
  TextTokenizer tokenizer;
  std::vector<Zezuz3Layer> layers;
  ggml_context* weights_ctx = nullptr;
  ggml_backend_t backend = nullptr;
  // The CPU backend's thread setter (null on other backends), the count the
  // load set, and the count (at least that) prefill runs with.
  ggml_backend_set_n_threads_t set_threads = nullptr;
  int32_t threads = GGML_DEFAULT_N_THREADS;
  int32_t prefill_threads = GGML_DEFAULT_N_THREADS;
  ggml_backend_buffer_type_t buffer_type = nullptr;
  std::vector<ggml_backend_buffer_t> weight_buffers;
  // The model file, mapped: the CPU's weights that need no conversion lie in
  // it, in one of weight_buffers, rather than in copies.
  std::shared_ptr<const MappedModelFile> mapping;
  std::map<std::string, ggml_tensor*> tensors;
  bool on_gpu = false;
  ggml_context* mask_ctx = nullptr;
  ggml_backend_buffer_t mask_buffer = nullptr;
  std::vector<uint8_t> layer_flags;
  AccentAdapterSet* accent_adapters = nullptr;
};

// Loads the model file at path, replacing whatever the model held. False after
// one line on standard error per problem found, with the model left empty.
// threads: the CPU thread count, or 0 or less to leave it to the environment.
// aborted, when given, tells whether ggml stopped inside the abort guard.
bool zezuz3_model_load(Zezuz3Model& model, const std::string& path, bool use_gpu, const int32_t* threads,
                       bool* aborted = nullptr);

// The CPU thread count a load sets: the caller's when positive, else a
// positive VIZAZ3_EVAZEZU of at most 4096; 0 leaves ggml's default.
int32_t zezuz3_thread_count(const int32_t* threads);

// Lets prefill run on extra CPU threads besides the model's own: those of
// work that waits for prefill to end.
void zezuz3_lend_prefill_threads(Zezuz3Model& model, int32_t extra);
// Sets the CPU thread count of later graphs, prefill's too (no threads lent).
void zezuz3_set_threads(Zezuz3Model& model, int32_t threads);

// While it lives, the model's graphs run on its prefill threads.
class PrefillThreads {
 public:
  explicit PrefillThreads(const Zezuz3Model& m) : m_(m) { use(m_.prefill_threads); }
  ~PrefillThreads() { use(m_.threads); }
  PrefillThreads(const PrefillThreads&) = delete;
  PrefillThreads& operator=(const PrefillThreads&) = delete;

 private:
  void use(int32_t count) const {
    if (m_.set_threads && m_.prefill_threads != m_.threads) m_.set_threads(m_.backend, count);
  }
  const Zezuz3Model& m_;
};

// Frees everything the model owns and puts every field back to its default.
void zezuz3_model_reset(Zezuz3Model& model);

// The binding step's view of a loading model: the names claimed so far.
struct Zezuz3Binder {
  Zezuz3Model& model;
  bool& ok;
  std::set<std::string> claimed;
};

// The tensor of that name when its shape is exactly dims (further dimensions
// 1) and its type allowed; else null, a line on standard error and ok cleared.
ggml_tensor* zezuz3_tensor(Zezuz3Binder& binder, const std::string& name, const int64_t* dims, int n_dims,
                           bool exact_f32, bool float_only);

}  // namespace tavro::zezuz
