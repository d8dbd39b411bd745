// The host side of a decode step: each branch's inverse STFT added into its
// overlap-add accumulators, the finished samples released divided by the
// window envelope, and the two branches mixed by the learned FIR mixer.
#pragma once

#include "zac/stream.h"

#include <cstdint>
#include <vector>

namespace tavro::zezuz {

// Adds count columns of branch k (n_fft[k] + 2 values each: log-magnitudes,
// then phases) as STFT frames first_frame, first_frame + 1, ...
void zac_istft_accumulate(const ZacModel& model, ZacStream& stream, int32_t k, const float* columns, int64_t count,
                          int64_t first_frame);
// The two halves of that: one column's frame of n_fft[k] samples, already
// times the window (fft of that length, used by one thread at a time), and
// the overlap-add of count such frames with their windows' envelope.
void zac_istft_frame(const ZacModel& model, int32_t k, const float* column, RealFft& fft, float* frame);
void zac_istft_overlap_add(const ZacModel& model, ZacStream& stream, int32_t k, const float* frames, int64_t count,
                           int64_t first_frame);
// The two parts of that overlap-add: room in the accumulators for the frames
// (their new length returned), then the frames' sums into the positions
// [from, to) of them alone, frame by frame in order, so that spans added
// apart give the samples of one span.
int64_t zac_istft_overlap_room(const ZacModel& model, ZacStream& stream, int32_t k, int64_t count, int64_t first_frame);
void zac_istft_overlap_add_span(const ZacModel& model, ZacStream& stream, int32_t k, const float* frames, int64_t count,
                                int64_t first_frame, int64_t from, int64_t to);
// zac_istft_accumulate of both branches' columns on the model's CPU threads
// in one call: the frames, each thread with its own worker transforms, then
// the overlap-add by spans of the accumulators; false when ggml stopped. The
// same samples as zac_istft_accumulate.
bool zac_istft_accumulate_in_parallel(const ZacModel& model, ZacStream& stream,
                                      const std::array<const float*, kZacBranches>& columns, int64_t count,
                                      int64_t first_frame);
// Releases branch k up to, not including, the STFT-timeline index upto.
void zac_ola_emit(const ZacModel& model, ZacStream& stream, int32_t k, int64_t upto);
// Appends every mixer output the released branch samples allow.
void zac_mix_branches(const ZacModel& model, ZacStream& stream, std::vector<float>& out);

}  // namespace tavro::zezuz
