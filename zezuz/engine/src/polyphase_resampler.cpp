/*
 * Converts a stream of samples between two rates with a windowed-sinc filter. The constructor
 * tabulates one row of weights for each fractional position an output can have between two inputs.
 * Each call then appends its input to the kept history, emits the outputs whose windows are
 * filled, and drops what later outputs no longer need, so chunk borders leave no seam.
 */
#include "polyphase_resampler.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace tavro::zezuz {
namespace {

// I0 by its power series, 30 terms.
double bessel_i0(double t) {
  double term = 1.0, sum = 1.0;
  for (int m = 1; m < 30; ++m) {
    const double r = t / (2.0 * m);
    // Each term is the previous one times (t / 2m) squared, which avoids factorials.
    term *= r * r;
    sum += term;
  }
  return sum;
}

constexpr double kKaiserBeta = 8.0;
constexpr double kKaiserNorm = 427.56411572180474;  // I0(8)

}  // namespace

PolyphaseResampler::PolyphaseResampler(int32_t source_rate, int32_t target_rate) {
  const int32_t g = std::gcd(source_rate, target_rate);
  // For 44100 to 16000 the divisor is 100, so up_ is 160 and down_ 441; half_ becomes ceil(44.1) =
  // 45, which makes 90 taps.
  up_ = target_rate / g;
  down_ = source_rate / g;
  const double ratio = static_cast<double>(up_) / down_;
  double cutoff = 0.46;
  half_ = 16;
  if (ratio < 1) {
    // When the rate goes down, the cutoff must fall below half the target rate to prevent
    // aliasing, and the filter widens in proportion.
    cutoff = 0.5 * ratio * 0.92;
    half_ = static_cast<int32_t>(std::ceil(16.0 / ratio));
  }
  const int32_t taps = 2 * half_;
  table_.resize(static_cast<size_t>(up_) * taps);
  for (int32_t p = 0; p < up_; ++p) {
    float* row = &table_[static_cast<size_t>(p) * taps];
    double sum = 0;
    for (int32_t k = 0; k < taps; ++k) {
      // Distance in input samples from the output's position to tap k. In row 0 the last tap lies
      // exactly half_ away and gets weight 0.
      const double x = (k + 1 - half_) - static_cast<double>(p) / up_;
      double w = 0;
      if (std::fabs(x) < half_) {
        const double q = x / half_;
        w = bessel_i0(kKaiserBeta * std::sqrt(1.0 - q * q)) / kKaiserNorm;
      }
      const double a = 2.0 * std::numbers::pi * cutoff * x;
      const double h = x == 0 ? 2.0 * cutoff * w : std::sin(a) / a * 2.0 * cutoff * w;
      row[k] = static_cast<float>(h);
      sum += h;
    }
    // Makes each row sum to 1, so a constant signal keeps its level at every phase.
    const float norm = static_cast<float>(sum);
    for (int32_t k = 0; k < taps; ++k) row[k] /= norm;
  }
  // The first output is centred on input 0; the zeros stand for the signal before it.
  history_.assign(static_cast<size_t>(half_ - 1), 0.0f);
  base_ = 1 - half_;
}

void PolyphaseResampler::process(const float* input, size_t count, std::vector<float>& output, bool final) {
  history_.insert(history_.end(), input, input + count);
  total_ += static_cast<int64_t>(count);
  int64_t end = std::numeric_limits<int64_t>::max();
  if (final) {
    // Rounds up: at 160/441, 441 inputs give 160 outputs and 442 give 161. The zeros added next
    // fill the last windows and are not counted in total_.
    end = (total_ * up_ + down_ - 1) / down_;
    history_.insert(history_.end(), static_cast<size_t>(half_ + 1), 0.0f);
  }
  const int32_t taps = 2 * half_;
  while (next_ < end) {
    // Output 1 at 160/441 lies 441/160 inputs in: l is 2 and the remainder 121 picks the row.
    const int64_t l = next_ * down_ / up_;
    if (l + half_ >= base_ + static_cast<int64_t>(history_.size())) break;
    const float* row = &table_[static_cast<size_t>((next_ * down_) % up_) * taps];
    const float* window = &history_[static_cast<size_t>(l - half_ + 1 - base_)];
    float acc = 0;
    for (int32_t k = 0; k < taps; ++k) acc += row[k] * window[k];
    output.push_back(acc);
    ++next_;
  }
  const int64_t first_needed = next_ * down_ / up_ - half_ + 1;
  if (first_needed > base_) {
    // base_ is the stream index of history_[0]. The next window may start beyond the samples held,
    // hence the cap.
    const int64_t drop = std::min<int64_t>(first_needed - base_, static_cast<int64_t>(history_.size()));
    history_.erase(history_.begin(), history_.begin() + drop);
    base_ += drop;
  }
}

}  // namespace tavro::zezuz
