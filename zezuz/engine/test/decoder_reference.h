// A plain double-precision decoder over a generated decoder file's values:
// the whole utterance at once, absolute positions, no caches or histories,
// zero left padding, and an inverse DFT by its definition (or, for long
// utterances, the engine's checked transform).
#pragma once

#include "backbone_generator.h"

#include <cstdint>
#include <vector>

namespace tavro::zezuz::testing {

struct ReferenceOptions {
  bool naive_inverse_dft = true;
};

// Samples at 44,100 Hz for frames 0 ... frames - 1 of the code rows (codebook
// j of frame f in row f + j; a negative code, or a row beyond rows, is missing).
std::vector<double> reference_decode(const BackboneFile& file, const std::vector<int32_t>& codes, int32_t rows,
                                     int32_t frames, const ReferenceOptions& options = {});

// Single blocks over x (channels values per step, steps steps), from the start
// of a stream: zero history, positions 0 ... steps - 1.
std::vector<double> reference_convnext_block(const BackboneFile& file, const std::string& prefix,
                                             const std::vector<double>& x, int64_t channels);
std::vector<double> reference_stage_layer(const BackboneFile& file, const std::string& prefix,
                                          const std::vector<double>& x, int64_t width, int32_t heads, int32_t context);

}  // namespace tavro::zezuz::testing
