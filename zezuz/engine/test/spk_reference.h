// A plain double-precision model of the speaker encoder's network, written
// from its definition and nothing else, to check the ggml graph against.
#pragma once

#include "spk/encoder.h"
#include "spk_generator.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavro::zezuz::testing {

// A feature map [T, F, C], time fastest.
struct RefMap {
  int64_t T = 0, F = 0, C = 0;
  std::vector<double> v;

  RefMap() = default;
  RefMap(int64_t t, int64_t f, int64_t c) : T(t), F(f), C(c), v(static_cast<size_t>(t * f * c), 0.0) {}
  double& at(int64_t t, int64_t f, int64_t c) { return v[static_cast<size_t>(t + T * (f + F * c))]; }
  double at(int64_t t, int64_t f, int64_t c) const { return v[static_cast<size_t>(t + T * (f + F * c))]; }
};

// A sequence [D, T]: D values per time step.
struct RefSeq {
  int64_t D = 0, T = 0;
  std::vector<double> v;

  RefSeq() = default;
  RefSeq(int64_t d, int64_t t) : D(d), T(t), v(static_cast<size_t>(d * t), 0.0) {}
  double& at(int64_t d, int64_t t) { return v[static_cast<size_t>(d + D * t)]; }
  double at(int64_t d, int64_t t) const { return v[static_cast<size_t>(d + D * t)]; }
};

struct RefEmbedding {
  std::array<RefSeq, 4> stages;
  std::vector<double> pooled;     // 5,120 values
  std::vector<double> embedding;  // 192 values
};

class SpeakerReference {
 public:
  explicit SpeakerReference(const SpeakerEncoderFile& file);  // the file must outlive it

  RefMap grouped_conv(const RefMap& x, const std::string& prefix, int ts, int fs) const;
  RefMap pointwise(const RefMap& x, const std::string& prefix, int ts, int fs, bool bias) const;
  RefMap batch_norm(RefMap x, const std::string& prefix) const;
  RefSeq linear(const RefSeq& x, const std::string& prefix) const;
  RefSeq layer_norm(RefSeq x, const std::string& prefix) const;
  // The positional convolution's term, before it is added to h.
  RefSeq positional(const RefSeq& h, const std::string& p) const;
  // Attention over all steps at once, with its residual and layer norm.
  RefSeq attention(const RefSeq& h, const std::string& p) const;
  RefSeq mixture(const RefSeq& h1, const std::string& p) const;
  std::pair<RefMap, RefSeq> block(const RefMap& x, const RefSeq& stream, const MectBlockSpec& layout,
                                  const std::string& p) const;
  // The network on normalised features, frames rows of 80 values.
  RefEmbedding embed(const std::vector<float>& features, int64_t frames) const;

  static RefSeq flatten(const RefMap& x);
  static RefMap unflatten(const RefSeq& s, int64_t channels, int64_t rows);

 private:
  const std::vector<float>& w(const std::string& name) const;
  const GeneratedTensor& tensor(const std::string& name) const;

  std::map<std::string, const GeneratedTensor*> tensors_;
};

}  // namespace tavro::zezuz::testing
