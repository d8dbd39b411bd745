/*
 * Computes the backbone's logits for a whole sequence in double precision with plain loops, as a
 * reference to compare an engine with. logits embeds the rows, then runs each layer's mixer and
 * feed-forward in turn, feeding each from a learned mixture of everything produced so far, and
 * ends with the output head. Nothing is cached between calls: each block takes all T rows from
 * position zero and returns T rows, stored one after another. Weights are the generated floats
 * before conversion to a stored type, so a quantised file can differ by its rounding. A probe or a
 * steering argument follows the same path and reads or alters it at one point.
 */
#include "backbone_reference.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavro::zezuz::testing {
namespace {

// Each group of n values scaled to unit root mean square.
void rms_normalise(Rows& x, int64_t n, double epsilon) {
  // The size of x must be a multiple of n. Epsilon sits inside the root, so a group of zeros stays
  // zero instead of dividing by zero. Without it, (3, 4) has a mean square of 12.5 and becomes
  // about (0.849, 1.131).
  for (size_t start = 0; start < x.size(); start += static_cast<size_t>(n)) {
    double sum = 0;
    for (int64_t d = 0; d < n; ++d) sum += x[start + d] * x[start + d];
    const double scale = 1.0 / std::sqrt(sum / static_cast<double>(n) + epsilon);
    for (int64_t d = 0; d < n; ++d) x[start + d] *= scale;
  }
}

// Rotates the pairs (2j, 2j + 1) of every head of row t by t * base^(-2j / D).
void rotate_pairs(Rows& x, int64_t D, int64_t heads, int64_t T, double base) {
  // Positions count from the first row given, so row 0 is not rotated. With D = 8 and base 10000
  // the four pairs turn by 1, 0.1, 0.01 and 0.001 radians per row.
  for (int64_t t = 0; t < T; ++t) {
    for (int64_t h = 0; h < heads; ++h) {
      double* head = &x[(t * heads + h) * D];
      for (int64_t j = 0; j < D / 2; ++j) {
        const double angle = static_cast<double>(t) * std::pow(base, -2.0 * static_cast<double>(j) / D);
        // Both old values are copied first because each new one depends on both.
        const double a = head[2 * j], b = head[2 * j + 1];
        head[2 * j] = a * std::cos(angle) - b * std::sin(angle);
        head[2 * j + 1] = a * std::sin(angle) + b * std::cos(angle);
      }
    }
  }
}

}  // namespace

BackboneReference::BackboneReference(const BackboneFile& file, const BackboneShape& shape)
    : file_(file), shape_(shape) {}

const std::vector<float>& BackboneReference::weight(const std::string& name) const {
  for (const GeneratedTensor& t : file_.tensors) {
    if (t.name == name) return t.values;
  }
  throw std::out_of_range("no weight " + name);
}

// The weights of output o are the width_in consecutive values from o * width_in, which is ggml's
// layout for a matrix of shape {width_in, width_out}. The widths must match the tensor, and no
// bias is added.
Rows BackboneReference::linear(const std::string& name, const Rows& x, int64_t width_in, int64_t width_out,
                               int64_t T) const {
  const std::vector<float>& w = weight(name);
  Rows out(static_cast<size_t>(width_out * T), 0.0);
  for (int64_t t = 0; t < T; ++t) {
    for (int64_t o = 0; o < width_out; ++o) {
      double sum = 0;
      for (int64_t i = 0; i < width_in; ++i) sum += static_cast<double>(w[o * width_in + i]) * x[t * width_in + i];
      out[t * width_out + o] = sum;
    }
  }
  return out;
}

Rows BackboneReference::attention(int i, const Rows& u, int64_t T, ReferenceProbe* probe) const {
  const int64_t E = shape_.embedding, D = shape_.head_dim, H = shape_.heads, Hk = shape_.heads_kv;
  const std::string p = "blk." + std::to_string(i) + ".";
  Rows gate = linear(p + "attn_gate.weight", u, E, H, T);
  // One sigmoid gate per head and row, taken from the block's input and applied to the head's
  // finished output.
  for (double& g : gate) g = 1.0 / (1.0 + std::exp(-g));
  Rows q = linear(p + "attn_q.weight", u, E, H * D, T);
  Rows k = linear(p + "attn_k.weight", u, E, Hk * D, T);
  const Rows v = linear(p + "attn_v.weight", u, E, Hk * D, T);
  const double epsilon = 1e-6;
  // Queries and keys are normalised per head before the temperature and the rotation. The
  // temperature multiplies queries only, so it scales each head's scores directly; values are
  // neither normalised nor rotated.
  rms_normalise(q, D, epsilon);
  rms_normalise(k, D, epsilon);
  const std::vector<float>& temperature = weight(p + "attn_temp");
  for (int64_t t = 0; t < T; ++t) {
    for (int64_t h = 0; h < H; ++h) {
      for (int64_t d = 0; d < D; ++d) q[(t * H + h) * D + d] *= temperature[h];
    }
  }
  rotate_pairs(q, D, H, T, 10000.0);
  rotate_pairs(k, D, Hk, T, 10000.0);

  Rows y(static_cast<size_t>(H * D * T), 0.0);
  const double scale = 1.0 / std::sqrt(static_cast<double>(D));
  const auto dot_product = [&](int64_t t, int64_t h, int64_t s) {
    double dot = 0;
    // Neighbouring query heads share a key head: with 4 heads and 2 key heads, heads 0 and 1 read
    // key head 0, heads 2 and 3 key head 1. H must be a multiple of Hk.
    for (int64_t d = 0; d < D; ++d) dot += q[(t * H + h) * D + d] * k[(s * Hk + h / (H / Hk)) * D + d];
    return dot * scale;
  };
  // A head's bounds in the probe's span, the whole span by default.
  const auto bounds = [&](int64_t h) -> std::pair<int64_t, int64_t> {
    if (probe && probe->bounds.count(i) && probe->bounds.at(i).count(static_cast<int>(h))) {
      return probe->bounds.at(i).at(static_cast<int>(h));
    }
    // Without a probe these bounds go unused, since no head is then restricted.
    return {0, probe ? probe->span_length - 1 : 0};
  };
  // Reads out where the last row attends within the span. The softmax here covers only the
  // positions from lo to hi, so each head adds exactly its weight in total to the result, however
  // little attention the span gets in the full softmax below.
  if (probe && probe->head_weights.count(i)) {
    probe->result.resize(static_cast<size_t>(probe->span_length), 0.0);
    for (int64_t h = 0; h < H; ++h) {
      const double weight = probe->head_weights.at(i)[h];
      if (weight == 0) continue;
      const auto [lo, hi] = bounds(h);
      std::vector<double> p(static_cast<size_t>(probe->span_length), 0.0);
      double top = -INFINITY, total = 0;
      // Subtracting the largest score leaves the softmax unchanged and keeps the exponentials at
      // or below one.
      for (int64_t j = lo; j <= hi; ++j) top = std::max(top, dot_product(T - 1, h, probe->span_start + j));
      for (int64_t j = lo; j <= hi; ++j) total += p[j] = std::exp(dot_product(T - 1, h, probe->span_start + j) - top);
      for (int64_t j = lo; j <= hi; ++j) probe->result[j] += weight * p[j] / total;
    }
  }
  for (int64_t t = 0; t < T; ++t) {
    for (int64_t h = 0; h < H; ++h) {
      const int64_t kv = h / (H / Hk);
      const std::vector<int>* windowed = probe && probe->windowed.count(i) ? &probe->windowed.at(i) : nullptr;
      // Only the last row of a listed head is restricted; earlier rows attend as usual even with a
      // probe.
      const bool restricted =
          t == T - 1 && windowed && std::find(windowed->begin(), windowed->end(), h) != windowed->end();
      const auto [lo, hi] = bounds(h);
      std::vector<double> score(static_cast<size_t>(t + 1));
      double top = -INFINITY;
      for (int64_t s = 0; s <= t; ++s) {
        const int64_t r = s - (probe ? probe->span_start : 0);
        // Only positions inside the span but outside the bounds are hidden. With a span of 4 rows
        // from row 5 and bounds 1 to 2, rows 5 and 8 are hidden, while 6, 7 and the rows outside
        // the span stay visible.
        const bool hidden = restricted && r >= 0 && r < probe->span_length && (r < lo || r > hi);
        // A score of minus infinity becomes an exact zero weight under the exponential.
        score[s] = hidden ? -INFINITY : dot_product(t, h, s);
        top = std::max(top, score[s]);
      }
      double total = 0;
      for (double& e : score) total += (e = std::exp(e - top));
      for (int64_t d = 0; d < D; ++d) {
        double sum = 0;
        for (int64_t s = 0; s <= t; ++s) sum += score[s] / total * v[(s * Hk + kv) * D + d];
        y[(t * H + h) * D + d] = sum * gate[t * H + h];
      }
    }
  }
  return linear(p + "attn_output.weight", y, H * D, E, T);
}

// A linear recurrence in place of attention: each head keeps a Dg by Dg matrix from keys to
// values, fades it, corrects it with the current row and reads it with the query. The input
// projection holds q, k, v and z, W channels each, then G decay inputs and G update gates.
Rows BackboneReference::gated_delta_net(int i, const Rows& u, int64_t T) const {
  const int64_t E = shape_.embedding, G = shape_.gdn_heads, Dg = 128, W = G * Dg, K = 4;
  const std::string p = "blk." + std::to_string(i) + ".";
  const int64_t width = 4 * W + 2 * G;
  const Rows P = linear(p + "gdn_in.weight", u, E, width, T);
  const std::vector<float>& conv = weight(p + "gdn_conv.weight");
  const std::vector<float>& a_log = weight(p + "gdn_A_log");
  const std::vector<float>& dt_bias = weight(p + "gdn_dt_bias");
  const std::vector<float>& norm = weight(p + "gdn_norm.weight");

  // Causal convolution over the q, k, v channels, from zero history, then SiLU.
  Rows mixed(static_cast<size_t>(3 * W * T));
  for (int64_t t = 0; t < T; ++t) {
    for (int64_t c = 0; c < 3 * W; ++c) {
      double sum = 0;
      for (int64_t j = 0; j < K; ++j) {
        // Tap 3 reads the current row and tap 0 the row three back. At t = 1 taps 0 and 1 would
        // fall before the start and are skipped, which equals a history of zeros.
        const int64_t source = t + j - (K - 1);
        if (source >= 0) sum += P[source * width + c] * conv[c * K + j];
      }
      // x / (1 + e^-x) is SiLU, x times its sigmoid.
      mixed[t * 3 * W + c] = sum / (1.0 + std::exp(-sum));
    }
  }
  Rows out(static_cast<size_t>(W * T));
  for (int64_t h = 0; h < G; ++h) {
    std::vector<double> state(static_cast<size_t>(Dg * Dg), 0.0);  // [value channel][key channel]
    for (int64_t t = 0; t < T; ++t) {
      const auto head = [&](int64_t block) {
        std::vector<double> x(&mixed[t * 3 * W + block * W + h * Dg], &mixed[t * 3 * W + block * W + h * Dg] + Dg);
        return x;
      };
      std::vector<double> q = head(0), k = head(1);
      const std::vector<double> v = head(2);
      for (auto* x : {&q, &k}) {
        double sum = 0;
        for (double e : *x) sum += e * e;
        // This divides by the length, not the root mean square, so keys and queries have a norm of
        // about one; the update below relies on that.
        for (double& e : *x) e /= std::sqrt(sum + 1e-6);
      }
      const double a = P[t * width + 4 * W + h] + dt_bias[h];
      // Past 20 softplus exceeds a by about 2e-9 at most, and the shortcut keeps the exponential
      // from overflowing.
      const double softplus = a > 20 ? a : std::log1p(std::exp(a));
      // The factor falls as either input grows: with a = 0 and a_log = 0 it is exp(-ln 2) = 0.5.
      const double decay = std::exp(-std::exp(static_cast<double>(a_log[h])) * softplus);
      const double beta = 1.0 / (1.0 + std::exp(-P[t * width + 4 * W + G + h]));
      // Fading comes before the prediction, so the correction is measured against the faded state.
      for (double& s : state) s *= decay;
      for (int64_t r = 0; r < Dg; ++r) {
        double predicted = 0;
        for (int64_t j = 0; j < Dg; ++j) predicted += state[r * Dg + j] * k[j];
        // Writes only the part of v that the state does not already predict for k. With a unit
        // key, reading k back gives (1 - beta) * predicted + beta * v: a gate of one replaces the
        // old value, a gate of zero leaves it. Each state row is predicted before it is changed,
        // and no row reads another.
        const double delta = beta * (v[r] - predicted);
        for (int64_t j = 0; j < Dg; ++j) state[r * Dg + j] += delta * k[j];
      }
      // The read follows the update, so a row's output includes its own key and value.
      for (int64_t r = 0; r < Dg; ++r) {
        double read = 0;
        for (int64_t j = 0; j < Dg; ++j) read += state[r * Dg + j] * q[j];
        out[t * W + h * Dg + r] = read / std::sqrt(static_cast<double>(Dg));
      }
    }
  }
  // Per-head RMS norm (1e-5), its weight, then the SiLU gate of z.
  Rows y(static_cast<size_t>(W * T));
  for (int64_t t = 0; t < T; ++t) {
    for (int64_t h = 0; h < G; ++h) {
      double sum = 0;
      for (int64_t d = 0; d < Dg; ++d) sum += out[t * W + h * Dg + d] * out[t * W + h * Dg + d];
      const double scale = 1.0 / std::sqrt(sum / static_cast<double>(Dg) + 1e-5);
      for (int64_t d = 0; d < Dg; ++d) {
        // z comes straight from the projection, without the convolution.
        const double z = P[t * width + 3 * W + h * Dg + d];
        y[t * W + h * Dg + d] = out[t * W + h * Dg + d] * scale * norm[d] * z / (1.0 + std::exp(-z));
      }
    }
  }
  return linear(p + "attn_output.weight", y, W, E, T);
}

Rows BackboneReference::experts(int i, const Rows& u, int64_t T, const std::vector<double>& mask) const {
  const int64_t E = shape_.embedding, X = shape_.experts, Lt = shape_.latent, F = shape_.expert_hidden;
  const int k = shape_.experts_used[i];
  const std::string p = "blk." + std::to_string(i) + ".";
  // The router normalises a copy and applies a norm weight of its own; the experts' latent input
  // is projected from u as it came in.
  Rows routed = u;
  rms_normalise(routed, E, 1e-5);
  const std::vector<float>& router_norm = weight(p + "router_norm.weight");
  for (int64_t n = 0; n < E * T; ++n) routed[n] *= router_norm[n % E];
  Rows logits = linear(p + "router.weight", routed, E, X, T);
  const std::vector<float>& bias = weight(p + "router_bias");
  const Rows z = linear(p + "ffn_latent_down.weight", u, E, Lt, T);
  const std::vector<float>& ups = weight(p + "ffn_up_exps.weight");
  const std::vector<float>& gates = weight(p + "ffn_gate_exps.weight");
  const std::vector<float>& downs = weight(p + "ffn_down_exps.weight");

  Rows sum(static_cast<size_t>(Lt * T), 0.0);
  for (int64_t t = 0; t < T; ++t) {
    std::vector<double> score(static_cast<size_t>(X));
    for (int64_t x = 0; x < X; ++x) {
      if (!mask.empty()) logits[t * X + x] += mask[x];
      score[x] = logits[t * X + x] - bias[x] + (mask.empty() ? 0.0 : mask[x]);
    }
    std::vector<int64_t> chosen;
    // Picks the k highest scores one at a time; the strict comparison gives a tie to the lower
    // index. k must not exceed the number of experts, or no candidate is left.
    for (int j = 0; j < k; ++j) {
      int64_t best = -1;
      for (int64_t x = 0; x < X; ++x) {
        if (std::find(chosen.begin(), chosen.end(), x) == chosen.end() && (best < 0 || score[x] > score[best]))
          best = x;
      }
      chosen.push_back(best);
    }
    // The shares are a softmax of the chosen experts' logits, not of their scores, so router_bias
    // affects which experts run but not how they are mixed. Logits of 1 and 0 give shares of about
    // 0.731 and 0.269.
    double top = -INFINITY, total = 0;
    for (int64_t x : chosen) top = std::max(top, logits[t * X + x]);
    for (int64_t x : chosen) total += std::exp(logits[t * X + x] - top);
    for (int64_t x : chosen) {
      const double mix = std::exp(logits[t * X + x] - top) / total;
      std::vector<double> hidden(static_cast<size_t>(F));
      for (int64_t f = 0; f < F; ++f) {
        double up = 0, gate = 0;
        for (int64_t l = 0; l < Lt; ++l) {
          // Expert x's matrix starts at x * F * Lt, following the stacked {L, F, X} shape; the
          // down matrices swap L and F.
          up += ups[(x * F + f) * Lt + l] * z[t * Lt + l];
          gate += gates[(x * F + f) * Lt + l] * z[t * Lt + l];
        }
        hidden[f] = up * gate / (1.0 + std::exp(-gate));
      }
      for (int64_t l = 0; l < Lt; ++l) {
        double down = 0;
        for (int64_t f = 0; f < F; ++f) down += downs[(x * Lt + l) * F + f] * hidden[f];
        sum[t * Lt + l] += mix * down;
      }
    }
  }
  // The experts are summed at the latent width, so one projection serves them all.
  return linear(p + "ffn_latent_up.weight", sum, Lt, E, T);
}

Rows BackboneReference::dense(int i, const Rows& u, int64_t T) const {
  const int64_t E = shape_.embedding, F = shape_.feed_forward;
  const std::string p = "blk." + std::to_string(i) + ".";
  const Rows up = linear(p + "ffn_up.weight", u, E, F, T);
  const Rows gate = linear(p + "ffn_gate.weight", u, E, F, T);
  Rows hidden(up.size());
  // The same SiLU-gated product as in an expert, but at the full embedding width and without
  // routing.
  for (size_t n = 0; n < up.size(); ++n) hidden[n] = up[n] * gate[n] / (1.0 + std::exp(-gate[n]));
  return linear(p + "ffn_down.weight", hidden, F, E, T);
}

Rows BackboneReference::embed(const std::vector<int32_t>& rows, int64_t T, const ReferenceConditioning& c) const {
  const int64_t E = shape_.embedding;
  Rows x(static_cast<size_t>(E * T), 0.0);
  for (int64_t t = 0; t < T; ++t) {
    for (int s = 0; s <= 10; ++s) {
      const std::vector<float>& table =
          weight(s < 10 ? "audio_embd." + std::to_string(s) + ".weight" : "text_embd.weight");
      // Each row holds eleven ids, ten audio codes and then a text id, and every one is looked up
      // and summed, so padding slots need valid ids too.
      const int64_t id = rows[t * 11 + s];
      for (int64_t e = 0; e < E; ++e) x[t * E + e] += table[id * E + e];
    }
  }
  if (c.speaker_row >= 0 && c.speaker_row < T) {
    const int64_t S = shape_.speaker;
    const std::vector<float>& bias = weight("speaker_proj.bias");
    Rows speaker(c.speaker_embedding.begin(), c.speaker_embedding.end());
    const Rows projected = linear("speaker_proj.weight", speaker, S, E, 1);
    // The projected speaker replaces the summed embedding of its row rather than adding to it.
    for (int64_t e = 0; e < E; ++e) x[c.speaker_row * E + e] = projected[e] + bias[e];
  }
  for (int64_t k = 0; c.condition_row >= 0 && k < 3; ++k) {
    const int64_t row = c.condition_row + k;
    // The speaker row wins an overlap: with conditions from row 4 and the speaker at row 5, rows 4
    // and 6 take conditions 0 and 2 and condition 1 is dropped.
    if (row == c.speaker_row || row >= T) continue;
    const std::vector<float>& table = weight("cond_embd." + std::to_string(k) + ".weight");
    for (int64_t e = 0; e < E; ++e) x[row * E + e] = table[c.condition_values[k] * E + e];
  }
  // Normalising last brings the replaced rows to the same scale as the others.
  rms_normalise(x, E, 1e-5);
  return x;
}

Rows BackboneReference::logits(const std::vector<int32_t>& rows, int64_t T, const ReferenceConditioning& c,
                               double softcap, const ReferenceSteering& steering, ReferenceProbe* probe) const {
  const int64_t E = shape_.embedding, L = shape_.layers;
  const std::vector<float>& queries = weight("attnres_q.weight");
  std::vector<Rows> bank;
  // Banks x, then mixes every banked entry with weights softmax_j(q_a . rms(x_j)).
  const auto mix = [&](Rows x, int64_t a) {
    // The steering vector is added before x is banked, so it reaches every later mixture as well
    // as this one. Values of a run from 0 to 2 * L.
    if (a == steering.bank) {
      for (int64_t e = 0; e < E; ++e) x[steering.row * E + e] += steering.delta[e];
    }
    bank.push_back(x);
    // The softmax of a single entry is one, so the first mixture is its input.
    if (bank.size() == 1) return x;
    Rows out(x.size(), 0.0);
    for (int64_t t = 0; t < T; ++t) {
      std::vector<double> score(bank.size());
      for (size_t j = 0; j < bank.size(); ++j) {
        // The normalised copy serves only for the score; the sum below takes the entries at their
        // own scale, separately for each row.
        Rows entry(&bank[j][t * E], &bank[j][t * E] + E);
        rms_normalise(entry, E, 1e-5);
        double dot = 0;
        for (int64_t e = 0; e < E; ++e) dot += queries[a * E + e] * entry[e];
        score[j] = dot;
      }
      const double top = *std::max_element(score.begin(), score.end());
      double total = 0;
      for (double& s : score) total += (s = std::exp(s - top));
      for (size_t j = 0; j < bank.size(); ++j) {
        for (int64_t e = 0; e < E; ++e) out[t * E + e] += score[j] / total * bank[j][t * E + e];
      }
    }
    return out;
  };
  const auto weighted_norm = [&](Rows h, const std::string& name) {
    rms_normalise(h, E, 1e-5);
    const std::vector<float>& w = weight(name);
    for (size_t n = 0; n < h.size(); ++n) h[n] *= w[n % E];
    return h;
  };
  Rows x = embed(rows, T, c);
  for (int64_t i = 0; i < L; ++i) {
    const std::string p = "blk." + std::to_string(i) + ".";
    // There is no plain residual addition: a block returns only its own output, and earlier
    // results reach later blocks through the bank alone. Each call to mix adds an entry, so the
    // calls must run in this order with a rising by one.
    Rows u = weighted_norm(mix(x, 2 * i), p + "attn_norm.weight");
    const Rows y =
        i % 4 == 3 ? attention(static_cast<int>(i), u, T, probe) : gated_delta_net(static_cast<int>(i), u, T);
    u = weighted_norm(mix(y, 2 * i + 1), p + "ffn_norm.weight");
    x = shape_.experts_used[i] > 0 ? experts(static_cast<int>(i), u, T) : dense(static_cast<int>(i), u, T);
  }
  const Rows u = weighted_norm(mix(x, 2 * L), "output_norm.weight");
  Rows z = linear("output.weight", u, E, 4098 * 10, T);
  if (softcap > 0) {
    // Bounds the logits smoothly: with a cap of 15, a raw 30 becomes 15 * tanh(2), about 14.46. A
    // cap of zero or less leaves them raw.
    for (double& v : z) v = softcap * std::tanh(v / softcap);
  }
  return z;
}

}  // namespace tavro::zezuz::testing
