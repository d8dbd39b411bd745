// The mean-square norm against ggml's norm and product.
#include "cpu_graph_pair.h"
#include "zezuz3/rms_norm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tavro::zezuz {
namespace {

struct NormCase {
  const char* name;
  int64_t width, rows, planes;
  bool weighted;
  int threads;
};

void PrintTo(const NormCase& c, std::ostream* os) { *os << c.name; }

// Ours and ggml's of the same rows, read as a view of wider rows.
struct Norms : testing::CpuGraphPair {
  bool computed = false;

  explicit Norms(const NormCase& c) {
    ggml_context* h = hold(2);
    ggml_tensor* wide = ggml_new_tensor_3d(h, GGML_TYPE_F32, c.width + 3, c.rows, c.planes);
    ggml_tensor* weight = ggml_new_tensor_1d(h, GGML_TYPE_F32, c.width);
    allocate_held();
    std::mt19937 random(static_cast<unsigned>(c.width * 13 + c.rows));
    std::normal_distribution<float> normal(0.0f, 3.0f);
    for (ggml_tensor* t : {wide, weight}) {
      std::vector<float> values(static_cast<size_t>(ggml_nelements(t)));
      for (float& v : values) v = normal(random);
      ggml_backend_tensor_set(t, values.data(), 0, ggml_nbytes(t));
    }
    ggml_context* ctx = graph(8);
    ggml_tensor* x = ggml_view_3d(ctx, wide, c.width, c.rows, c.planes, wide->nb[1], wide->nb[2], 0);
    ggml_tensor* w = c.weighted ? weight : nullptr;
    ours = zezuz3_rms_norm(ctx, x, w, 1e-5f);
    theirs = ggml_rms_norm(ctx, x, 1e-5f);
    if (w) theirs = ggml_mul(ctx, theirs, w);
    computed = compute(c.threads);
  }
};

class RmsNorm : public ::testing::TestWithParam<NormCase> {};

// Only the order of the double-precision sum of squares differs, which moves
// the single-precision mean by a unit in the last place at most.
TEST_P(RmsNorm, EqualsGgmlsNormUpToTheOrderOfItsSum) {
  const NormCase& c = GetParam();
  const Norms norms(c);
  ASSERT_TRUE(norms.computed);
  ASSERT_EQ(ggml_nelements(norms.ours), c.width * c.rows * c.planes);
  const std::vector<float> ours = Norms::values(norms.ours), theirs = Norms::values(norms.theirs);
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_NEAR(ours[i], theirs[i], 2 * std::numeric_limits<float>::epsilon() * std::abs(theirs[i])) << i;
  }
}

// A decode step's one row of the model's width; rows whose length leaves a
// part of the partial sums, over planes and more threads than rows.
INSTANTIATE_TEST_SUITE_P(Shapes, RmsNorm,
                         ::testing::Values(NormCase{"DecodeRowWeighted", 1536, 1, 1, true, 4},
                                           NormCase{"DecodeRowPlain", 1536, 1, 1, false, 2},
                                           NormCase{"OddWidthPlanes", 131, 5, 3, true, 3},
                                           NormCase{"PrefillRows", 64, 40, 1, false, 4}),
                         [](const ::testing::TestParamInfo<NormCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::zezuz
