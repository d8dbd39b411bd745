// The letter-to-sound network in plain arithmetic. Its guesses must equal
// those of the reference model bit for bit, so the rounding to single
// precision happens exactly where the f32() calls stand, the dot products
// keep four accumulators and the sums go pairwise. This file is compiled
// with -ffp-contract=off: a fused multiply-add would skip a rounding.
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/g2p_model.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

namespace tavro::tinyvoca {
namespace {

// Row-major values, rows of a fixed width.
struct Matrix {
  std::size_t rows = 0, width = 0;
  std::vector<float> values;
  // The values start at zero. The spans from row() point into this storage without a bounds check
  // and must not be kept once the matrix is replaced.
  Matrix(std::size_t r, std::size_t w) : rows(r), width(w), values(r * w) {}
  std::span<float> row(std::size_t r) { return {values.data() + r * width, width}; }
  std::span<const float> row(std::size_t r) const { return {values.data() + r * width, width}; }
};

// Rounds to the nearest single-precision value (SSE arithmetic, so the
// conversion is the one rounding).
float f32(double x) { return static_cast<float>(x); }

// The length comes from u, so v must be at least as long. Leftover elements go to the first
// accumulator: with ten values it gets those at 0, 4, 8 and 9. The sum stays in double precision,
// and the caller rounds it.
double dot(std::span<const float> u, std::span<const float> v) {
  double a[4] = {0, 0, 0, 0};
  const std::size_t n = u.size(), whole = n - n % 4;
  for (std::size_t i = 0; i < whole; i += 4) {
    for (std::size_t m = 0; m < 4; ++m) a[m] += static_cast<double>(u[i + m]) * v[i + m];
  }
  for (std::size_t i = whole; i < n; ++i) a[0] += static_cast<double>(u[i]) * v[i];
  return (a[0] + a[1]) + (a[2] + a[3]);
}

// Every addition is rounded, so the grouping is part of the result. Fewer than 8 values are added
// in turn, up to 128 go through eight running sums, and longer input is halved. An empty span
// gives 0.
float pairwiseSum(std::span<const float> a) {
  const std::size_t n = a.size();
  if (n < 8) {
    float s = 0;
    for (float x : a) s = f32(static_cast<double>(s) + x);
    return s;
  }
  if (n <= 128) {
    float r[8];
    std::copy(a.begin(), a.begin() + 8, r);
    const std::size_t whole = n - n % 8;
    for (std::size_t j = 8; j < whole; j += 8) {
      for (std::size_t m = 0; m < 8; ++m) r[m] = f32(static_cast<double>(r[m]) + a[j + m]);
    }
    auto add = [](float x, float y) { return f32(static_cast<double>(x) + y); };
    float res = add(add(add(r[0], r[1]), add(r[2], r[3])), add(add(r[4], r[5]), add(r[6], r[7])));
    for (std::size_t i = whole; i < n; ++i) res = add(res, a[i]);
    return res;
  }
  // The split falls on a multiple of 8: 300 values become 144 and 156, and both are halved again.
  const std::size_t m = n / 2 - (n / 2) % 8;
  return f32(static_cast<double>(pairwiseSum(a.first(m))) + pairwiseSum(a.subspan(m)));
}

// Rounds after the exponential, after the addition and after the division; merging any two of
// these steps can change the last bit.
float sigmoid(double x) { return f32(1.0 / static_cast<double>(f32(static_cast<double>(f32(std::exp(-x))) + 1.0))); }

double gruTanh(double x) {
  // Past 20 the result is 1 to double precision, and for large x the exponential would overflow
  // and give infinity over infinity.
  if (x > 20) return 1;
  if (x < -20) return -1;
  // Close to zero e - 1 would lose most of its digits, so the first two terms of the series are
  // used.
  if (std::fabs(x) < 0.001) return x * (1 - x * x / 3);
  const double e = std::exp(2 * x);
  return (e - 1) / (e + 1);
}

// Computes weight times x plus bias. The number of outputs comes from the bias and the row length
// from x, so the weight must hold outputs * inputs values; nothing here checks that.
std::vector<float> affine(std::span<const float> x, const NpArray& weight, const NpArray& bias) {
  const std::size_t outputs = bias.values.size(), inputs = x.size();
  std::vector<float> out(outputs);
  for (std::size_t o = 0; o < outputs; ++o) {
    const std::span<const float> row(weight.values.data() + o * inputs, inputs);
    out[o] = f32(static_cast<double>(f32(dot(row, x))) + bias.values[o]);
  }
  return out;
}

// The arrays the network reads, each checked for the shape the layer
// before it implies, so that no index can leave its array.
class Weights {
 public:
  explicit Weights(const std::map<std::string, NpArray>& arrays) : arrays_(arrays) {}

  // Checks the name but not the shape. It is for arrays whose own shape sets a size, which the
  // caller then has to test.
  const NpArray& any(const std::string& name) const {
    const auto found = arrays_.find(name);
    if (found == arrays_.end()) fail("g2p.npz has no array " + name);
    return found->second;
  }
  const NpArray& shaped(const std::string& name, const std::vector<std::int64_t>& shape) const {
    const NpArray& array = any(name);
    if (array.shape != shape) misshapen(name);
    return array;
  }
  [[noreturn]] static void misshapen(const std::string& name) {
    fail("the array " + name + " in g2p.npz is not shaped as the network needs");
  }
  // Static, so that logProbabilities can report a bad slot count before a Weights exists.
  [[noreturn]] static void fail(const std::string& message) {
    throw FormatException(message, platform::toUtf16(message));
  }

 private:
  // Held by reference, so the map must outlive this object.
  const std::map<std::string, NpArray>& arrays_;
};

// Layer normalisation in place, each row by itself: subtract the mean, divide by the deviation,
// then scale and shift by the learned values.
void normRows(Matrix& frames, const NpArray& weight, const NpArray& bias) {
  const std::size_t n = frames.width;
  std::vector<float> dev(n), sq(n);
  for (std::size_t t = 0; t < frames.rows; ++t) {
    const std::span<float> r = frames.row(t);
    const float mean = f32(static_cast<double>(pairwiseSum(r)) / static_cast<double>(n));
    for (std::size_t j = 0; j < n; ++j) {
      dev[j] = f32(static_cast<double>(r[j]) - mean);
      sq[j] = f32(static_cast<double>(dev[j]) * dev[j]);
    }
    // The variance divides by n, not n - 1. The small constant keeps the divisor above zero: a row
    // of four 2s has no deviation and comes out as the bias.
    const float var = f32(static_cast<double>(pairwiseSum(sq)) / static_cast<double>(n));
    const float sd = f32(std::sqrt(static_cast<double>(f32(static_cast<double>(var) + 0.00001))));
    for (std::size_t j = 0; j < n; ++j) {
      const float scaled = f32(static_cast<double>(f32(static_cast<double>(dev[j]) / sd)) * weight.values[j]);
      r[j] = f32(static_cast<double>(scaled) + bias.values[j]);
    }
  }
}

// Convolves along the frames and keeps their number; positions outside the text count as zero. The
// weight is laid out as output, input, kernel position.
Matrix convolve(const Matrix& y, const NpArray& weight, const NpArray& bias) {
  const std::size_t T = y.rows, D = y.width, K = static_cast<std::size_t>(weight.shape[2]);
  Matrix out(T, D);
  for (std::size_t t = 0; t < T; ++t) std::copy(bias.values.begin(), bias.values.end(), out.row(t).begin());
  // The kernel position is the outer loop because each position's sum is rounded before it is
  // added to the output, which starts from the bias. Another nesting would round in another order.
  for (std::size_t k = 0; k < K; ++k) {
    for (std::size_t t = 0; t < T; ++t) {
      // Signed, since the source can lie before the first frame. With K = 3, k runs over frames t
      // - 1, t and t + 1.
      const std::int64_t src = static_cast<std::int64_t>(t + k) - static_cast<std::int64_t>(K / 2);
      for (std::size_t o = 0; o < D; ++o) {
        double s = 0;
        if (src >= 0 && src < static_cast<std::int64_t>(T)) {
          const std::span<const float> in = y.row(static_cast<std::size_t>(src));
          for (std::size_t c = 0; c < D; ++c) s += static_cast<double>(in[c]) * weight.values[(o * D + c) * K + k];
        }
        out.row(t)[o] = f32(static_cast<double>(out.row(t)[o]) + f32(s));
      }
    }
  }
  return out;
}

// One direction of a GRU layer; writes its states into columns
// [column, column + H) of out.
void runGru(const Matrix& x, const NpArray& wIh, const NpArray& wHh, const NpArray& bIh, const NpArray& bHh,
            bool backward, Matrix& out, std::size_t column) {
  const std::size_t T = x.rows, H = static_cast<std::size_t>(wHh.shape[1]);
  std::vector<std::vector<float>> gi(T);
  // The input half of the gates does not depend on the state, so it is computed for all frames up
  // front.
  for (std::size_t t = 0; t < T; ++t) gi[t] = affine(x.row(t), wIh, bIh);
  std::vector<float> h(H, 0.0F), next(H), gh(3 * H);
  for (std::size_t step = 0; step < T; ++step) {
    // The backward pass starts at the last frame but still writes to row t, so both directions
    // line up frame by frame.
    const std::size_t t = backward ? T - 1 - step : step;
    for (std::size_t j = 0; j < 3 * H; ++j) {
      const std::span<const float> row(wHh.values.data() + j * H, H);
      gh[j] = f32(static_cast<double>(f32(dot(row, h))) + bHh.values[j]);
    }
    const std::vector<float>& g = gi[t];
    // The 3 * H values are three blocks of H: reset gate, update gate and candidate. The reset
    // gate scales the state's contribution after the matrix product, not the state before it. The
    // update gate weighs the old state, so z = 1 keeps h as it was and z = 0 replaces it with the
    // candidate.
    for (std::size_t j = 0; j < H; ++j) {
      const float r = sigmoid(f32(static_cast<double>(g[j]) + gh[j]));
      const float z = sigmoid(f32(static_cast<double>(g[H + j]) + gh[H + j]));
      const float reset = f32(static_cast<double>(r) * gh[2 * H + j]);
      const double c = gruTanh(f32(static_cast<double>(g[2 * H + j]) + reset));
      const float kept = f32(static_cast<double>(f32(1.0 - z)) * f32(c));
      next[j] = f32(static_cast<double>(kept) + f32(static_cast<double>(z) * h[j]));
    }
    h.swap(next);
    std::copy(h.begin(), h.end(), out.row(t).begin() + static_cast<std::ptrdiff_t>(column));
  }
}

}  // namespace

// Reduces a word to units that have a letter id. NFKD splits "é" into "e" and an accent, and the
// accent is dropped unless the table lists it. Apostrophes are trimmed at both ends but kept
// inside; a word of nothing else comes back empty.
std::u16string G2pModel::spellable(std::u16string_view word) const {
  std::u16string kept;
  for (char16_t unit : nfkd(pyLower(word))) {
    if (letterIds_.contains(unit)) kept.push_back(unit);
  }
  const std::size_t first = kept.find_first_not_of(u'\'');
  if (first == std::u16string::npos) return {};
  return kept.substr(first, kept.find_last_not_of(u'\'') - first + 1);
}

// Gives slots_ frames for each letter, each a row of log probabilities over the blank and the
// output symbols. The text must come from spellable(), because at() throws for a unit without an
// id.
std::vector<std::vector<float>> G2pModel::logProbabilities(std::u16string_view text) const {
  if (slots_ <= 0) Weights::fail("g2p.json gives the network no frames per letter");
  const Weights w(arrays_);
  const NpArray& embed = w.any("embed__weight");
  if (embed.shape.size() != 2) Weights::misshapen("embed__weight");
  const std::int64_t D = embed.shape[1];
  const NpArray& slot = w.shaped("slot", {slots_, D});
  const std::size_t S = static_cast<std::size_t>(slots_);
  Matrix frames(text.size() * S, static_cast<std::size_t>(D));
  // A frame is its letter's vector plus the vector of its slot. With 3 slots, frame 7 belongs to
  // letter 2, slot 1, counting from 0.
  for (std::size_t t = 0; t < frames.rows; ++t) {
    const int id = letterIds_.at(text[t / S]);
    // Letter ids start at 1, so the embedding needs one row more than the highest position in the
    // letter list.
    if (id >= embed.shape[0]) Weights::misshapen("embed__weight");
    const float* e = embed.values.data() + static_cast<std::size_t>(id) * frames.width;
    const float* s = slot.values.data() + (t % S) * frames.width;
    for (std::size_t d = 0; d < frames.width; ++d) frames.row(t)[d] = f32(static_cast<double>(e[d]) + s[d]);
  }
  for (std::int64_t i = 0; i < convs_; ++i) {
    const std::string n = std::to_string(i);
    // The normalised copy feeds the convolution, and its result is added to the frames as they
    // were, so the width D has to stay the same through all these layers.
    Matrix y = frames;
    normRows(y, w.shaped("norms__" + n + "__weight", {D}), w.shaped("norms__" + n + "__bias", {D}));
    const NpArray& kernel = w.any("convs__" + n + "__weight");
    // An even kernel would have no middle position for convolve() to centre on a frame.
    if (kernel.shape.size() != 3 || kernel.shape[0] != D || kernel.shape[1] != D || kernel.shape[2] % 2 == 0) {
      Weights::misshapen("convs__" + n + "__weight");
    }
    const Matrix z = convolve(y, kernel, w.shaped("convs__" + n + "__bias", {D}));
    for (std::size_t k = 0; k < frames.values.size(); ++k) {
      // Negative values become 0. NaN is caught separately, because std::max would return it when
      // it is the first argument.
      const float lifted = std::isnan(z.values[k]) ? 0.0F : std::max(z.values[k], 0.0F);
      frames.values[k] = f32(static_cast<double>(frames.values[k]) + lifted);
    }
  }
  for (std::int64_t k = 0; k < layers_; ++k) {
    const std::int64_t input = static_cast<std::int64_t>(frames.width);
    const std::string n = std::to_string(k);
    // This array is read first because its second dimension gives H, which the shapes of all the
    // others in the layer are checked against, the reverse direction included.
    const NpArray& hh = w.any("gru__weight_hh_l" + n);
    if (hh.shape.size() != 2 || hh.shape[1] <= 0 || hh.shape[0] != 3 * hh.shape[1])
      Weights::misshapen("gru__weight_hh_l" + n);
    const std::int64_t H = hh.shape[1];
    Matrix out(frames.rows, static_cast<std::size_t>(2 * H));
    for (const bool backward : {false, true}) {
      const std::string suffix = n + (backward ? "_reverse" : "");
      // The forward states fill columns 0 to H - 1 and the backward ones H to 2 * H - 1. The next
      // layer therefore takes 2 * H inputs.
      runGru(frames, w.shaped("gru__weight_ih_l" + suffix, {3 * H, input}),
             w.shaped("gru__weight_hh_l" + suffix, {3 * H, H}), w.shaped("gru__bias_ih_l" + suffix, {3 * H}),
             w.shaped("gru__bias_hh_l" + suffix, {3 * H}), backward, out, backward ? static_cast<std::size_t>(H) : 0);
    }
    frames = std::move(out);
  }
  // One output more than there are symbols: index 0 is the blank.
  const std::int64_t V = static_cast<std::int64_t>(outputSymbols_.size()) + 1;
  const NpArray& outWeight = w.shaped("out__weight", {V, static_cast<std::int64_t>(frames.width)});
  const NpArray& outBias = w.shaped("out__bias", {V});
  std::vector<std::vector<float>> result;
  result.reserve(frames.rows);
  for (std::size_t t = 0; t < frames.rows; ++t) {
    std::vector<float> v = affine(frames.row(t), outWeight, outBias);
    const float top = *std::max_element(v.begin(), v.end());
    std::vector<float> e(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Taking off the largest value first keeps every exponential at 1 or below, so none
      // overflows. For two equal scores both become 0, the sum is 2, and each ends at -log 2,
      // about -0.693.
      v[i] = f32(static_cast<double>(v[i]) - top);
      e[i] = f32(std::exp(static_cast<double>(v[i])));
    }
    const float total = f32(std::log(static_cast<double>(pairwiseSum(e))));
    for (float& x : v) x = f32(static_cast<double>(x) - total);
    result.push_back(std::move(v));
  }
  return result;
}

// Takes the likeliest index of each frame, merges repeats and drops blanks. The frames 0 3 3 0 3 5
// give symbols 3, 3 and 5.
std::vector<std::u16string> G2pModel::predict(std::u16string_view word) const {
  const std::u16string text = spellable(word);
  std::vector<std::u16string> symbols;
  // A word with no usable letter ends here, before any array is read or checked.
  if (text.empty()) return symbols;
  std::size_t previous = 0;
  for (const std::vector<float>& frame : logProbabilities(text)) {
    const auto best = static_cast<std::size_t>(std::max_element(frame.begin(), frame.end()) - frame.begin());
    if (best != 0 && best != previous) symbols.push_back(outputSymbols_[best - 1]);
    // Updated on blanks too, which is what lets the same symbol be said twice when a blank stands
    // between.
    previous = best;
  }
  return symbols;
}

}  // namespace tavro::tinyvoca
