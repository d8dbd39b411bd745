/*
 * Turns codes into output samples step by step, carrying unfinished work in the ZacStream.
 * zac_stream_decode runs steps of limited size; the mixed samples of each go to resample_in, and
 * resample_streaming makes the output blocks whose inputs have all arrived. zac_stream_finish
 * flushes the overlap-add and the mixer, then resamples the rest with zeros past the end.
 * Positions are absolute: resample_base is that of resample_in[0], and resample_total is one past
 * the last sample. Blocks only read the stream, so several threads can make them at once; the
 * counters advance afterwards.
 */
#include "zac/stream_decode.h"
#include "diagnostics.h"

#include "zac/decode_step.h"
#include "zac/host_threads.h"
#include "zac/output_assembly.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

#if defined(__AVX2__)
// Outputs first ... first + count - 1 (count at most 8) of block b, one per
// lane, summed over the coefficients of any of their spans; a lane adds only
// within its own, so each output's sum is the scalar loop's below.
void resample_lanes(const ZacModel& m, const float* in, int64_t offset, int64_t inside_from, int64_t inside_end,
                    int64_t first, int64_t count, float* out) {
  const int64_t taps = m.resample_orig + 2 * m.resample_width;
  alignas(32) int32_t starts[8], ends[8];
  int64_t lowest = taps, highest = 0;
  for (int64_t l = 0; l < 8; ++l) {
    // Lanes past count get an empty span, so their sums stay zero and no span beyond the requested
    // rows is read.
    const auto [from, to] = l < count ? m.resample_spans[static_cast<size_t>(first + l)] : std::array<int32_t, 2>{0, 0};
    starts[l] = from;
    ends[l] = to;
    if (from < to) {
      lowest = std::min<int64_t>(lowest, from);
      highest = std::max<int64_t>(highest, to);
    }
  }
  const __m256i start = _mm256_load_si256(reinterpret_cast<const __m256i*>(starts));
  const __m256i end = _mm256_load_si256(reinterpret_cast<const __m256i*>(ends));
  // first must be a multiple of 8: a group holds eight rows and is taps x 8 values long.
  const float* lanes = m.resample_lanes.data() + first / 8 * taps * 8;
  __m256 sum = _mm256_setzero_ps();
  for (int64_t i = std::max(lowest, inside_from); i < std::min(highest, inside_end); ++i) {
    const __m256i at = _mm256_set1_epi32(static_cast<int32_t>(i));
    // Set in the lanes with start <= i < end; the blend leaves the other sums as they were.
    const __m256i inside = _mm256_andnot_si256(_mm256_cmpgt_epi32(start, at), _mm256_cmpgt_epi32(end, at));
    const __m256 added =
        _mm256_add_ps(sum, _mm256_mul_ps(_mm256_loadu_ps(lanes + i * 8), _mm256_set1_ps(in[offset + i])));
    sum = _mm256_blendv_ps(sum, added, _mm256_castsi256_ps(inside));
  }
  alignas(32) float sums[8];
  _mm256_store_ps(sums, sum);
  std::copy_n(sums, count, out);
}
#endif

// Block b of the rational resampler: N outputs from the L inputs starting at
// O b - W, each summed in order over its row's non-zero span (inputs outside
// the signal are zero).
void resample_block(const ZacModel& m, const ZacStream& s, int64_t block, float* out, int64_t count) {
  const int64_t orig = m.resample_orig, width = m.resample_width, taps = orig + 2 * width;
  const int64_t start = orig * block - width;
  // Coefficient i meets the absolute input start + i, held at resample_in[offset + i]. The two
  // bounds cut off positions before 0 and from resample_total on. With orig 2 and width 3, block 0
  // starts at -3, so its coefficients 0 to 2 are skipped.
  const int64_t offset = start - s.resample_base;
  const int64_t inside_from = std::max<int64_t>(0, -start), inside_end = s.resample_total - start;
  int64_t j = 0;
#if defined(__AVX2__)
  if (!m.resample_lanes.empty()) {
    // The last call covers what is left of count, so j ends at or beyond count and the scalar loop
    // below does nothing.
    for (; j < count; j += 8) {
      resample_lanes(m, s.resample_in.data(), offset, inside_from, inside_end, j, std::min<int64_t>(8, count - j),
                     out + j);
    }
  }
#endif
  for (; j < count; ++j) {
    const float* kernel = m.resample_kernel.data() + j * taps;
    const auto [first, end] = m.resample_spans[static_cast<size_t>(j)];
    const int64_t to = std::min<int64_t>(end, inside_end);
    float sum = 0.0f;
    for (int64_t i = std::max<int64_t>(first, inside_from); i < to; ++i)
      sum += kernel[i] * s.resample_in[static_cast<size_t>(offset + i)];
    out[j] = sum;
  }
}

// The next block starts reading at orig x resample_blocks - width, so earlier samples can go. The
// clamps cover the first blocks, which reach back before the signal, and a final block that runs
// past its end. With orig 2, width 3, 12 samples in and 4 blocks done, 5 is the first position
// kept.
void drop_consumed_input(const ZacModel& m, ZacStream& s) {
  const int64_t keep_from =
      std::min(s.resample_total, std::max<int64_t>(0, int64_t{m.resample_orig} * s.resample_blocks - m.resample_width));
  if (keep_from <= s.resample_base) return;
  s.resample_in.erase(s.resample_in.begin(), s.resample_in.begin() + (keep_from - s.resample_base));
  s.resample_base = keep_from;
}

struct BlocksTask {
  const ZacModel* model;
  const ZacStream* stream;
  int64_t first;
  int64_t count;
  float* out;
};

// Thread ith resamples every nth block.
void resample_blocks(int ith, int nth, void* context) {
  const auto* task = static_cast<const BlocksTask*>(context);
  const int64_t n = task->model->resample_new;
  // Block b writes its own n samples at b x n, so the threads' outputs do not overlap.
  for (int64_t b = ith; b < task->count; b += nth) {
    resample_block(*task->model, *task->stream, task->first + b, task->out + b * n, n);
  }
}

// Every whole block the input allows, on the model's CPU threads (each block
// is summed alike wherever it runs); false when ggml stopped.
bool resample_streaming(const ZacModel& m, ZacStream& s, std::vector<float>& out) {
  const int64_t orig = m.resample_orig, width = m.resample_width, taps = orig + 2 * width;
  // Block B needs orig x (B + 1) + width samples before it can be made. With orig 2, width 3 and 8
  // samples in, blocks 0 and 1 need 5 and 7 and are made; block 2 needs 9 and waits.
  int64_t blocks = 0;
  while (s.resample_total >= orig * (s.resample_blocks + blocks) - width + taps) ++blocks;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(blocks * m.resample_new));
  BlocksTask task{&m, &s, s.resample_blocks, blocks, out.data() + at};
  // A GPU model, or fewer than two blocks, stays on the calling thread; with zero blocks the call
  // does nothing.
  if (m.on_gpu || blocks < 2) {
    resample_blocks(0, 1, &task);
  } else if (!zac_on_threads(m, GGML_N_TASKS_MAX, resample_blocks, &task)) {
    return false;
  }
  s.resample_blocks += blocks;
  drop_consumed_input(m, s);
  return true;
}

void resample_final(const ZacModel& m, ZacStream& s, std::vector<float>& out) {
  // The whole output length, new x total / orig rounded up: 5 samples at orig 2 and new 3 give 8,
  // made as blocks of 3, 3 and 2. Blocks already made while streaming count towards it, so a
  // repeated call finds nothing left.
  const int64_t produced = (int64_t{m.resample_new} * s.resample_total + m.resample_orig - 1) / m.resample_orig;
  while (int64_t{m.resample_new} * s.resample_blocks < produced) {
    const int64_t count = std::min<int64_t>(m.resample_new, produced - int64_t{m.resample_new} * s.resample_blocks);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(count));
    resample_block(m, s, s.resample_blocks, out.data() + at, count);
    ++s.resample_blocks;
  }
  drop_consumed_input(m, s);
}

void append_mixed(ZacStream& s, const std::vector<float>& mixed) {
  s.resample_in.insert(s.resample_in.end(), mixed.begin(), mixed.end());
  s.resample_total += std::ssize(mixed);
}

}  // namespace

// Zeros inside a row stay in its span: 0, 0, 0.5, 0, 0.2, 0 gives {2, 5}. An all-zero row ends as
// {taps, taps}. rows must be positive and divide the kernel's size.
std::vector<std::array<int32_t, 2>> zac_resample_spans(const std::vector<float>& kernel, int32_t rows) {
  std::vector<std::array<int32_t, 2>> spans(static_cast<size_t>(rows));
  const auto taps = static_cast<int32_t>(kernel.size() / static_cast<size_t>(rows));
  for (int32_t j = 0; j < rows; ++j) {
    const float* row = kernel.data() + static_cast<size_t>(j) * taps;
    int32_t first = 0, end = taps;
    while (first < end && row[first] == 0.0f) ++first;
    while (end > first && row[end - 1] == 0.0f) --end;
    spans[static_cast<size_t>(j)] = {first, end};
  }
  return spans;
}

// Coefficient i of eight neighbouring rows lies together, so one load serves eight outputs. With 5
// taps, coefficient 2 of row 10 goes to (1 x 5 + 2) x 8 + 2 = 58. Rows missing from the last group
// stay zero.
std::vector<float> zac_resample_lanes(const std::vector<float>& kernel, int32_t rows) {
  const auto taps = static_cast<int64_t>(kernel.size() / static_cast<size_t>(rows));
  const int64_t groups = (rows + 7) / 8;
  std::vector<float> lanes(static_cast<size_t>(groups * taps * 8), 0.0f);
  for (int64_t j = 0; j < rows; ++j) {
    for (int64_t i = 0; i < taps; ++i) {
      lanes[static_cast<size_t>((j / 8 * taps + i) * 8 + j % 8)] = kernel[static_cast<size_t>(j * taps + i)];
    }
  }
  return lanes;
}

// target is a total counted from the stream's start, not a number of further frames; once it is
// reached, codes may be null. When a later step fails, out keeps the samples of the earlier ones.
bool zac_stream_decode(const ZacModel& m, ZacStream& s, const int32_t* codes, int32_t rows, int32_t target,
                       std::vector<float>& out) {
  if (rows < 0 || target < 0) return false;
  if (s.frames_decoded < target && (!codes || target > rows)) return false;
  if (s.k_cache.empty() && !zac_stream_bind(m, s)) return false;
  // The caches and transforms were sized for the model that bound them.
  if (s.model != &m) {
    diagnose("zac: stream used with a different codec model\n");
    return false;
  }
  std::vector<float> mixed;
  while (s.frames_decoded < target) {
    // Going from 0 to 150 frames on the CPU takes steps of 64, 64 and 22.
    const int32_t n = std::min(zac_max_step_frames(m), target - s.frames_decoded);
    mixed.clear();
    if (!zac_stream_step(m, s, codes, rows, s.frames_decoded, n, mixed)) return false;
    // Advanced only once the step has succeeded, as it is the next step's first frame.
    s.frames_decoded += n;
    append_mixed(s, mixed);
    if (!resample_streaming(m, s, out)) return false;
  }
  return true;
}

bool zac_stream_finish(const ZacModel& m, ZacStream& s, std::vector<float>& out) {
  std::vector<float> mixed;
  if (!s.finished && s.stft_frames > 0) {
    s.finished = true;
    const int64_t lead = (m.fir_kernel - 1) / 2;
    for (int32_t k = 0; k < kZacBranches; ++k) {
      // Emits up to the accumulator's very end, since no later frame will add to it.
      zac_ola_emit(m, s, k, s.ola_base[k] + std::ssize(s.ola_signal[k]));
      // Exactly hop x frames of signal, then the zeros the mixer looks ahead into.
      const int64_t end = int64_t{m.head_hop} * s.stft_frames + lead;
      // end is an absolute position, hence the subtraction. With head_hop 480, 10 frames, lead 20
      // and branch_base 4000, end is 4820: the branch is cut or zero-padded to 820 values, then
      // gets 20 more zeros, and branch_count becomes 4840.
      s.branch_out[k].resize(static_cast<size_t>(end - s.branch_base), 0.0f);
      s.branch_out[k].resize(s.branch_out[k].size() + static_cast<size_t>(lead), 0.0f);
      s.branch_count[k] = end + lead;
    }
    zac_mix_branches(m, s, mixed);
  }
  // On a repeated call mixed is empty and the total unchanged, so nothing is appended.
  append_mixed(s, mixed);
  resample_final(m, s, out);
  return true;
}

bool zac_decode_all(const ZacModel& m, const int32_t* codes, int32_t h, int32_t codebooks, int32_t eos,
                    std::vector<float>& out) {
  if (codebooks != m.n_codebooks) {
    diagnose("zac: codes have %d codebooks, expected %d\n", codebooks, m.n_codebooks);
    return false;
  }
  // Row r holds codebook j of frame r - j, so a frame is complete only n_codebooks - 1 rows after
  // its first: 100 rows with 9 codebooks give 92 frames. eos can only lower that, and an eos of 0
  // is refused below.
  const int32_t frames = std::min(h - m.n_codebooks + 1, eos >= 0 ? eos : h);
  if (frames <= 0) {
    diagnose("zac: no frames to decode (eos=%d, H=%d)\n", eos, h);
    return false;
  }
  out.clear();
  ZacStream stream;
  const auto started = std::chrono::steady_clock::now();
  const bool ok = zac_stream_decode(m, stream, codes, h, frames, out) && zac_stream_finish(m, stream, out);
  // Comes before the test of ok so that a failed decode releases its caches as well.
  zac_stream_free(stream);
  if (!ok) return false;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  double squares = 0;
  float peak = 0;
  for (float x : out) {
    squares += double{x} * x;
    peak = std::max(peak, std::fabs(x));
  }
  const double n = static_cast<double>(out.size());
  const double duration = n / m.sample_rate;
  diagnose("zac: H=%d eos=%d -> %d frames, %zu samples = %.2fs, rms=%.4f peak=%.4f, decode %.2fs (RTF %.3f)\n", h, eos,
           frames, out.size(), duration, n > 0 ? std::sqrt(squares / n) : 0.0, peak, seconds,
           duration > 0 ? seconds / duration : 0.0);
  return true;
}

}  // namespace tavro::zezuz
