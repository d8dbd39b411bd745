/*
 * Gives a decoding stream its transformer caches and inverse-transform buffers, and releases them
 * or hands them to another stream. Binding builds one key and one value ring per layer, takes an
 * identity from a process-wide counter and records the model; freeing and moving work on the same
 * fields. ZacStream declares no destructor, so its ggml contexts and backend buffers live until
 * zac_stream_free runs or a move assignment replaces them. An empty k_cache marks an unbound
 * stream, which is how zac_stream_decode knows to bind on first use.
 */
#include "zac/stream.h"
#include "diagnostics.h"

#include "zac/guard.h"
#include "zac/step_graph.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace tavro::zezuz {
namespace {

std::atomic<int64_t> zac_stream_counter{0};

// Arguments and result of one guarded allocation, in one struct because zac_guarded hands its
// callback a single pointer.
struct ClearedAllocateCall {
  ggml_context* ctx;
  ggml_backend_t backend;
  ggml_backend_buffer_t buffer;
};

void allocate_cleared(void* context) {
  auto* call = static_cast<ClearedAllocateCall*>(context);
  call->buffer = ggml_backend_alloc_ctx_tensors(call->ctx, call->backend);
  if (call->buffer) ggml_backend_buffer_clear(call->buffer, 0);
}

// The handles are nulled so that a second call does nothing. The tensors in k_cache and v_cache
// dangle afterwards, so both callers empty or replace those vectors.
void free_device_state(ZacStream& s) {
  if (s.kv_buffer) ggml_backend_buffer_free(s.kv_buffer);
  if (s.kv_ctx) ggml_free(s.kv_ctx);
  if (s.hist_buffer) ggml_backend_buffer_free(s.hist_buffer);
  if (s.hist_ctx) ggml_free(s.hist_ctx);
  s.kv_buffer = nullptr;
  s.kv_ctx = nullptr;
  s.hist_buffer = nullptr;
  s.hist_ctx = nullptr;
}

}  // namespace

bool zac_stream_bind(const ZacModel& m, ZacStream& s) {
  size_t count = 0;
  for (const ZacStageParams& stage : m.stages) count += 2 * static_cast<size_t>(stage.n_layer);
  // Room for the tensor headers alone (no_alloc is true); the data comes from the backend buffer
  // below. The count must match the loop's two tensors per layer, as a ggml context does not grow.
  ggml_init_params params{count * ggml_tensor_overhead(), nullptr, true};
  s.kv_ctx = ggml_init(params);
  const ggml_type type = zac_cache_type(m);
  const int64_t steps = zac_max_step_frames(m);
  int64_t time_scale = 1;
  for (const ZacStageParams& stage : m.stages) {
    if (!s.kv_ctx) break;
    // A step of T positions writes T rows while its first query still reads the context - 1 rows
    // before it, so the ring needs context + T - 1. With a context of 250, 64 steps and a
    // time_scale of 2, T is 128 and the ring has 377 rows. zac_windowed_attention refuses a
    // shorter one.
    const int64_t rows = stage.context + steps * time_scale - 1;
    s.cache_len.push_back(static_cast<int32_t>(rows));
    const int64_t head = stage.d_model / stage.n_head;
    for (int32_t l = 0; l < stage.n_layer; ++l) {
      s.k_cache.push_back(ggml_new_tensor_3d(s.kv_ctx, type, head, rows, stage.n_head));
      s.v_cache.push_back(ggml_new_tensor_3d(s.kv_ctx, type, head, rows, stage.n_head));
    }
    time_scale *= stage.patch;
  }
  ggml_backend_buffer_t buffer = s.kv_ctx ? zac_allocate_cleared(s.kv_ctx, m.backend) : nullptr;
  // Also reached when ggml_init failed. Clearing the vectors makes the stream unbound again, and
  // no identity has been used up.
  if (!buffer) {
    diagnose("zac: stream KV cache allocation failed\n");
    if (s.kv_ctx) ggml_free(s.kv_ctx);
    s.kv_ctx = nullptr;
    s.k_cache.clear();
    s.v_cache.clear();
    s.cache_len.clear();
    return false;
  }
  s.kv_buffer = buffer;
  // Identities start at 1, so 0 means none, as in a moved-from stream.
  s.stream_id = zac_stream_counter.fetch_add(1) + 1;
  s.model = &m;
  for (int32_t k = 0; k < kZacBranches; ++k) {
    s.fft[k] = std::make_unique<RealFft>(m.n_fft[k]);
    if (m.on_gpu) continue;
    s.worker_fft[k].clear();
    for (int32_t t = 0; t < kZacFrameThreads; ++t) s.worker_fft[k].emplace_back(m.n_fft[k]);
  }
  return true;
}

void zac_stream_free(ZacStream& s) {
  free_device_state(s);
  s.hist_tensors = {};
  s.cache_len = {};
  s.v_cache = {};
  s.k_cache = {};
  s.resample_in = {};
  for (int32_t k = kZacBranches - 1; k >= 0; --k) s.branch_out[k] = {};
  for (int32_t k = kZacBranches - 1; k >= 0; --k) s.ola_envelope[k] = {};
  for (int32_t k = kZacBranches - 1; k >= 0; --k) s.ola_signal[k] = {};
  s.host_history = {};
  for (auto& fft : s.fft) fft.reset();
  for (auto& workers : s.worker_fft) workers.clear();
  for (auto& read : s.step_columns) read = {};
  s.step_frames = {};
}

// The destination's own caches are freed first, since the assignments below overwrite its pointers
// to them. Raw handles are exchanged for null so that just one stream frees them; plain counters
// are copied and keep their values in the source.
ZacStream& zac_stream_move_assign(ZacStream& destination, ZacStream& source) {
  // Without this test a self-move would free the caches it is about to keep.
  if (&destination == &source) return destination;
  free_device_state(destination);
  destination.frames_decoded = source.frames_decoded;
  destination.host_history = std::move(source.host_history);
  destination.ola_signal = std::move(source.ola_signal);
  destination.ola_envelope = std::move(source.ola_envelope);
  destination.ola_base = source.ola_base;
  destination.stft_frames = source.stft_frames;
  destination.finished = source.finished;
  destination.branch_out = std::move(source.branch_out);
  destination.branch_count = source.branch_count;
  destination.branch_base = source.branch_base;
  destination.mixed = source.mixed;
  destination.resample_in = std::move(source.resample_in);
  destination.resample_base = source.resample_base;
  destination.resample_total = source.resample_total;
  destination.resample_blocks = source.resample_blocks;
  destination.model = std::exchange(source.model, nullptr);
  destination.kv_ctx = std::exchange(source.kv_ctx, nullptr);
  destination.kv_buffer = std::exchange(source.kv_buffer, nullptr);
  destination.k_cache = std::move(source.k_cache);
  destination.v_cache = std::move(source.v_cache);
  destination.cache_len = std::move(source.cache_len);
  destination.stream_id = std::exchange(source.stream_id, 0);
  destination.hist_ctx = std::exchange(source.hist_ctx, nullptr);
  destination.hist_buffer = std::exchange(source.hist_buffer, nullptr);
  destination.hist_tensors = std::move(source.hist_tensors);
  destination.fft = std::move(source.fft);
  destination.worker_fft = std::move(source.worker_fft);
  destination.step_columns = std::move(source.step_columns);
  destination.step_frames = std::move(source.step_frames);
  // Moved-from vectors are left empty, so freeing the source releases nothing.
  source.host_history.clear();
  for (int32_t k = 0; k < kZacBranches; ++k) {
    source.ola_signal[k].clear();
    source.ola_envelope[k].clear();
    source.branch_out[k].clear();
  }
  source.resample_in.clear();
  source.k_cache.clear();
  source.v_cache.clear();
  source.cache_len.clear();
  source.hist_tensors.clear();
  for (auto& read : source.step_columns) read.clear();
  source.step_frames.clear();
  return destination;
}

// For a destination that owns no caches yet: the reset overwrites its handles without freeing
// them, and gives zac_stream_move_assign null handles to start from.
void zac_stream_move_init(ZacStream& destination, ZacStream& source) {
  destination = ZacStream{};
  zac_stream_move_assign(destination, source);
}

int64_t zac_streams_bound() { return zac_stream_counter.load(); }

ggml_backend_buffer_t zac_allocate_cleared(ggml_context* ctx, ggml_backend_t backend) {
  ClearedAllocateCall call{ctx, backend, nullptr};
  return zac_guarded(allocate_cleared, &call) ? call.buffer : nullptr;
}

}  // namespace tavro::zezuz
