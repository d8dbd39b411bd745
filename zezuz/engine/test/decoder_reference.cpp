/*
 * Turns code rows into audio with plain double-precision loops, looking up weights by name in a
 * generated file held in memory. reference_decode runs the whole path: table rows add up to latent
 * frames, five transformer stages stretch time by their patches, and a head predicts log-magnitude
 * and phase for two transform sizes. Overlap-add, a two-branch mixer and a resampler then make the
 * samples. Activations pass between the layers as a Matrix, and the layers look only at the
 * current and earlier steps. The two block functions at the end run the same layer code on its
 * own, so a block and a full decode share one arithmetic.
 */
#include "decoder_reference.h"

#include "fft/real_fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace tavro::zezuz::testing {
namespace {

// An activation: channels values for each of steps time steps, channel fastest.
struct Matrix {
  // at() checks no bounds, so v must keep channels * steps values even when it is replaced whole.
  // With 3 channels, at(1, 2) is v[7].
  int64_t channels = 0, steps = 0;
  std::vector<double> v;
  Matrix(int64_t c, int64_t t) : channels(c), steps(t), v(static_cast<size_t>(c * t), 0.0) {}
  double& at(int64_t c, int64_t t) { return v[static_cast<size_t>(t * channels + c)]; }
  double at(int64_t c, int64_t t) const { return v[static_cast<size_t>(t * channels + c)]; }
};

// Keeps a reference to the file and hands out references into its tensors, so the file must
// outlive it and stay unchanged meanwhile. A missing name or key throws instead of reading as
// zero.
class Reference {
 public:
  explicit Reference(const BackboneFile& file) : file_(file) {}

  const std::vector<float>& w(const std::string& name) const {
    for (const GeneratedTensor& t : file_.tensors) {
      if (t.name == name) return t.values;
    }
    throw std::runtime_error("reference: no tensor " + name);
  }
  bool has(const std::string& name) const {
    for (const GeneratedTensor& t : file_.tensors) {
      if (t.name == name) return true;
    }
    return false;
  }
  const GeneratedTensor& tensor(const std::string& name) const {
    for (const GeneratedTensor& t : file_.tensors) {
      if (t.name == name) return t;
    }
    throw std::runtime_error("reference: no tensor " + name);
  }
  // The key must hold a value of the type asked for, since the result is dereferenced at once.
  int32_t u32(const std::string& k) const { return static_cast<int32_t>(*find(k).as_uint32()); }
  float f32(const std::string& k) const { return *find(k).as_float32(); }
  std::vector<int32_t> ints(const std::string& k) const { return *find(k).as_int32_array(); }

 private:
  // Adds the common key prefix, so callers pass the short form such as head.hop.
  const GgufKeyValue& find(const std::string& k) const {
    for (const GgufKeyValue& kv : file_.values) {
      if (kv.key == "mossdual_istft." + k) return kv;
    }
    throw std::runtime_error("reference: no key " + k);
  }
  const BackboneFile& file_;
};

// out[o] = sum_i weight[o * in + i] x[i] (+ bias[o]) for a [in, out] matrix.
Matrix product(const std::vector<float>& weight, int64_t out, const Matrix& x, const std::vector<float>* bias) {
  // The weights come as a flat list without a shape, so the caller gives the output width and x
  // gives the input width. With 2 inputs, weight[5] joins input 1 to output 2.
  Matrix y(out, x.steps);
  for (int64_t t = 0; t < x.steps; ++t) {
    for (int64_t o = 0; o < out; ++o) {
      double sum = bias ? (*bias)[static_cast<size_t>(o)] : 0.0;
      for (int64_t i = 0; i < x.channels; ++i)
        sum += double{weight[static_cast<size_t>(o * x.channels + i)]} * x.at(i, t);
      y.at(o, t) = sum;
    }
  }
  return y;
}

// Normalises each step over its own channels, so no step influences another. The variance divides
// by the channel count, not by one less: channels 1 and 3 have mean 2 and variance 1 and become
// about -1 and 1 before weight and bias. For equal channels eps keeps the division finite, and the
// result is the bias.
Matrix layer_norm(const Matrix& x, double eps, const std::vector<float>& weight, const std::vector<float>& bias) {
  Matrix y(x.channels, x.steps);
  for (int64_t t = 0; t < x.steps; ++t) {
    double mean = 0, var = 0;
    for (int64_t c = 0; c < x.channels; ++c) mean += x.at(c, t);
    mean /= x.channels;
    for (int64_t c = 0; c < x.channels; ++c) var += (x.at(c, t) - mean) * (x.at(c, t) - mean);
    var /= x.channels;
    for (int64_t c = 0; c < x.channels; ++c) {
      y.at(c, t) = (x.at(c, t) - mean) / std::sqrt(var + eps) * weight[c] + bias[c];
    }
  }
  return y;
}

// The exact form with erf; the tanh approximation would give slightly different values.
double gelu(double x) { return 0.5 * x * (1 + std::erf(x / std::numbers::sqrt2)); }

// A causal filter per channel, then norm, widening, gelu and narrowing, with the untouched input
// added at the end. x is never written, so that last sum sees the original values.
Matrix convnext(const Reference& r, const Matrix& x, const std::string& p, double eps) {
  const GeneratedTensor& dw = r.tensor(p + ".dw.weight");  // [K, C]: tap fastest
  const int64_t taps = dw.ne[0];
  const std::vector<float>& bias = r.w(p + ".dw.bias");
  Matrix y(x.channels, x.steps);
  for (int64_t t = 0; t < x.steps; ++t) {
    for (int64_t c = 0; c < x.channels; ++c) {
      double sum = bias[c];
      for (int64_t i = 0; i < taps; ++i) {
        // The last tap falls on the current step and the earlier ones on the past. With 5 taps at
        // step 2, from runs from -2 to 2, and the first two taps are skipped as zero history.
        const int64_t from = t + i - (taps - 1);
        if (from >= 0) sum += double{dw.values[static_cast<size_t>(c * taps + i)]} * x.at(c, from);
      }
      y.at(c, t) = sum;
    }
  }
  Matrix z = layer_norm(y, eps, r.w(p + ".norm.weight"), r.w(p + ".norm.bias"));
  const int64_t hidden = r.tensor(p + ".pw1.weight").ne[1];
  z = product(r.w(p + ".pw1.weight"), hidden, z, &r.w(p + ".pw1.bias"));
  for (double& v : z.v) v = gelu(v);
  z = product(r.w(p + ".pw2.weight"), x.channels, z, &r.w(p + ".pw2.bias"));
  for (size_t i = 0; i < z.v.size(); ++i) z.v[i] += x.v[i];
  return z;
}

// Adjacent pairs rotated by position x 10000^(-2i/h).
void rope(std::vector<double>& head, int64_t position) {
  const int64_t h = static_cast<int64_t>(head.size());
  for (int64_t i = 0; i < h / 2; ++i) {
    // For h = 4 the two pairs turn by position and by position / 100. h should be even, or the
    // last value stays unrotated.
    const double theta = static_cast<double>(position) * std::pow(10000.0, -2.0 * i / h);
    // Both values are read before either is written, as the second result needs the old first one.
    const double a = head[2 * i], b = head[2 * i + 1];
    head[2 * i] = a * std::cos(theta) - b * std::sin(theta);
    head[2 * i + 1] = a * std::sin(theta) + b * std::cos(theta);
  }
}

// x is taken by value and serves as the running sum: attention is added to it, then the
// feed-forward part, which normalises the already updated x. heads must divide the channel count.
Matrix transformer_layer(const Reference& r, Matrix x, const std::string& p, int32_t heads, int32_t context,
                         double eps) {
  const int64_t d = x.channels, h = d / heads, steps = x.steps;
  const Matrix a = layer_norm(x, eps, r.w(p + ".norm1.weight"), r.w(p + ".norm1.bias"));
  // Each column holds d query, d key and d value channels in that order, with each head's share
  // contiguous. With d = 16 and 2 heads, head 1 has its keys in channels 24 to 31.
  const Matrix qkv = product(r.w(p + ".qkv.weight"), 3 * d, a, nullptr);
  Matrix o(d, steps);
  for (int64_t head = 0; head < heads; ++head) {
    std::vector<std::vector<double>> q(steps), k(steps);
    for (int64_t t = 0; t < steps; ++t) {
      q[t].resize(h);
      k[t].resize(h);
      for (int64_t i = 0; i < h; ++i) {
        q[t][i] = qkv.at(head * h + i, t);
        k[t][i] = qkv.at(d + head * h + i, t);
      }
      // Turning queries and keys by their own positions makes a score depend on the distance
      // between two steps, not on where they lie. The values are not turned.
      rope(q[t], t);
      rope(k[t], t);
    }
    for (int64_t t = 0; t < steps; ++t) {
      // The window counts the current step. With context 8, step 10 attends to steps 3 to 10, and
      // step 4 to steps 0 to 4.
      const int64_t first = std::max<int64_t>(0, t - context + 1);
      std::vector<double> scores;
      double top = -1e300;
      for (int64_t s = first; s <= t; ++s) {
        double dot = 0;
        for (int64_t i = 0; i < h; ++i) dot += q[t][i] * k[s][i];
        scores.push_back(dot / std::sqrt(static_cast<double>(h)));
        top = std::max(top, scores.back());
      }
      double total = 0;
      // Subtracting the largest score keeps exp at or below 1, so it can't overflow, and total is
      // at least 1. The common factor cancels in sum / total.
      for (double& s : scores) total += (s = std::exp(s - top));
      for (int64_t i = 0; i < h; ++i) {
        double sum = 0;
        for (int64_t s = first; s <= t; ++s) sum += scores[s - first] * qkv.at(2 * d + head * h + i, s);
        o.at(head * h + i, t) = sum / total;
      }
    }
  }
  const Matrix attended = product(r.w(p + ".wo.weight"), d, o, nullptr);
  const std::vector<float>& attn_scale = r.w(p + ".attn_scale");
  for (int64_t t = 0; t < steps; ++t) {
    for (int64_t c = 0; c < d; ++c) x.at(c, t) += attended.at(c, t) * attn_scale[c];
  }
  Matrix b = layer_norm(x, eps, r.w(p + ".norm2.weight"), r.w(p + ".norm2.bias"));
  const int64_t ff = r.tensor(p + ".ffn1.weight").ne[1];
  b = product(r.w(p + ".ffn1.weight"), ff, b, nullptr);
  for (double& v : b.v) v = gelu(v);
  b = product(r.w(p + ".ffn2.weight"), d, b, nullptr);
  const std::vector<float>& ffn_scale = r.w(p + ".ffn_scale");
  for (int64_t t = 0; t < steps; ++t) {
    for (int64_t c = 0; c < d; ++c) x.at(c, t) += b.at(c, t) * ffn_scale[c];
  }
  return x;
}

// The real signal of a Hermitian spectrum in the half-complex packing, with factor 1/n.
std::vector<double> inverse_dft(const std::vector<double>& packed) {
  // Expects an even n, packed as the real bin 0, then real and imaginary parts in turn, then the
  // real bin n / 2. For n = 4 that is r0, r1, i1, r2.
  const int64_t n = static_cast<int64_t>(packed.size());
  std::vector<double> cosines(n), sines(n), y(n, 0.0);
  for (int64_t i = 0; i < n; ++i) {
    cosines[i] = std::cos(2 * std::numbers::pi * i / n);
    sines[i] = std::sin(2 * std::numbers::pi * i / n);
  }
  for (int64_t m = 0; m < n; ++m) y[m] = packed[0] + (m % 2 == 0 ? 1 : -1) * packed[n - 1];
  for (int64_t b = 1; b < n / 2; ++b) {
    // Bin b and its mirror n - b are conjugates, so their imaginary parts cancel and their real
    // parts double.
    const double re = 2 * packed[2 * b - 1], im = 2 * packed[2 * b];
    int64_t index = 0;
    for (int64_t m = 0; m < n; ++m) {
      y[m] += re * cosines[index] - im * sines[index];
      // Keeps index equal to b * m modulo n. As b is below n / 2, one subtraction is enough: n = 8
      // and b = 3 gives 0, 3, 6, 1, 4.
      index += b;
      if (index >= n) index -= n;
    }
  }
  for (double& v : y) v /= static_cast<double>(n);
  return y;
}

// The transform works in place on floats, so this path has only float precision. branch_signal
// scales neither result, so both inverses must agree on the packing and on the factor 1/n.
std::vector<double> checked_inverse(const std::vector<double>& packed) {
  std::vector<float> values(packed.begin(), packed.end());
  RealFft(static_cast<int32_t>(values.size())).inverse(values.data());
  return std::vector<double>(values.begin(), values.end());
}

// One branch's samples: hop x frames of them, after the first n / 2.
std::vector<double> branch_signal(const Reference& r, const Matrix& columns, int32_t k, int32_t n, int64_t hop,
                                  const ReferenceOptions& options) {
  const double ceiling = r.f32("head.max_log_magnitude");
  const std::vector<float>& window = r.w("head.window." + std::to_string(k));
  const int64_t frames = columns.steps;
  // The last frame starts at hop * (frames - 1) and covers n samples, so this length holds every
  // frame whole.
  std::vector<double> signal(static_cast<size_t>(hop * frames + n), 0.0), envelope(signal.size(), 0.0);
  std::vector<double> packed(static_cast<size_t>(n));
  for (int64_t t = 0; t < frames; ++t) {
    for (int32_t b = 0; b <= n / 2; ++b) {
      // Only large magnitudes are limited: a ceiling of 3 caps a at about 20.1, while very
      // negative values fade towards 0.
      const double a = std::exp(std::min(ceiling, columns.at(b, t)));
      // A column holds n / 2 + 1 log-magnitudes, then as many phases. For n = 8 these are rows 0
      // to 4 and 5 to 9.
      const double phase = columns.at(n / 2 + 1 + b, t);
      if (b == 0) {
        packed[0] = a * std::cos(phase);
      } else if (b == n / 2) {
        packed[n - 1] = a * std::cos(phase);
      } else {
        packed[2 * b - 1] = a * std::cos(phase);
        packed[2 * b] = a * std::sin(phase);
      }
    }
    const std::vector<double> y = options.naive_inverse_dft ? inverse_dft(packed) : checked_inverse(packed);
    for (int32_t m = 0; m < n; ++m) {
      signal[hop * t + m] += y[m] * window[m];
      // Sums the squared window, the weight that overlapping frames give each sample, so that the
      // division below evens it out.
      envelope[hop * t + m] += double{window[m]} * window[m];
    }
  }
  std::vector<double> out(static_cast<size_t>(hop * frames), 0.0);
  for (int64_t i = 0; i < hop * frames; ++i) {
    // Frames are centred, so output sample 0 lies n / 2 into the first frame. Where hardly any
    // window reaches, the sample stays 0 rather than being divided by almost nothing.
    const int64_t at = i + n / 2;
    if (at < std::ssize(signal) && envelope[at] >= 1e-11) out[i] = signal[at] / envelope[at];
  }
  return out;
}

}  // namespace

std::vector<double> reference_decode(const BackboneFile& file, const std::vector<int32_t>& codes, int32_t rows,
                                     int32_t frames, const ReferenceOptions& options) {
  const Reference r(file);
  const int32_t books = r.u32("n_codebooks"), latent = r.u32("latent_dim"), semantic = r.u32("semantic_dim");
  const double ln_eps = r.f32("ln_eps"), cn_eps = r.f32("convnext_eps");
  auto code = [&](int32_t f, int32_t j) -> std::optional<int32_t> {
    // Codebook j lags by j rows, so codebook 2 of frame 3 is read from row 5. The last frames may
    // therefore lack their higher codebooks.
    const int32_t row = f + j;
    if (row >= rows || codes[static_cast<size_t>(row * books + j)] < 0) return std::nullopt;
    return codes[static_cast<size_t>(row * books + j)];
  };
  Matrix x(semantic, frames);
  const std::vector<float>& sem_table = r.w("sem.table");
  const std::vector<float>& sem_bias = r.w("sem.bias");
  // Codebook 0 must be present for every frame, because its code is dereferenced without a
  // fallback.
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t c = 0; c < semantic; ++c)
      x.at(c, f) = sem_table[static_cast<size_t>(*code(f, 0) * semantic + c)] + sem_bias[c];
  }
  for (int32_t i = 0; i < r.u32("sem_head.depth"); ++i) x = convnext(r, x, "sem_head." + std::to_string(i), cn_eps);
  x = product(r.w("sem_head.out.weight"), latent, x, &r.w("sem_head.out.bias"));
  const std::vector<float>& res_bias = r.w("res.bias");
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t j = 1; j < books; ++j) {
      const std::optional<int32_t> c = code(f, j);
      const std::vector<float>& table = r.w("res." + std::to_string(j - 1) + ".table");
      for (int32_t ch = 0; ch < latent; ++ch) {
        if (c) {
          x.at(ch, f) += table[static_cast<size_t>(*c * latent + ch)];
        } else {
          // A missing code has no table row to add and takes off its codebook's own bias instead,
          // while res.bias is added once per frame regardless. A file without these biases thus
          // decodes while no residual code is missing, and throws otherwise.
          x.at(ch, f) -= r.w("res." + std::to_string(j - 1) + ".bias")[ch];
        }
      }
    }
    for (int32_t ch = 0; ch < latent; ++ch) x.at(ch, f) += res_bias[ch];
  }
  const std::vector<int32_t> d_model = r.ints("stage.d_model"), heads = r.ints("stage.n_head"),
                             layers = r.ints("stage.n_layer"), context = r.ints("stage.context"),
                             patch = r.ints("stage.patch"), out_dim = r.ints("stage.out_dim");
  for (int32_t s = 0; s < 5; ++s) {
    const std::string stage = "stage." + std::to_string(s);
    x = product(r.w(stage + ".in.weight"), d_model[s], x, nullptr);
    for (int32_t l = 0; l < layers[s]; ++l) {
      x = transformer_layer(r, x, stage + ".l" + std::to_string(l), heads[s], context[s], ln_eps);
    }
    // An out_dim of 0 means that the stage has no output projection and passes its width on.
    if (out_dim[s] > 0) x = product(r.w(stage + ".out.weight"), out_dim[s], x, nullptr);
    if (patch[s] > 1) {
      const int64_t width = x.channels / patch[s];
      Matrix unfolded(width, x.steps * patch[s]);
      for (int64_t t = 0; t < x.steps; ++t) {
        for (int64_t p = 0; p < patch[s]; ++p) {
          // Each step becomes patch steps, with the patch index fastest among the channels. With
          // patch 2 and 6 channels, channel 5 of step t goes to channel 2 of step 2t + 1.
          for (int64_t c = 0; c < width; ++c) unfolded.at(c, t * patch[s] + p) = x.at(patch[s] * c + p, t);
        }
      }
      x = unfolded;
    }
  }
  for (int32_t i = 0; i < r.u32("head.depth"); ++i) x = convnext(r, x, "head." + std::to_string(i), cn_eps);
  x = layer_norm(x, cn_eps, r.w("head.norm.weight"), r.w("head.norm.bias"));
  const std::vector<int32_t> n_fft = r.ints("head.n_fft");
  const int64_t hop = r.u32("head.hop");
  std::vector<std::vector<double>> branches;
  for (int32_t k = 0; k < 2; ++k) {
    const std::string out = "head.out." + std::to_string(k);
    const Matrix columns = product(r.w(out + ".weight"), n_fft[k] + 2, x, &r.w(out + ".bias"));
    // Both branches return hop samples per step whatever their transform size, so the mixer can
    // add them index by index.
    branches.push_back(branch_signal(r, columns, k, n_fft[k], hop, options));
  }
  const int64_t taps = r.u32("head.fir_kernel"), lead = (taps - 1) / 2;
  const std::vector<float>& mixer = r.w("head.mixer.weight");
  const int64_t length = std::ssize(branches[0]);
  std::vector<double> mixed(static_cast<size_t>(length), 0.0);
  for (int64_t m = 0; m < length; ++m) {
    for (int32_t k = 0; k < 2; ++k) {
      for (int64_t t = 0; t < taps; ++t) {
        // The filter is centred and so also reads ahead: 5 taps cover m - 2 to m + 2. Samples
        // beyond either end count as zero.
        const int64_t at = m + t - lead;
        if (at >= 0 && at < length) mixed[m] += mixer[static_cast<size_t>(k * taps + t)] * branches[k][at];
      }
    }
  }
  const int64_t orig = r.u32("resample.orig"), outputs = r.u32("resample.new"), width = r.u32("resample.width");
  const int64_t kernel_taps = orig + 2 * width;
  const std::vector<float>& kernel = r.w("resample.kernel");
  // Rounds up, so a partial last block still gives samples. With orig 4, new 3 and length 10,
  // total is 33 / 4 = 8.
  const int64_t total = (outputs * length + orig - 1) / orig;
  std::vector<double> out(static_cast<size_t>(total), 0.0);
  for (int64_t o = 0; o < total; ++o) {
    const int64_t block = o / outputs, j = o % outputs;
    for (int64_t i = 0; i < kernel_taps; ++i) {
      // All outputs of a block read the same input span and differ only in their kernel row j.
      // With orig 4, new 3 and width 2, output 7 is row 1 of block 2 and reads inputs 6 to 13.
      const int64_t at = orig * block - width + i;
      if (at >= 0 && at < length) out[o] += kernel[static_cast<size_t>(j * kernel_taps + i)] * mixed[at];
    }
  }
  return out;
}

// x must hold whole steps, as its size divided by channels gives the step count.
std::vector<double> reference_convnext_block(const BackboneFile& file, const std::string& prefix,
                                             const std::vector<double>& x, int64_t channels) {
  Matrix in(channels, static_cast<int64_t>(x.size()) / channels);
  in.v = x;
  const Reference r(file);
  return convnext(r, in, prefix, r.f32("convnext_eps")).v;
}

// heads and context come from the caller, not from the file's stage lists, so they must suit the
// layer that prefix names.
std::vector<double> reference_stage_layer(const BackboneFile& file, const std::string& prefix,
                                          const std::vector<double>& x, int64_t width, int32_t heads, int32_t context) {
  Matrix in(width, static_cast<int64_t>(x.size()) / width);
  in.v = x;
  const Reference r(file);
  return transformer_layer(r, in, prefix, heads, context, r.f32("ln_eps")).v;
}

}  // namespace tavro::zezuz::testing
