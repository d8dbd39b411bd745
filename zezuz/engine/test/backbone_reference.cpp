#include "backbone_reference.h"

#include <cmath>
#include <stdexcept>

namespace tavro::zezuz::testing {
namespace {

// Each group of n values scaled to unit root mean square.
void rms_normalise(Rows& x, int64_t n, double epsilon) {
  for (size_t start = 0; start < x.size(); start += static_cast<size_t>(n)) {
    double sum = 0;
    for (int64_t d = 0; d < n; ++d) sum += x[start + d] * x[start + d];
    const double scale = 1.0 / std::sqrt(sum / static_cast<double>(n) + epsilon);
    for (int64_t d = 0; d < n; ++d) x[start + d] *= scale;
  }
}

// Rotates the pairs (2j, 2j + 1) of every head of row t by t * base^(-2j / D).
void rotate_pairs(Rows& x, int64_t D, int64_t heads, int64_t T, double base) {
  for (int64_t t = 0; t < T; ++t) {
    for (int64_t h = 0; h < heads; ++h) {
      double* head = &x[(t * heads + h) * D];
      for (int64_t j = 0; j < D / 2; ++j) {
        const double angle = static_cast<double>(t) * std::pow(base, -2.0 * static_cast<double>(j) / D);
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

Rows BackboneReference::attention(int i, const Rows& u, int64_t T) const {
  const int64_t E = shape_.embedding, D = shape_.head_dim, H = shape_.heads, Hk = shape_.heads_kv;
  const std::string p = "blk." + std::to_string(i) + ".";
  Rows gate = linear(p + "attn_gate.weight", u, E, H, T);
  for (double& g : gate) g = 1.0 / (1.0 + std::exp(-g));
  Rows q = linear(p + "attn_q.weight", u, E, H * D, T);
  Rows k = linear(p + "attn_k.weight", u, E, Hk * D, T);
  const Rows v = linear(p + "attn_v.weight", u, E, Hk * D, T);
  const double epsilon = 1e-6;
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
  for (int64_t t = 0; t < T; ++t) {
    for (int64_t h = 0; h < H; ++h) {
      const int64_t kv = h / (H / Hk);
      std::vector<double> score(static_cast<size_t>(t + 1));
      double top = -INFINITY;
      for (int64_t s = 0; s <= t; ++s) {
        double dot = 0;
        for (int64_t d = 0; d < D; ++d) dot += q[(t * H + h) * D + d] * k[(s * Hk + kv) * D + d];
        score[s] = dot * scale;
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

}  // namespace tavro::zezuz::testing
