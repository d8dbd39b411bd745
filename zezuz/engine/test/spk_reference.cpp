/*
 * Computes the speaker embedding with plain loops in double precision, straight from the weights
 * of a generated encoder file. embed() turns the features into a map of time, frequency and
 * channel, and flattens it into a stream of 2560 values per frame. Each block takes the map and
 * the stream and returns both for the next one. The stream after each stage is kept; the four are
 * blended, pooled over time into weighted means and deviations, and projected to 192 values.
 */
#include "spk_reference.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavro::zezuz::testing {
namespace {

// Width of the stream: channels times frequency rows, 32 * 80 at the head. The blocks add
// flattened maps to the stream over this whole width, so every block's map must keep the same
// product.
constexpr int64_t kStream = 2560;

// The tanh approximation of GELU, used in the mixture, while positional() uses the exact form
// below. They differ slightly: at x = 1 about 0.8412 against 0.8413, so swapping them would shift
// the results.
double gelu_tanh(double x) { return 0.5 * x * (1.0 + std::tanh(0.7978846 * (x + 0.044715 * x * x * x))); }
double gelu_erf(double x) { return 0.5 * x * (1.0 + std::erf(x / std::sqrt(2.0))); }

void softmax(double* v, int64_t n) {
  // With the maximum subtracted the largest exponent is 0, so exp can't overflow and the total is
  // at least 1. n must be at least 1, since the maximum of an empty range is dereferenced.
  const double top = *std::max_element(v, v + n);
  double total = 0.0;
  for (int64_t i = 0; i < n; ++i) total += v[i] = std::exp(v[i] - top);
  for (int64_t i = 0; i < n; ++i) v[i] /= total;
}

RefMap subsample(const RefMap& x, int ts, int fs) {
  if (ts == 1 && fs == 1) return x;
  // Rounds up, so the first row and column always stay: 5 frames at stride 2 give 3, taken from
  // frames 0, 2 and 4.
  RefMap out((x.T - 1) / ts + 1, (x.F - 1) / fs + 1, x.C);
  for (int64_t c = 0; c < x.C; ++c) {
    for (int64_t f = 0; f < out.F; ++f) {
      for (int64_t t = 0; t < out.T; ++t) out.at(t, f, c) = x.at(t * ts, f * fs, c);
    }
  }
  return out;
}

}  // namespace

SpeakerReference::SpeakerReference(const SpeakerEncoderFile& file) {
  // Only pointers are kept, so the file must outlive this object and its tensor list must not be
  // reallocated.
  for (const GeneratedTensor& t : file.tensors) tensors_[t.name] = &t;
}

const GeneratedTensor& SpeakerReference::tensor(const std::string& name) const {
  const auto found = tensors_.find(name);
  if (found == tensors_.end()) throw std::out_of_range("no reference weight " + name);
  return *found->second;
}

const std::vector<float>& SpeakerReference::w(const std::string& name) const { return tensor(name).values; }

// A 3x3 convolution in which each output channel reads one input channel per kernel. The output
// size follows the same formula as subsample(), so a strided shortcut lines up with it.
RefMap SpeakerReference::grouped_conv(const RefMap& x, const std::string& prefix, int ts, int fs) const {
  const int32_t kernels = spk_count_kernels(tensors_, prefix);
  const int64_t c_out = tensor(prefix + ".w0").ne[3];
  const int64_t groups = x.C / kernels;
  const int64_t outputs = c_out / groups;
  RefMap out((x.T - 1) / ts + 1, (x.F - 1) / fs + 1, c_out);
  for (int32_t i = 0; i < kernels; ++i) {
    const std::vector<float>& k = w(prefix + ".w" + std::to_string(i));
    for (int64_t o = 0; o < c_out; ++o) {
      // Neighbouring input channels form a group, one for each kernel. With 64 channels in and out
      // and 2 kernels there are 32 groups of 2 outputs; output 5 is in group 2 and reads channels
      // 4 and 5. The kernel count must divide x.C, and the group count must divide c_out.
      const int64_t c = i + kernels * (o / outputs);
      for (int64_t f = 0; f < out.F; ++f) {
        for (int64_t t = 0; t < out.T; ++t) {
          double sum = 0.0;
          for (int64_t y = 0; y < 3; ++y) {
            const int64_t fi = f * fs + y - 1;
            // Positions outside the map count as zeros, which amounts to a padding of one on every
            // side.
            if (fi < 0 || fi >= x.F) continue;
            for (int64_t xx = 0; xx < 3; ++xx) {
              const int64_t ti = t * ts + xx - 1;
              if (ti < 0 || ti >= x.T) continue;
              sum += k[static_cast<size_t>(xx + 3 * y + 9 * o)] * x.at(ti, fi, c);
            }
          }
          // Adds up over the kernels, so out has to start at zero.
          out.at(t, f, o) += sum;
        }
      }
    }
  }
  return out;
}

RefMap SpeakerReference::pointwise(const RefMap& input, const std::string& prefix, int ts, int fs, bool bias) const {
  // A 1x1 kernel sees a single position, so striding it is the same as dropping the skipped
  // positions first.
  const RefMap x = subsample(input, ts, fs);
  const GeneratedTensor& weight = tensor(prefix + ".weight");
  const int64_t c_in = weight.ne[2];
  const int64_t c_out = weight.ne[3];
  const int64_t plane = x.T * x.F;
  RefMap out(x.T, x.F, c_out);
  for (int64_t o = 0; o < c_out; ++o) {
    // Relies on each channel being stored as one contiguous plane of T * F values, in the same
    // order for input and output.
    double* dst = out.v.data() + o * plane;
    for (int64_t c = 0; c < c_in; ++c) {
      const double k = weight.values[static_cast<size_t>(c + c_in * o)];
      const double* src = x.v.data() + c * plane;
      for (int64_t p = 0; p < plane; ++p) dst[p] += k * src[p];
    }
    // Without the flag the bias isn't looked up, so a file that lacks one doesn't make w() throw.
    if (bias) {
      const double b = w(prefix + ".bias")[static_cast<size_t>(o)];
      for (int64_t p = 0; p < plane; ++p) dst[p] += b;
    }
  }
  return out;
}

// Uses a stored scale and shift per channel and takes no statistics from the input, so the result
// for one position doesn't depend on the others.
RefMap SpeakerReference::batch_norm(RefMap x, const std::string& prefix) const {
  const std::vector<float>& scale = w(prefix + ".scale");
  const std::vector<float>& shift = w(prefix + ".shift");
  const int64_t plane = x.T * x.F;
  for (int64_t c = 0; c < x.C; ++c) {
    for (int64_t p = 0; p < plane; ++p) {
      double& v = x.v[static_cast<size_t>(c * plane + p)];
      v = v * scale[static_cast<size_t>(c)] + shift[static_cast<size_t>(c)];
    }
  }
  return x;
}

RefSeq SpeakerReference::linear(const RefSeq& x, const std::string& prefix) const {
  const GeneratedTensor& weight = tensor(prefix + ".weight");
  const std::vector<float>& bias = w(prefix + ".bias");
  const int64_t in = weight.ne[0];
  const int64_t n_out = weight.ne[1];
  RefSeq out(n_out, x.T);
  for (int64_t t = 0; t < x.T; ++t) {
    for (int64_t o = 0; o < n_out; ++o) {
      double sum = bias[static_cast<size_t>(o)];
      // The input dimension varies fastest in the weight, so the row for output o starts at o *
      // in.
      const float* row = weight.values.data() + o * in;
      for (int64_t i = 0; i < in; ++i) sum += row[i] * x.at(i, t);
      out.at(o, t) = sum;
    }
  }
  return out;
}

RefSeq SpeakerReference::layer_norm(RefSeq x, const std::string& prefix) const {
  const std::vector<float>& weight = w(prefix + ".weight");
  const std::vector<float>& bias = w(prefix + ".bias");
  for (int64_t t = 0; t < x.T; ++t) {
    double mean = 0.0;
    for (int64_t d = 0; d < x.D; ++d) mean += x.at(d, t);
    mean /= static_cast<double>(x.D);
    double variance = 0.0;
    for (int64_t d = 0; d < x.D; ++d) variance += (x.at(d, t) - mean) * (x.at(d, t) - mean);
    // Divides by D, not D - 1. The 1e-6 added below, inside the square root, keeps a frame of
    // equal values from dividing by zero.
    variance /= static_cast<double>(x.D);
    const double inverse = 1.0 / std::sqrt(variance + 1e-6);
    for (int64_t d = 0; d < x.D; ++d) {
      x.at(d, t) = (x.at(d, t) - mean) * inverse * weight[static_cast<size_t>(d)] + bias[static_cast<size_t>(d)];
    }
  }
  return x;
}

RefSeq SpeakerReference::positional(const RefSeq& h, const std::string& p) const {
  const std::vector<float>& taps = w(p + "pos.dw.weight");  // [113, 64]
  const std::vector<float>& bias = w(p + "pos.dw.bias");
  const std::vector<float>& scale = w(p + "pos.bn.scale");
  const std::vector<float>& shift = w(p + "pos.bn.shift");
  const int64_t K = 113;
  RefSeq q(h.D, h.T);
  for (int64_t t = 0; t < h.T; ++t) {
    for (int64_t c = 0; c < h.D; ++c) {
      double sum = 0.0;
      for (int64_t i = 0; i < K; ++i) {
        // The 113 taps are centred, reaching 56 frames either way. At t = 0 the first 56 taps fall
        // before the start and are skipped, and tap 56 meets frame 0.
        const int64_t at = t + i - K / 2;
        if (at >= 0 && at < h.T) sum += taps[static_cast<size_t>(i + K * c)] * h.at(c, at);
      }
      const auto cc = static_cast<size_t>(c);
      q.at(c, t) = gelu_erf((sum + bias[cc]) * scale[cc] + shift[cc]);
    }
  }
  return linear(q, p + "pos.pw");
}

RefSeq SpeakerReference::attention(const RefSeq& h, const std::string& p) const {
  const RefSeq q = linear(h, p + "attn.q");
  const RefSeq k = linear(h, p + "attn.k");
  const RefSeq v = linear(h, p + "attn.v");
  const int64_t heads = 4;
  const int64_t d = h.D / heads;
  // With 64 features each head has 16, so the scale is 1/4.
  const double scale = 1.0 / std::sqrt(static_cast<double>(d));
  RefSeq o(h.D, h.T);
  std::vector<double> scores(static_cast<size_t>(h.T));
  for (int64_t head = 0; head < heads; ++head) {
    for (int64_t t = 0; t < h.T; ++t) {
      for (int64_t s = 0; s < h.T; ++s) {
        double dot = 0.0;
        for (int64_t e = 0; e < d; ++e) dot += q.at(head * d + e, t) * k.at(head * d + e, s);
        scores[static_cast<size_t>(s)] = dot * scale;
      }
      // Normalises over the source frames s for one target frame t. There is no mask: every frame
      // can draw on all the others, earlier or later.
      softmax(scores.data(), h.T);
      for (int64_t e = 0; e < d; ++e) {
        double sum = 0.0;
        for (int64_t s = 0; s < h.T; ++s) sum += scores[static_cast<size_t>(s)] * v.at(head * d + e, s);
        o.at(head * d + e, t) = sum;
      }
    }
  }
  RefSeq sum = linear(o, p + "attn.o");
  // The input is added before the normalisation, not after it; mixture() keeps the same order.
  for (size_t i = 0; i < sum.v.size(); ++i) sum.v[i] += h.v[i];
  return layer_norm(sum, p + "ln1");
}

// All four experts run on every frame, and the gate's softmax weighs their outputs; none is picked
// or skipped.
RefSeq SpeakerReference::mixture(const RefSeq& h1, const std::string& p) const {
  const std::vector<float>& gate = w(p + "moe.gate.weight");        // [64, 4]
  const std::vector<float>& experts = w(p + "moe.experts.weight");  // [64, 256]
  const int64_t width = h1.D;
  RefSeq mix(width, h1.T);
  for (int64_t t = 0; t < h1.T; ++t) {
    double g[4];
    for (int64_t e = 0; e < 4; ++e) {
      g[e] = 0.0;
      for (int64_t i = 0; i < width; ++i) g[e] += gate[static_cast<size_t>(i + width * e)] * h1.at(i, t);
    }
    softmax(g, 4);
    for (int64_t e = 0; e < 4; ++e) {
      for (int64_t r = 0; r < width; ++r) {
        double u = 0.0;
        // The experts' matrices are stacked in one tensor of 4 * 64 = 256 rows: row 5 of expert 2
        // is row 2 * 64 + 5 = 133.
        for (int64_t i = 0; i < width; ++i)
          u += experts[static_cast<size_t>(i + width * (e * width + r))] * h1.at(i, t);
        mix.at(r, t) += gelu_tanh(u) * g[e];
      }
    }
  }
  // A second activation, on the blended result; each expert's output already went through one
  // above.
  for (double& v : mix.v) v = gelu_tanh(v);
  RefSeq sum = linear(mix, p + "ffn_out");
  for (size_t i = 0; i < sum.v.size(); ++i) sum.v[i] += h1.v[i];
  return layer_norm(sum, p + "ln2");
}

RefSeq SpeakerReference::flatten(const RefMap& x) {
  RefSeq s(x.C * x.F, x.T);
  for (int64_t t = 0; t < x.T; ++t) {
    for (int64_t f = 0; f < x.F; ++f) {
      // Channels vary fastest: with 32 channels, channel 3 of row 2 lands at 3 + 32 * 2 = 67.
      // unflatten() must use the same order, and so must the weights that read the stream.
      for (int64_t c = 0; c < x.C; ++c) s.at(c + x.C * f, t) = x.at(t, f, c);
    }
  }
  return s;
}

RefMap SpeakerReference::unflatten(const RefSeq& s, int64_t channels, int64_t rows) {
  RefMap x(s.T, rows, channels);
  for (int64_t t = 0; t < s.T; ++t) {
    for (int64_t f = 0; f < rows; ++f) {
      for (int64_t c = 0; c < channels; ++c) x.at(t, f, c) = s.at(c + channels * f, t);
    }
  }
  return x;
}

// Convolution units work on the map, then attention and the mixture work on its flattened form.
// The result is added to the incoming stream at the full frame count, even when the block strides
// in time.
std::pair<RefMap, RefSeq> SpeakerReference::block(const RefMap& input, const RefSeq& stream,
                                                  const MectBlockSpec& layout, const std::string& p) const {
  const auto relu = [](RefMap m) {
    for (double& v : m.v) v = std::max(v, 0.0);
    return m;
  };
  RefMap x = input;
  for (int32_t k = 0; k < layout.n_units; ++k) {
    const std::string u = p + "cnn." + std::to_string(k) + ".";
    // Only the first unit strides; repeating it in later units would shrink the map again.
    const int ts = k == 0 ? layout.t_stride : 1;
    const int fs = k == 0 ? layout.f_stride : 1;
    RefMap y = relu(batch_norm(pointwise(grouped_conv(x, u + "conv1", ts, fs), u + "pw1", 1, 1, true), u + "bn1"));
    y = relu(batch_norm(pointwise(grouped_conv(y, u + "conv2", 1, 1), u + "pw2", 1, 1, true), u + "bn2"));
    // Without a shortcut weight the unit's input is added as it is, which requires the unit to
    // keep the shape. No ReLU follows the sum.
    const RefMap r =
        tensors_.count(u + "sc.weight") ? batch_norm(pointwise(x, u + "sc", ts, fs, false), u + "sc.bn") : x;
    for (size_t i = 0; i < y.v.size(); ++i) y.v[i] += r.v[i];
    x = std::move(y);
  }
  if (tensors_.count(p + "reduce.weight")) x = batch_norm(pointwise(x, p + "reduce", 1, 1, true), p + "reduce.bn");
  const RefSeq r = flatten(x);
  RefSeq h = layer_norm(linear(r, p + "rproj"), p + "rproj.ln");
  const RefSeq q = positional(h, p);
  for (size_t i = 0; i < h.v.size(); ++i) h.v[i] += q.v[i];
  RefSeq projected = linear(mixture(attention(h, p), p), p + "eproj");
  RefSeq next(kStream, input.T);
  for (int64_t t = 0; t < input.T; ++t) {
    // Each reduced frame is repeated to restore the input length. At stride 2, frames 0 and 1 read
    // frame 0, and frames 2 and 3 read frame 1; with 5 input frames the last reads frame 2, the
    // last of 3.
    const int64_t from = t / layout.t_stride;
    for (int64_t d = 0; d < kStream; ++d) next.at(d, t) = projected.at(d, from) + r.at(d, from) + stream.at(d, t);
  }
  // The next block's map is cut from the updated stream; x supplies only its shape. This has to
  // happen before next is moved from.
  RefMap map = unflatten(next, x.C, x.F);
  return {std::move(map), std::move(next)};
}

// features holds 80 values per frame, one frame after another. At least one frame is needed,
// because the softmax over time can't take an empty range.
RefEmbedding SpeakerReference::embed(const std::vector<float>& features, int64_t frames) const {
  const std::vector<float>& head = w("fe.head.conv.weight");
  const std::vector<float>& head_bias = w("fe.head.conv.bias");
  RefMap x(frames, 80, 32);
  for (int64_t c = 0; c < 32; ++c) {
    for (int64_t f = 0; f < 80; ++f) {
      for (int64_t t = 0; t < frames; ++t) {
        double sum = head_bias[static_cast<size_t>(c)];
        for (int64_t y = 0; y < 3; ++y) {
          for (int64_t xx = 0; xx < 3; ++xx) {
            const int64_t ti = t + xx - 1;
            const int64_t fi = f + y - 1;
            if (ti < 0 || ti >= frames || fi < 0 || fi >= 80) continue;
            sum += head[static_cast<size_t>(xx + 3 * y + 9 * c)] * features[static_cast<size_t>(ti * 80 + fi)];
          }
        }
        x.at(t, f, c) = sum;
      }
    }
  }
  x = batch_norm(std::move(x), "fe.head.bn");
  RefSeq stream = flatten(x);
  RefEmbedding result;
  const MectStages& stages = mect_b2_blocks();
  for (size_t s = 0; s < stages.size(); ++s) {
    for (size_t j = 0; j < stages[s].size(); ++j) {
      auto [map, next] =
          block(x, stream, stages[s][j], spk_block_prefix(static_cast<int32_t>(s), static_cast<int32_t>(j)));
      x = std::move(map);
      stream = std::move(next);
    }
    result.stages[s] = stream;
  }
  const std::vector<float>& dense = w("fe.dense_w");
  RefSeq z(kStream, frames);
  for (size_t s = 0; s < 4; ++s) {
    for (int64_t t = 0; t < frames; ++t) {
      for (int64_t d = 0; d < kStream; ++d) {
        // Every feature has its own weight for each stage, used as stored, without normalising
        // across the four.
        z.at(d, t) += result.stages[s].at(d, t) * dense[static_cast<size_t>(d + kStream * static_cast<int64_t>(s))];
      }
    }
  }
  RefSeq hidden = linear(z, "pool.l1");
  for (double& v : hidden.v) v = std::tanh(v);
  const RefSeq a = linear(hidden, "pool.l2");
  result.pooled.assign(2 * kStream, 0.0);
  std::vector<double> weights(static_cast<size_t>(frames));
  for (int64_t d = 0; d < kStream; ++d) {
    // Each feature gets its own softmax over time. The copy gathers one feature's scores from all
    // frames and leaves a untouched.
    for (int64_t t = 0; t < frames; ++t) weights[static_cast<size_t>(t)] = a.at(d, t);
    softmax(weights.data(), frames);
    double mean = 0.0;
    double square = 0.0;
    for (int64_t t = 0; t < frames; ++t) {
      mean += weights[static_cast<size_t>(t)] * z.at(d, t);
      square += weights[static_cast<size_t>(t)] * z.at(d, t) * z.at(d, t);
    }
    result.pooled[static_cast<size_t>(d)] = mean;
    // The variance is the weighted mean of squares less the squared mean, which rounding can push
    // below zero; the floor keeps the root real. A single frame has variance 0 and gives
    // sqrt(1e-7), about 0.000316.
    result.pooled[static_cast<size_t>(kStream + d)] = std::sqrt(std::max(square - mean * mean, 1e-7));
  }
  const std::vector<float>& scale = w("bn.scale");
  const std::vector<float>& shift = w("bn.shift");
  const std::vector<float>& out = w("linear.weight");
  result.embedding.assign(192, 0.0);
  for (int64_t o = 0; o < 192; ++o) {
    double sum = 0.0;
    for (int64_t i = 0; i < 2 * kStream; ++i) {
      const auto ii = static_cast<size_t>(i);
      // The 5120 pooled values are scaled and shifted before the projection, means first and
      // deviations after them. The projection has no bias, and the embedding isn't brought to unit
      // length.
      sum += out[static_cast<size_t>(i + 2 * kStream * o)] * (result.pooled[ii] * scale[ii] + shift[ii]);
    }
    result.embedding[static_cast<size_t>(o)] = sum;
  }
  return result;
}

}  // namespace tavro::zezuz::testing
