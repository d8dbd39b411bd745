// The columns' inverse transforms of a step on the decoder's CPU threads:
// about 240 columns of each branch in a 15-frame step, an exp, a cosine and
// a sine per bin and a transform each.
#include "zac/host_threads.h"
#include "zac/output_assembly.h"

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
void make_frames(int ith, int nth, void* context) {
  const auto* task = static_cast<const FramesTask*>(context);
  const int32_t n = task->model->n_fft[task->k];
  RealFft& fft = (*task->transforms)[static_cast<size_t>(ith)];
  for (int64_t t = ith; t < task->count; t += nth) {
    zac_istft_frame(*task->model, task->k, task->columns + t * (n + 2), fft, task->frames + t * n);
  }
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
  FramesTask task{&m, k, columns, count, frames.data(), &transforms};
  if (!zac_on_threads(m, static_cast<int32_t>(transforms.size()), make_frames, &task)) return false;
  zac_istft_overlap_add(m, s, k, frames.data(), count, first_frame);
  return true;
}

}  // namespace tavro::zezuz
