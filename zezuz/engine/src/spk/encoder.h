// The speaker encoder: one fixed network that turns a short mono voice sample
// into a 192-value speaker embedding. Its weights, the tables of its feature
// front end and its hyperparameters come from one GGUF file.
#pragma once

#include <ggml-backend.h>
#include <ggml.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tavro::zezuz {

inline constexpr int64_t kSpkStreamWidth = 2560;  // values per time step between blocks
inline constexpr int32_t kSpkResampleRows = 160;
inline constexpr int32_t kSpkResampleTaps = 475;

struct SpkEncoder {
  ggml_context* weights_ctx = nullptr;
  ggml_backend_buffer_t weights_buffer = nullptr;
  ggml_backend_t backend = nullptr;  // the same object as cpu_backend unless on_gpu
  ggml_backend_t cpu_backend = nullptr;
  ggml_backend_sched_t sched = nullptr;  // non-null exactly while loaded
  bool on_gpu = false;
  int32_t threads = 0;  // the CPU thread count chosen while loading
  std::map<std::string, ggml_tensor*> tensors;

  int32_t sample_rate = 16000;
  int32_t max_seconds = 60;
  int32_t embedding_length = 192;
  int32_t n_mels = 80;
  int32_t frame_length = 400;
  int32_t frame_shift = 160;
  int32_t n_fft = 512;
  int32_t n_heads = 4;
  int32_t n_experts = 4;
  int32_t pos_kernel = 113;
  float preemphasis = 0.97f;
  float waveform_scale = 32768.0f;
  float log_floor = 1.1920929e-07f;
  float ln_eps = 1e-06f;
  float pool_var_floor = 1e-07f;

  std::vector<float> window;                               // frame_length values
  std::vector<float> mel_banks;                            // n_mels rows of n_fft / 2 + 1 values
  std::vector<float> resample_matrix;                      // 160 phases of 475 taps, 44,100 to 16,000 Hz
  std::array<int32_t, kSpkResampleRows> resample_first{};  // first non-zero tap per phase
  std::array<int32_t, kSpkResampleRows> resample_end{};    // one past the last

  std::mutex mutex;  // serialises reset and the graph phase of an embedding
};

// One block of the network: n_units residual units of width x expansion
// channels, the first striding by t_stride in time and f_stride in frequency.
struct MectBlockSpec {
  int32_t n_units;
  int32_t width;
  int32_t f_stride;
  int32_t t_stride;
  int32_t expansion;
};

using MectStages = std::vector<std::vector<MectBlockSpec>>;

// The four stages of the one network the loader accepts.
const MectStages& mect_b2_blocks();

// "fe.b<s + 1>.<j>." for stage s counted from 0 and block j.
std::string spk_block_prefix(int32_t stage, int32_t block);

// The first i >= 0 for which prefix + ".w" + i is absent.
template <typename Map>
int32_t spk_count_kernels(const Map& tensors, const std::string& prefix) {
  int32_t i = 0;
  while (tensors.find(prefix + ".w" + std::to_string(i)) != tensors.end()) ++i;
  return i;
}

// The CPU thread count: the caller's when above 0, else SPK_THREADS raised to
// at least 1, else the processors clamped to 1 ... 64.
int32_t spk_thread_count(int32_t requested, const char* environment, int64_t processors);

// Loads path into the encoder (reset first). aborted, when given, tells
// whether ggml stopped inside the abort guard.
bool spk_encoder_load(SpkEncoder& enc, const std::string& path, bool use_gpu, int32_t threads, bool* aborted = nullptr);
void spk_encoder_reset(SpkEncoder& enc);
// The weight of that name, or null after the diagnostic "spk: missing tensor".
ggml_tensor* spk_encoder_tensor(const SpkEncoder& enc, const std::string& name);
// Takes over 160 x 475 taps and finds each phase's non-zero range.
void spk_assign_resample_matrix(SpkEncoder& enc, std::vector<float> m);

// Offered intermediate matrices, row by row; false stops the embedding.
using SpkTap = std::function<bool(const char* name, const float* data, int32_t rows, int32_t cols)>;

// Mean-normalised log mel features of a voice sample at 16,000 or 44,100 Hz.
struct SpkFeatures {
  int32_t frames = 0;
  std::vector<float> fbank;       // frames rows of n_mels
  std::vector<float> normalised;  // the same layout after mean removal
  std::vector<float> input;       // n_mels rows of frames: the network's input
};

// The front end; false after its message, or when the observer refuses.
bool spk_front_end(const SpkEncoder& enc, const float* samples, int64_t n, int32_t rate, const SpkTap& tap,
                   SpkFeatures& features);

// One embedding; out is emptied and on success holds embedding_length
// finite values. aborted, when given, tells whether ggml stopped inside the
// abort guard.
bool spk_encoder_embed(SpkEncoder& enc, const float* samples, int64_t n, int32_t rate, std::vector<float>& out,
                       const SpkTap& tap = {}, bool* aborted = nullptr);

}  // namespace tavro::zezuz
