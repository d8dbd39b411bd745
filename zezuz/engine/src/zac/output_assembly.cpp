#include "zac/output_assembly.h"

#include "exp_in_range.h"
#include "zac/sincos_in_range.h"

#include <algorithm>
#include <cmath>

namespace tavro::zezuz {
namespace {

// Below this the windows leave (next to) no energy: the sample is silence,
// not a quotient of two roundings.
constexpr float kEnvelopeFloor = 1e-11f;

// The exponents the vectorised exp takes: its 2^n stays a normal float.
constexpr float kLeastExponent = -87.0f, kMostExponent = 88.0f;

void drop_front(std::vector<float>& v, int64_t count) {
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min<int64_t>(count, std::ssize(v))));
}

}  // namespace

void zac_istft_frame(const ZacModel& m, int32_t k, const float* column, RealFft& fft, float* frame) {
  const int32_t n = m.n_fft[k];
  const int32_t bins = n / 2 + 1;
  const float* log_magnitude = column;
  const float* phase = log_magnitude + bins;
  const float ceiling = m.max_log_magnitude;
  // The bins between the two real ones by the vectorised exp and sincos: a
  // magnitude below e^-87 is taken as 0 (the C library's exp gives under
  // 1.2e-38 there), a NaN phase gives NaN parts as the C library's functions
  // do, and the few bins beyond the ranges are made again below.
  for (int32_t b = 1; b < n / 2; ++b) {
    const float y = std::min(ceiling, log_magnitude[b]);
    const float a = y < kLeastExponent ? 0.0f : exp_in_range(y <= kMostExponent ? y : 0.0f);
    float sine = 0, cosine = 0;
    sincos_in_range(std::fabs(phase[b]) <= kSinCosRange ? phase[b] : 0.0f, sine, cosine);
    const bool lost = std::isnan(phase[b]);
    frame[2 * b - 1] = lost ? phase[b] : a * cosine;
    frame[2 * b] = lost ? phase[b] : a * sine;
  }
  // The real bins 0 and n / 2, and those beyond the ranges, by the C library.
  for (int32_t b = 0; b < bins; ++b) {
    const float y = std::min(ceiling, log_magnitude[b]);
    const bool real = b == 0 || b == n / 2;
    const bool beyond = y > kMostExponent || std::fabs(phase[b]) > kSinCosRange;
    if (!real && !beyond) continue;
    const float a = std::exp(y);
    if (b == 0) {
      frame[0] = a * std::cos(phase[0]);
    } else if (b == n / 2) {
      frame[n - 1] = a * std::cos(phase[b]);
    } else {
      frame[2 * b - 1] = a * std::cos(phase[b]);
      frame[2 * b] = a * std::sin(phase[b]);
    }
  }
  fft.inverse(frame);
  const std::vector<float>& window = m.window[k];
  for (int32_t i = 0; i < n; ++i) frame[i] *= window[i];
}

int64_t zac_istft_overlap_room(const ZacModel& m, ZacStream& s, int32_t k, int64_t count, int64_t first_frame) {
  const int64_t end = int64_t{m.head_hop} * (first_frame + count - 1) - s.ola_base[k] + m.n_fft[k];
  if (count > 0 && std::ssize(s.ola_signal[k]) < end) {
    s.ola_signal[k].resize(static_cast<size_t>(end), 0.0f);
    s.ola_envelope[k].resize(static_cast<size_t>(end), 0.0f);
  }
  return std::ssize(s.ola_signal[k]);
}

void zac_istft_overlap_add_span(const ZacModel& m, ZacStream& s, int32_t k, const float* frames, int64_t count,
                                int64_t first_frame, int64_t from, int64_t to) {
  const int32_t n = m.n_fft[k];
  const float* window = m.window[k].data();
  float* signal = s.ola_signal[k].data();
  float* envelope = s.ola_envelope[k].data();
  for (int64_t t = 0; t < count; ++t) {
    const float* frame = frames + t * n;
    const int64_t start = int64_t{m.head_hop} * (first_frame + t) - s.ola_base[k];
    const int64_t begin = std::max(from, start), end = std::min(to, start + n);
    for (int64_t i = begin - start; i < end - start; ++i) {
      signal[start + i] += frame[i];
      envelope[start + i] += window[i] * window[i];
    }
  }
}

void zac_istft_overlap_add(const ZacModel& m, ZacStream& s, int32_t k, const float* frames, int64_t count,
                           int64_t first_frame) {
  const int64_t size = zac_istft_overlap_room(m, s, k, count, first_frame);
  zac_istft_overlap_add_span(m, s, k, frames, count, first_frame, 0, size);
}

void zac_istft_accumulate(const ZacModel& m, ZacStream& s, int32_t k, const float* columns, int64_t count,
                          int64_t first_frame) {
  const int32_t n = m.n_fft[k];
  std::vector<float> frames(static_cast<size_t>(count * n));
  for (int64_t t = 0; t < count; ++t) zac_istft_frame(m, k, columns + t * (n + 2), *s.fft[k], frames.data() + t * n);
  zac_istft_overlap_add(m, s, k, frames.data(), count, first_frame);
}

void zac_ola_emit(const ZacModel& m, ZacStream& s, int32_t k, int64_t upto) {
  const int64_t d = upto - s.ola_base[k];
  if (d <= 0) return;
  std::vector<float>& signal = s.ola_signal[k];
  std::vector<float>& envelope = s.ola_envelope[k];
  // Positions never reached by a frame hold neither signal nor envelope.
  signal.resize(std::max<size_t>(signal.size(), static_cast<size_t>(d)), 0.0f);
  envelope.resize(std::max<size_t>(envelope.size(), static_cast<size_t>(d)), 0.0f);
  const int64_t centre = m.n_fft[k] / 2;
  for (int64_t i = 0; i < d; ++i) {
    if (s.ola_base[k] + i < centre) continue;
    s.branch_out[k].push_back(envelope[i] < kEnvelopeFloor ? 0.0f : signal[i] / envelope[i]);
    ++s.branch_count[k];
  }
  drop_front(signal, d);
  drop_front(envelope, d);
  s.ola_base[k] = upto;
}

void zac_mix_branches(const ZacModel& m, ZacStream& s, std::vector<float>& out) {
  const int64_t taps = m.fir_kernel;
  const int64_t end = std::min(s.branch_count[0], s.branch_count[1]) - taps + 1;
  if (s.mixed >= end) return;
  const size_t first = out.size();
  out.resize(first + static_cast<size_t>(end - s.mixed), 0.0f);
  for (int32_t k = 0; k < kZacBranches; ++k) {
    const std::vector<float>& branch = s.branch_out[k];
    for (int64_t t = 0; t < taps; ++t) {
      const float w = m.mixer[static_cast<size_t>(k * taps + t)];
      for (int64_t mix = s.mixed; mix < end; ++mix) {
        out[first + static_cast<size_t>(mix - s.mixed)] += w * branch[static_cast<size_t>(mix + t - s.branch_base)];
      }
    }
  }
  s.mixed = end;
  if (s.branch_base < end) {
    drop_front(s.branch_out[0], end - s.branch_base);
    drop_front(s.branch_out[1], end - s.branch_base);
    s.branch_base = end;
  }
}

}  // namespace tavro::zezuz
