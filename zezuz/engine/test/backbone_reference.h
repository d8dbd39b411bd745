// A plain double-precision model of the backbone's blocks, written from their
// definitions and nothing else, to check the ggml graphs against.
#pragma once

#include "backbone_generator.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavro::zezuz::testing {

// Activations are column-major like ggml's: value e of row t at t * width + e.
using Rows = std::vector<double>;

// What the reference needs of a prompt's conditioning.
struct ReferenceConditioning {
  int32_t speaker_row = -1;
  std::vector<float> speaker_embedding;
  int32_t condition_row = -1;
  std::vector<int32_t> condition_values;
};

// A steering delta added to one row's value before it is banked at one index.
struct ReferenceSteering {
  int64_t bank = -1;
  int64_t row = 0;
  std::vector<float> delta;
};

// The alignment probe on the last row of a pass: per attention layer, each
// head's softmax over the span's keys inside its bounds, weighted by head;
// windowed heads attend inside the span only within their bounds.
struct ReferenceProbe {
  int64_t span_start = 0;
  int64_t span_length = 0;
  std::map<int, std::vector<double>> head_weights;                   // per layer, per head
  std::map<int, std::map<int, std::pair<int64_t, int64_t>>> bounds;  // per layer and head: [lower, upper] in the span
  std::map<int, std::vector<int>> windowed;                          // per layer, the windowed heads
  std::vector<double> result;                                        // span_length values, summed over layers
};

class BackboneReference {
 public:
  BackboneReference(const BackboneFile& file, const BackboneShape& shape);

  // The attention layer i over rows 0 ... T-1 at positions 0 ... T-1, no cache.
  Rows attention(int i, const Rows& u, int64_t T, ReferenceProbe* probe = nullptr) const;
  // The gated delta net layer i over rows 0 ... T-1 from zero states.
  Rows gated_delta_net(int i, const Rows& u, int64_t T) const;
  // The dense SwiGLU block of layer i.
  Rows dense(int i, const Rows& u, int64_t T) const;
  // Summed id embeddings with conditioning rows substituted; rows: T x 11 ids.
  Rows embed(const std::vector<int32_t>& rows, int64_t T, const ReferenceConditioning& c) const;
  // Every row's logits, audio_vocab x 10 per row, through the AttnRes stack.
  Rows logits(const std::vector<int32_t>& rows, int64_t T, const ReferenceConditioning& c, double softcap,
              const ReferenceSteering& steering = {}, ReferenceProbe* probe = nullptr) const;
  // The mixture of experts of layer i; mask: per expert 0 or -infinity, or empty.
  Rows experts(int i, const Rows& u, int64_t T, const std::vector<double>& mask = {}) const;

 private:
  const std::vector<float>& weight(const std::string& name) const;
  // out[o] for every row: sum over the input of W[in + o * width_in] x[in].
  Rows linear(const std::string& name, const Rows& x, int64_t width_in, int64_t width_out, int64_t T) const;

  const BackboneFile& file_;
  BackboneShape shape_;
};

}  // namespace tavro::zezuz::testing
