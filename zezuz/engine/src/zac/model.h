// The codec decoder model: its file's settings, its weights on a ggml
// backend, the host-side tables of its output head and resampler, and the
// transforms of its two inverse-STFT branches.
#pragma once

#include "fft/real_fft.h"

#include <ggml-alloc.h>
#include <ggml-backend.h>
#include <ggml.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavro::zezuz {

struct ZacGraph;

// One transformer stage: in_dim channels in, n_layer layers of width d_model
// over a causal window of context positions, out_dim channels out, each time
// step unfolded into patch steps.
struct ZacStageParams {
  int32_t in_dim = 0;
  int32_t out_dim = 0;
  int32_t d_model = 0;
  int32_t n_head = 0;
  int32_t n_layer = 0;
  int32_t n_ff = 0;
  int32_t context = 0;
  int32_t patch = 0;
};

struct ZacLoadOptions {
  int32_t threads = 0;  // above 0 sets the CPU thread count
  int32_t repack = -1;  // below 0: the environment decides; 0 off; else on
};

constexpr int32_t kZacStages = 5;
constexpr int32_t kZacBranches = 2;

class MappedModelFile;
struct ZacModel;
void zac_model_reset(ZacModel& model);

// Reset when destroyed; not copied (a twin is made with zac_model_share).
struct ZacModel {
  ZacModel() = default;
  ZacModel(const ZacModel&) = delete;
  ZacModel& operator=(const ZacModel&) = delete;
  ~ZacModel() { zac_model_reset(*this); }

  ggml_context* weights_ctx = nullptr;
  ggml_backend_t backend = nullptr;
  ggml_backend_buffer_type_t buffer_type = nullptr;
  ggml_backend_buffer_t weights_buffer = nullptr;
  ggml_backend_buffer_t repack_buffer = nullptr;
  // The model file, mapped: the CPU's weights stored as they are used lie
  // in it, in mapping_buffer, rather than in copies.
  std::shared_ptr<const MappedModelFile> mapping;
  ggml_backend_buffer_t mapping_buffer = nullptr;
  bool on_gpu = false;
  bool flash_attn = false;
  bool implicit_conv = false;
  ggml_backend_t accel_backend = nullptr;
  ggml_backend_sched_t sched = nullptr;
  // Written by decode steps, which hold the model read-only otherwise.
  mutable std::map<std::pair<int32_t, int32_t>, std::shared_ptr<ZacGraph>> graph_cache;
  // The allocator of the CPU's one-step graphs: its buffer stays from step to
  // step (grown when a step needs more), so a step does not fault in fresh
  // pages for its activations.
  mutable std::unique_ptr<ggml_gallocr, void (*)(ggml_gallocr_t)> step_alloc{nullptr, ggml_gallocr_free};
  bool owns_weights = true;
  std::map<std::string, ggml_tensor*> tensors;

  int32_t n_codebooks = 0, codebook_size = 0, latent_dim = 0, semantic_dim = 0, sem_head_depth = 0;
  int32_t sample_rate = 0, internal_sample_rate = 0, frame_rate = 0, hop = 0, internal_hop = 0;
  std::vector<ZacStageParams> stages;
  float ln_eps = 0, convnext_eps = 0;
  int32_t head_depth = 0, head_hop = 0, fir_kernel = 0;
  std::array<int32_t, kZacBranches> n_fft{};
  float max_log_magnitude = 0, headroom_db = 0;
  std::string head_variant;
  std::vector<float> mixer;
  std::array<std::vector<float>, kZacBranches> window;
  std::array<std::shared_ptr<RealFft>, kZacBranches> fft_plan;
  int32_t resample_orig = 0, resample_new = 0, resample_width = 0;
  std::vector<float> resample_kernel;
  // Per kernel row, its first and one-past-last non-zero coefficient: the
  // rows of a windowed sinc are zero beyond the window, and skipping those
  // products leaves every sum as it was.
  std::vector<std::array<int32_t, 2>> resample_spans;
  // The kernel again, eight rows side by side: for rows 8g ... 8g + 7 and
  // coefficient i, the eight at ((g * taps) + i) * 8 (rows past the last one
  // zero), so that eight outputs are summed at once, each in its own order.
  std::vector<float> resample_lanes;
  std::vector<float> res_bias;
  std::vector<float> res_biases;
};

// Loads the file into an empty model. aborted (may be null) is set when ggml
// stopped inside the load; the model then holds nothing to free.
bool zac_model_load(ZacModel& model, const std::string& path, bool use_gpu, const ZacLoadOptions& options,
                    bool* aborted = nullptr);
// Frees everything the model owns; safe on an empty model.
void zac_model_reset(ZacModel& model);
// Makes destination a twin of a loaded source that uses the source's weights
// on a backend of its own; the source must outlive it.
bool zac_model_share(ZacModel& destination, const ZacModel& source);

inline int32_t zac_hop(const ZacModel& model) { return model.hop; }
// 10^(-dB/20); a negative dB takes the file's own headroom.
float headroom_gain(const ZacModel& model, double db);
inline bool zac_has_residual_biases(const ZacModel& model) { return !model.res_biases.empty(); }

// The CPU thread count of a decoder: the caller's when above 0, else a
// positive ZAC_THREADS, else 0 (ggml's default).
int32_t zac_thread_count(int32_t threads);
// Whether quantised matrices are repacked: the option when 0 or above, else a
// set ZAC_REPACK (non-zero means on), else on.
bool zac_repack_wanted(int32_t repack);

}  // namespace tavro::zezuz
