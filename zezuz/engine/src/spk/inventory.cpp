/*
 * Builds the name-to-shape table that a speaker encoder file is checked against, by walking the
 * block table from mect_b2_blocks in order and carrying the channels and rows from each block to
 * the next. The helpers write into one shared map, and only expect_unit needs the file's tensor
 * names, to learn how many kernels a grouped convolution has. A block that cannot fit ends the
 * walk with a message, leaving the map partly filled. Shapes are in ggml order, fastest dimension
 * first.
 */
#include "spk/inventory.h"
#include "diagnostics.h"

#include "spk/encoder.h"

#include <cstdio>
#include <set>

namespace tavro::zezuz {
namespace {

constexpr int64_t kModelWidth = 64;

void spk_expect(SpkInventory& inv, const std::string& name, std::vector<int64_t> dims) { inv[name] = std::move(dims); }

void spk_expect_linear(SpkInventory& inv, const std::string& prefix, std::vector<int64_t> weight, int64_t n_out) {
  inv[prefix + ".weight"] = std::move(weight);
  inv[prefix + ".bias"] = {n_out};
}

void spk_expect_bn(SpkInventory& inv, const std::string& prefix, int64_t channels) {
  inv[prefix + ".scale"] = {channels};
  inv[prefix + ".shift"] = {channels};
}

void spk_expect_ln(SpkInventory& inv, const std::string& prefix) {
  inv[prefix + ".weight"] = {kModelWidth};
  inv[prefix + ".bias"] = {kModelWidth};
}

// One residual unit; false when a grouped convolution's kernel count cannot
// split its input channels.
bool expect_unit(SpkInventory& inv, const std::set<std::string>& names, const std::string& u, int64_t c_in,
                 int64_t c_mid, bool first) {
  for (const char* conv : {"conv1", "conv2"}) {
    const std::string prefix = u + conv;
    const int32_t kernels = spk_count_kernels(names, prefix);
    // The kernels share the input channels evenly: 32 channels accept 4 kernels but not 5. Testing
    // for less than one first keeps the modulo from dividing by zero.
    if (kernels < 1 || c_in % kernels != 0) return false;
    for (int32_t i = 0; i < kernels; ++i) spk_expect(inv, prefix + ".w" + std::to_string(i), {3, 3, 1, c_mid});
  }
  spk_expect_linear(inv, u + "pw1", {1, 1, c_mid, c_mid}, c_mid);
  spk_expect_linear(inv, u + "pw2", {1, 1, c_mid, c_mid}, c_mid);
  spk_expect_bn(inv, u + "bn1", c_mid);
  spk_expect_bn(inv, u + "bn2", c_mid);
  // Only the first unit of a block can change the channel count, so it alone has a shortcut
  // projection from c_in to c_mid.
  if (first) {
    spk_expect(inv, u + "sc.weight", {1, 1, c_in, c_mid});
    spk_expect_bn(inv, u + "sc.bn", c_mid);
  }
  return true;
}

void expect_transformer(SpkInventory& inv, const std::string& p, int64_t pos_kernel) {
  spk_expect_linear(inv, p + "rproj", {kSpkStreamWidth, kModelWidth}, kModelWidth);
  spk_expect_ln(inv, p + "rproj.ln");
  spk_expect_linear(inv, p + "pos.dw", {pos_kernel, kModelWidth}, kModelWidth);
  spk_expect_bn(inv, p + "pos.bn", kModelWidth);
  spk_expect_linear(inv, p + "pos.pw", {kModelWidth, kModelWidth}, kModelWidth);
  for (const char* x : {"q", "k", "v", "o"}) {
    spk_expect_linear(inv, p + "attn." + x, {kModelWidth, kModelWidth}, kModelWidth);
  }
  spk_expect_ln(inv, p + "ln1");
  spk_expect_ln(inv, p + "ln2");
  // The gate gives one score per expert. The experts' 64x64 matrices are packed into one tensor of
  // 4 * 64 = 256 rows, and neither tensor has a bias.
  spk_expect(inv, p + "moe.gate.weight", {kModelWidth, 4});
  spk_expect(inv, p + "moe.experts.weight", {kModelWidth, 4 * kModelWidth});
  spk_expect_linear(inv, p + "ffn_out", {kModelWidth, kModelWidth}, kModelWidth);
  spk_expect_linear(inv, p + "eproj", {kModelWidth, kSpkStreamWidth}, kSpkStreamWidth);
}

}  // namespace

bool spk_build_inventory(const GgufFile& file, SpkInventory& inv) {
  inv.clear();
  spk_expect_linear(inv, "fe.head.conv", {3, 3, 1, 32}, 32);
  spk_expect_bn(inv, "fe.head.bn", 32);
  std::set<std::string> names;
  for (const GgufTensor& t : file.tensors) names.insert(t.name);

  const MectStages& stages = mect_b2_blocks();
  // These start values match the head convolution's 32 channels; 32 * 80 = 2560 is the stream
  // width that each block must keep.
  int64_t c_prev = 32;
  int64_t rows = 80;
  for (size_t s = 0; s < stages.size(); ++s) {
    for (size_t j = 0; j < stages[s].size(); ++j) {
      const MectBlockSpec& shape = stages[s][j];
      const std::string p = spk_block_prefix(static_cast<int32_t>(s), static_cast<int32_t>(j));
      const int64_t c_mid = int64_t{shape.width} * shape.expansion;
      bool fits = true;
      for (int32_t k = 0; k < shape.n_units && fits; ++k) {
        fits = expect_unit(inv, names, p + "cnn." + std::to_string(k) + ".", k == 0 ? c_prev : c_mid, c_mid, k == 0);
      }
      int64_t c_out = c_mid;
      // An expanded block is brought back to f_stride * c_prev channels, which makes up for the
      // rows lost to the stride: 32 channels by 80 rows become 64 by 40, still 2560. Without
      // expansion c_mid itself has to satisfy the product.
      if (fits && shape.expansion > 1) {
        c_out = shape.f_stride * c_prev;
        spk_expect_linear(inv, p + "reduce", {1, 1, c_mid, c_out}, c_out);
        spk_expect_bn(inv, p + "reduce.bn", c_out);
      }
      // The division drops a remainder, which the product test then catches for a reduced block:
      // 512 channels by 5 rows at stride 2 give 1024 * 2 = 2048, not 2560.
      const int64_t next_rows = rows / shape.f_stride;
      if (!fits || c_out * next_rows != kSpkStreamWidth || c_prev * rows != kSpkStreamWidth) {
        diagnose("spk: tensor layout does not match MECT_B2\n");
        return false;
      }
      expect_transformer(inv, p, 113);
      c_prev = c_out;
      rows = next_rows;
    }
  }
  spk_expect(inv, "fe.dense_w", {kSpkStreamWidth, 4});
  spk_expect_linear(inv, "pool.l1", {kSpkStreamWidth, 128}, 128);
  spk_expect_linear(inv, "pool.l2", {128, kSpkStreamWidth}, kSpkStreamWidth);
  spk_expect_bn(inv, "bn", 2 * kSpkStreamWidth);
  spk_expect(inv, "linear.weight", {2 * kSpkStreamWidth, 192});
  spk_expect(inv, "frontend.window", {400});
  // 257 is the number of bins of a 512-point real transform, 512 / 2 + 1.
  spk_expect(inv, "frontend.mel_banks", {257, 80});
  spk_expect(inv, "frontend.resample_44100", {kSpkResampleTaps, kSpkResampleRows});
  return true;
}

}  // namespace tavro::zezuz
