// Diagnostic dumps of the cache-free forward pass: every tapped tensor as an
// NPY file, and the mixture-of-experts inputs, activations and selections.
#pragma once

#include "zezuz3/prompt.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavro::zezuz {

struct MoeCapture {
  int32_t layer = 0;
  int32_t latent_width = 0;
  int32_t hidden_width = 0;
  int32_t experts_used = 0;
  int32_t n_tokens = 0;
  std::vector<float> latent;      // latent_width x n_tokens
  std::vector<float> hidden;      // hidden_width x experts_used x n_tokens
  std::vector<int32_t> selected;  // experts_used x n_tokens
};

// Writes float32 values as a version 1.0 NPY file of that shape (row-major).
bool write_npy(const std::string& path, const float* data, const std::vector<int64_t>& shape);

// Writes every float tap of the pass over the rows to dir as name.npy.
bool zezuz3_validate_dump(const Zezuz3Model& model, const float* rows, int32_t n_rows, const Zezuz3Prompt& conditioning,
                          const std::string& dir, int32_t n_layers);

// Appends one record per mixture-of-experts layer, ascending by layer.
bool zezuz3_capture_moe(const Zezuz3Model& model, const float* rows, int32_t n_rows, const Zezuz3Prompt& conditioning,
                        std::vector<MoeCapture>& out);

}  // namespace tavro::zezuz
