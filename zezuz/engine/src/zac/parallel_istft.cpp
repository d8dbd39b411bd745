// The columns' inverse transforms of a step on the decoder's CPU threads:
// about 240 columns of each branch in a 15-frame step, an exp, a cosine and
// a sine per bin and a transform each; then their overlap-add, each thread
// over its share of the accumulators.
#include "zac/host_threads.h"
#include "zac/output_assembly.h"

#include <vector>

namespace tavro::zezuz {
namespace {

struct FramesTask {
  const ZacModel* model;
  std::array<const float*, kZacBranches> columns;
  int64_t count;
  int64_t first_frame;
  std::array<float*, kZacBranches> frames;
  std::array<int64_t, kZacBranches> lengths;
  ZacStream* stream;
};

// Thread ith makes every nth frame of both branches' (branch 0's first), each
// with its own transforms.
void make_frames(int ith, int nth, void* context) {
  const auto* task = static_cast<const FramesTask*>(context);
  for (int64_t item = ith; item < kZacBranches * task->count; item += nth) {
    const auto k = static_cast<int32_t>(item / task->count);
    const int64_t t = item % task->count;
    const int32_t n = task->model->n_fft[k];
    RealFft& fft = task->stream->worker_fft[static_cast<size_t>(k)][static_cast<size_t>(ith)];
    zac_istft_frame(*task->model, k, task->columns[k] + t * (n + 2), fft, task->frames[k] + t * n);
  }
}

// Thread ith adds the frames into its nth of each branch's accumulators.
void add_frames(int ith, int nth, void* context) {
  const auto* task = static_cast<const FramesTask*>(context);
  for (int32_t k = 0; k < kZacBranches; ++k) {
    const int64_t length = task->lengths[k];
    zac_istft_overlap_add_span(*task->model, *task->stream, k, task->frames[k], task->count, task->first_frame,
                               length * ith / nth, length * (ith + 1) / nth);
  }
}

}  // namespace

bool zac_istft_accumulate_in_parallel(const ZacModel& m, ZacStream& s,
                                      const std::array<const float*, kZacBranches>& columns, int64_t count,
                                      int64_t first_frame) {
  const auto threads = static_cast<int32_t>(s.worker_fft[0].size());
  if (m.on_gpu || threads == 0) {
    for (int32_t k = 0; k < kZacBranches; ++k) zac_istft_accumulate(m, s, k, columns[k], count, first_frame);
    return true;
  }
  s.step_frames.resize(static_cast<size_t>(count * (m.n_fft[0] + m.n_fft[1])));
  FramesTask task{&m, columns, count, first_frame, {s.step_frames.data(), s.step_frames.data() + count * m.n_fft[0]},
                  {}, &s};
  for (int32_t k = 0; k < kZacBranches; ++k) task.lengths[k] = zac_istft_overlap_room(m, s, k, count, first_frame);
  return zac_on_threads(m, threads, make_frames, add_frames, &task);
}

}  // namespace tavro::zezuz
