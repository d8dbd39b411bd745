// One job's decoding stream: the caches of the transformer stages, the
// convolution histories, the overlap-add accumulators of the two inverse-STFT
// branches, the mixer's and the resampler's pending samples, and the counts
// that tie them to absolute positions.
#pragma once

#include "fft/real_fft.h"
#include "zac/model.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavro::zezuz {

struct ZacStream {
  int32_t frames_decoded = 0;
  std::vector<std::vector<float>> host_history;
  std::array<std::vector<float>, kZacBranches> ola_signal;
  std::array<std::vector<float>, kZacBranches> ola_envelope;
  std::array<int64_t, kZacBranches> ola_base{};
  int64_t stft_frames = 0;
  bool finished = false;
  std::array<std::vector<float>, kZacBranches> branch_out;
  std::array<int64_t, kZacBranches> branch_count{};
  int64_t branch_base = 0;
  int64_t mixed = 0;
  std::vector<float> resample_in;
  int64_t resample_base = 0;
  int64_t resample_total = 0;
  int64_t resample_blocks = 0;
  const ZacModel* model = nullptr;
  ggml_context* kv_ctx = nullptr;
  ggml_backend_buffer_t kv_buffer = nullptr;
  std::vector<ggml_tensor*> k_cache;
  std::vector<ggml_tensor*> v_cache;
  std::vector<int32_t> cache_len;
  int64_t stream_id = 0;
  ggml_context* hist_ctx = nullptr;
  ggml_backend_buffer_t hist_buffer = nullptr;
  std::vector<ggml_tensor*> hist_tensors;
  // Work buffers of the two branches' inverse transforms, so that twins of a
  // model decode on their own threads without sharing them.
  std::array<std::unique_ptr<RealFft>, kZacBranches> fft;
  // One more per branch for each of the model's CPU threads that makes the
  // step's frames (parallel_istft.cpp), up to kZacFrameThreads of them.
  std::array<std::vector<RealFft>, kZacBranches> worker_fft;
  // A step's head columns as read back and the frames those threads make of
  // them, kept from step to step so that a step does not fault in fresh
  // pages for them.
  std::array<std::vector<float>, kZacBranches> step_columns;
  std::vector<float> step_frames;
};

// The most CPU threads that make a step's frames at once (the engine's
// decoder runs on 2 to 8).
constexpr int32_t kZacFrameThreads = 8;

// The most frames of one decode step: 64 on the CPU, 32 on a GPU.
inline int32_t zac_max_step_frames(const ZacModel& model) { return model.on_gpu ? 32 : 64; }

// Binds a fresh stream to the model: caches allocated and cleared, the next
// identity taken. False (the stream left fresh) when the caches cannot be had.
bool zac_stream_bind(const ZacModel& model, ZacStream& stream);
// Releases everything the stream owns; the counters stay.
void zac_stream_free(ZacStream& stream);
ZacStream& zac_stream_move_assign(ZacStream& destination, ZacStream& source);
void zac_stream_move_init(ZacStream& destination, ZacStream& source);

// The identities handed out so far.
int64_t zac_streams_bound();

// Allocates a context's tensors on the backend and clears them, under the
// abort guard; null when that fails.
ggml_backend_buffer_t zac_allocate_cleared(ggml_context* ctx, ggml_backend_t backend);

}  // namespace tavro::zezuz
