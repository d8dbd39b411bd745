// The columns' inverse transforms of a step on the decoder's CPU threads:
// about 240 columns of each branch in a 15-frame step, an exp, a cosine and
// a sine per bin and a transform each, which on the calling thread alone took
// a step's threads a fifth as long again as its graph on seven of them.
#include "zac/guard.h"
#include "zac/output_assembly.h"

#include <ggml-backend.h>

#include <algorithm>
#include <vector>

namespace tavro::zezuz {
namespace {

struct FramesTask {
  const ZacModel* model;
  int32_t k;
  const float* columns;
  int64_t count;
  float* frames;
  std::vector<RealFft>* transforms;
};

// Thread ith makes every nth column's frame with its own transform.
void frames_kernel(ggml_tensor*, int ith, int nth, void* userdata) {
  const auto* task = static_cast<const FramesTask*>(userdata);
  const int32_t n = task->model->n_fft[task->k];
  RealFft& fft = (*task->transforms)[static_cast<size_t>(ith)];
  for (int64_t t = ith; t < task->count; t += nth) {
    zac_istft_frame(*task->model, task->k, task->columns + t * (n + 2), fft, task->frames + t * n);
  }
}

struct FramesCall {
  FramesTask task;
  ggml_backend_t backend;
  bool ok;
};

// A graph of one operation of ours, in a context of its own: its output is
// a placeholder and the frames go where the task says.
void compute_frames(void* context) {
  auto* call = static_cast<FramesCall*>(context);
  call->ok = false;
  ggml_init_params params{ggml_tensor_overhead() * 2 + ggml_graph_overhead() + 1024, nullptr, false};
  ggml_context* ctx = ggml_init(params);
  if (!ctx) return;
  ggml_tensor* done = ggml_custom_4d(ctx, GGML_TYPE_F32, 1, 1, 1, 1, nullptr, 0, frames_kernel,
                                     static_cast<int>(call->task.transforms->size()), &call->task);
  ggml_cgraph* graph = ggml_new_graph(ctx);
  ggml_build_forward_expand(graph, done);
  call->ok = ggml_backend_graph_compute(call->backend, graph) == GGML_STATUS_SUCCESS;
  ggml_free(ctx);
}

}  // namespace

bool zac_istft_accumulate_in_parallel(const ZacModel& m, ZacStream& s, int32_t k, const float* columns,
                                      int64_t count, int64_t first_frame) {
  std::vector<RealFft>& transforms = s.worker_fft[static_cast<size_t>(k)];
  if (m.on_gpu || transforms.empty()) {
    zac_istft_accumulate(m, s, k, columns, count, first_frame);
    return true;
  }
  const int32_t n = m.n_fft[k];
  std::vector<float> frames(static_cast<size_t>(count * n));
  FramesCall call{{&m, k, columns, count, frames.data(), &transforms}, m.backend, false};
  if (!zac_guarded(compute_frames, &call) || !call.ok) return false;
  zac_istft_overlap_add(m, s, k, frames.data(), count, first_frame);
  return true;
}

}  // namespace tavro::zezuz
