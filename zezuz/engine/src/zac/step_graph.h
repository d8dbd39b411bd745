// The decoder graph of one decode step: codes in, the two inverse-STFT
// branches' log-magnitudes and phases out, with the stages' cache writes and
// the convolution histories as further inputs and outputs.
#pragma once

#include "zac/model.h"

#include <ggml-alloc.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace tavro::zezuz {

struct ZacStream;

struct ZacStageInputs {
  ggml_tensor* positions = nullptr;   // int32 [steps]
  ggml_tensor* cache_rows = nullptr;  // int32 [steps]
  ggml_tensor* mask = nullptr;        // f16 [cache_len, steps]; null when no node reads it
  int32_t time_scale = 1;
  int32_t steps = 0;
  int32_t context = 0;
  int32_t cache_len = 0;
};

struct ZacGraph {
  ZacGraph() = default;
  ZacGraph(const ZacGraph&) = delete;
  ZacGraph& operator=(const ZacGraph&) = delete;
  ~ZacGraph();

  ggml_context* ctx = nullptr;
  ggml_cgraph* graph = nullptr;
  ggml_gallocr_t alloc = nullptr;  // its own on a GPU, where graphs are kept; on the CPU the model's step_alloc
  std::vector<ggml_tensor*> codes;
  std::vector<ggml_tensor*> hist_in, hist_out;
  std::vector<ggml_tensor*> masks;
  ggml_tensor* bias_in = nullptr;
  std::array<ggml_tensor*, kZacBranches> head_out{};
  std::vector<ZacStageInputs> stage_inputs;
  std::deque<std::vector<char>> host_data;
  int64_t stream_id = 0;
  std::vector<int32_t> codes_staging, positions_staging, rows_staging;
  std::vector<ggml_fp16_t> mask_staging;
};

// The type of the stages' key and value caches: F32 on the CPU, F16 on a GPU.
inline ggml_type zac_cache_type(const ZacModel& model) { return model.on_gpu ? GGML_TYPE_F16 : GGML_TYPE_F32; }

// Frames of a step padded to the graph's size (only a GPU pads).
int32_t zac_padded_frames(const ZacModel& model, int32_t n);

// Builds and allocates the graph for n frames (padded to n_pad) writing the
// stream's caches; missing has one flag per codebook (empty: none missing).
// Null after its message on failure (or after ggml stopped: zac_aborted()).
std::shared_ptr<ZacGraph> zac_build_graph(const ZacModel& model, ZacStream& stream, int32_t n_pad, int32_t n,
                                          const std::vector<bool>& missing);

}  // namespace tavro::zezuz
