// The encoder's feature front end: a 44,100 Hz sample brought down to
// 16,000 Hz with the file's polyphase matrix, at most 60 seconds, then log
// mel filter-bank energies over 25 ms frames every 10 ms, less each band's
// mean over the whole input.
#include "diagnostics.h"
#include "fft/real_fft.h"
#include "spk/encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

constexpr int64_t kPhases = kSpkResampleRows;
constexpr int64_t kInputStep = 441;  // input samples per 160 outputs
// Each block's taps start 17 input samples before the block, so for the first outputs tap 17 meets
// input sample 0.
constexpr int64_t kFirstTapOffset = 17;

// Output samples 0 ... count - 1 of the 44,100 Hz input at 16,000 Hz; taps
// outside the input count as zero.
std::vector<float> resample_44100(const SpkEncoder& e, const float* in, int64_t n, int64_t count) {
  std::vector<float> out(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    // Output i uses phase i % 160, and the input position moves on by 441 samples per full round
    // of phases. Output 161 takes phase 1 with base 441 - 17 = 424.
    const int64_t r = i % kPhases;
    const int64_t base = (i / kPhases) * kInputStep - kFirstTapOffset;
    const float* taps = e.resample_matrix.data() + r * kSpkResampleTaps;
    // Both bounds are clipped so that base + v stays within 0 ... n - 1. For output 0 the base is
    // -17, so no tap below 17 is used.
    const int64_t begin = std::max<int64_t>(e.resample_first[static_cast<size_t>(r)], -base);
    const int64_t end = std::min<int64_t>(e.resample_end[static_cast<size_t>(r)], n - base);
    float sum = 0.0f;
    for (int64_t v = begin; v < end; ++v) sum += taps[v] * in[base + v];
    out[static_cast<size_t>(i)] = sum;
  }
  return out;
}

// Each band's non-zero bins, so that a frame's band sums skip the zeros of
// the triangular filters without changing any sum.
struct BandRange {
  int32_t first;
  int32_t end;
};

std::vector<BandRange> band_ranges(const SpkEncoder& e, int32_t bins) {
  std::vector<BandRange> ranges(static_cast<size_t>(e.n_mels), BandRange{0, 0});
  for (int32_t b = 0; b < e.n_mels; ++b) {
    const float* bank = e.mel_banks.data() + static_cast<size_t>(b) * static_cast<size_t>(bins);
    for (int32_t k = 0; k < bins; ++k) {
      if (bank[k] == 0.0f) continue;
      // end is still 0 only until the first non-zero bin, since k + 1 is at least 1. Zeros between
      // two non-zero bins stay inside the range.
      if (ranges[static_cast<size_t>(b)].end == 0) ranges[static_cast<size_t>(b)].first = k;
      ranges[static_cast<size_t>(b)].end = k + 1;
    }
  }
  return ranges;
}

// Fills one row of n_mels values per frame. The caller must ensure that x holds (frames - 1) *
// frame_shift + frame_length samples, as nothing is checked here.
void log_mel_frames(const SpkEncoder& e, const float* x, int32_t frames, std::vector<float>& fbank) {
  const int32_t length = e.frame_length;
  const int32_t bins = e.n_fft / 2 + 1;
  const std::vector<BandRange> ranges = band_ranges(e, bins);
  RealFft fft(e.n_fft);
  std::vector<float> s(static_cast<size_t>(length));
  std::vector<float> buf(static_cast<size_t>(e.n_fft));
  std::vector<float> power(static_cast<size_t>(bins));
  fbank.assign(static_cast<size_t>(frames) * static_cast<size_t>(e.n_mels), 0.0f);
  for (int32_t t = 0; t < frames; ++t) {
    const float* frame = x + static_cast<int64_t>(t) * e.frame_shift;
    double total = 0.0;
    for (int32_t m = 0; m < length; ++m) {
      s[static_cast<size_t>(m)] = frame[m] * e.waveform_scale;
      total += s[static_cast<size_t>(m)];
    }
    const auto mean = static_cast<float>(total / length);
    for (float& v : s) v -= mean;
    // The transform works in place, so the last spectrum has to be cleared; this also zero-pads
    // the 400 samples of a frame to the 512 of the transform.
    std::fill(buf.begin(), buf.end(), 0.0f);
    for (int32_t m = length - 1; m >= 1; --m) {
      buf[static_cast<size_t>(m)] = (s[static_cast<size_t>(m)] - e.preemphasis * s[static_cast<size_t>(m - 1)]) *
                                    e.window[static_cast<size_t>(m)];
    }
    // The first sample has no predecessor in the frame and stands in for it, which leaves 1 - 0.97
    // = 0.03 of its value.
    buf[0] = (s[0] - e.preemphasis * s[0]) * e.window[0];
    fft.forward(buf.data());
    // The packed spectrum keeps the two purely real bins at the ends and the two parts of bin k at
    // 2k - 1 and 2k. With 512 points, bin 255 uses entries 509 and 510, and bin 256 uses entry
    // 511.
    power[0] = buf[0] * buf[0];
    for (int32_t k = 1; k < bins - 1; ++k) {
      power[static_cast<size_t>(k)] = buf[static_cast<size_t>(2 * k - 1)] * buf[static_cast<size_t>(2 * k - 1)] +
                                      buf[static_cast<size_t>(2 * k)] * buf[static_cast<size_t>(2 * k)];
    }
    power[static_cast<size_t>(bins - 1)] = buf.back() * buf.back();
    float* row = fbank.data() + static_cast<size_t>(t) * static_cast<size_t>(e.n_mels);
    for (int32_t b = 0; b < e.n_mels; ++b) {
      const float* bank = e.mel_banks.data() + static_cast<size_t>(b) * static_cast<size_t>(bins);
      const BandRange range = ranges[static_cast<size_t>(b)];
      float energy = 0.0f;
      for (int32_t k = range.first; k < range.end; ++k) energy += power[static_cast<size_t>(k)] * bank[k];
      // The floor keeps the logarithm finite for silence; the default gives about -15.94.
      row[b] = std::log(std::max(e.log_floor, energy));
    }
  }
}

// Subtracts each band's mean over time and writes the result in two layouts: normalised row by
// frame for the tap, and input row by band, because the network's first dimension is time. Needs
// at least one frame, or the mean would divide by zero.
void normalise(const SpkEncoder& e, SpkFeatures& f) {
  const auto frames = static_cast<size_t>(f.frames);
  const auto mels = static_cast<size_t>(e.n_mels);
  f.normalised.resize(f.fbank.size());
  f.input.resize(f.fbank.size());
  for (size_t b = 0; b < mels; ++b) {
    double total = 0.0;
    for (size_t t = 0; t < frames; ++t) total += f.fbank[t * mels + b];
    const auto mean = static_cast<float>(total / static_cast<double>(frames));
    for (size_t t = 0; t < frames; ++t) {
      const float v = f.fbank[t * mels + b] - mean;
      f.normalised[t * mels + b] = v;
      f.input[b * frames + t] = v;
    }
  }
}

}  // namespace

bool spk_front_end(const SpkEncoder& e, const float* samples, int64_t n, int32_t rate, const SpkTap& tap,
                   SpkFeatures& f) {
  f = SpkFeatures{};
  // A null sched means that no model is loaded, so the window, mel and resampling tables could not
  // be used.
  if (!samples || n <= 0 || !e.sched || (rate != 44100 && rate != 16000)) {
    diagnose("spk: need mono float32 audio at 44100 or 16000 Hz\n");
    return false;
  }
  const int64_t longest = int64_t{e.sample_rate} * e.max_seconds;
  std::vector<float> resampled;
  const float* x = samples;
  // At 16,000 Hz the samples are read in place without a copy; anything beyond 60 s, or 960,000
  // samples, is ignored.
  int64_t used = std::min(n, longest);
  if (rate == 44100) {
    // Rounds a partial output up: 442 input samples give 160.36 and so 161 outputs. The value is
    // narrowed to float before the ceiling, so in long inputs a tiny fraction can vanish and not
    // add a sample.
    const float outputs = std::ceil(static_cast<float>(static_cast<double>(n) * 160.0 / 441.0));
    used = std::min(static_cast<int64_t>(outputs), longest);
    resampled = resample_44100(e, samples, n, used);
    x = resampled.data();
  }
  // Also guarantees at least one frame for the steps below.
  if (used < e.frame_length) {
    diagnose("spk: audio shorter than 25 ms\n");
    return false;
  }
  // Counts whole frames only: 16,000 samples give 15,600 / 160 + 1 = 98 frames, and the last 80
  // samples are dropped.
  f.frames = static_cast<int32_t>((used - e.frame_length) / e.frame_shift + 1);
  log_mel_frames(e, x, f.frames, f.fbank);
  if (tap && !tap("fbank", f.fbank.data(), f.frames, e.n_mels)) return false;
  normalise(e, f);
  return !tap || tap("fbank_cmn", f.normalised.data(), f.frames, e.n_mels);
}

}  // namespace tavro::zezuz
