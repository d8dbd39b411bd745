// The residual mixtures' and experts' softmax-weighted sum against ggml's copy, softmax and outer product.
#include "cpu_graph_pair.h"
#include "zezuz3/softmax_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tavro::zezuz {
namespace {

struct MixCase {
  const char* name;
  int64_t width, entries, rows, bank;  // the first `entries` of a bank of `bank` per row
  float logit_spread;                  // standard deviation of the logits
  int threads;
};

void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

// Ours and ggml's of the same bank, read as the forward pass reads it: the
// values and one column of the keys table as views of the first entries.
struct Mixes : testing::CpuGraphPair {
  bool computed = false;

  explicit Mixes(const MixCase& c) {
    ggml_context* h = hold(2);
    ggml_tensor* bank = ggml_new_tensor_3d(h, GGML_TYPE_F32, c.width, c.bank, c.rows);
    ggml_tensor* keys = ggml_new_tensor_3d(h, GGML_TYPE_F32, c.bank, c.bank, c.rows);
    allocate_held();
    std::mt19937 random(static_cast<unsigned>(c.width * 31 + c.entries));
    for (ggml_tensor* t : {bank, keys}) {
      std::normal_distribution<float> normal(0.0f, t == keys ? c.logit_spread : 1.0f);
      std::vector<float> values(static_cast<size_t>(ggml_nelements(t)));
      for (float& v : values) v = normal(random);
      ggml_backend_tensor_set(t, values.data(), 0, ggml_nbytes(t));
    }
    ggml_context* ctx = graph(16);
    ggml_tensor* values = ggml_view_3d(ctx, bank, c.width, c.entries, c.rows, bank->nb[1], bank->nb[2], 0);
    const size_t column = static_cast<size_t>(c.bank - 1) * sizeof(float);
    ggml_tensor* logits = ggml_view_3d(ctx, keys, 1, c.entries, c.rows, keys->nb[1], keys->nb[2], column);
    ours = zezuz3_softmax_mix(ctx, values, logits);
    ggml_tensor* w = ggml_soft_max(ctx, ggml_reshape_2d(ctx, ggml_cont(ctx, logits), c.entries, c.rows));
    theirs = ggml_out_prod(ctx, values, ggml_reshape_3d(ctx, w, 1, c.entries, c.rows));
    computed = compute(c.threads);
  }
};

class SoftmaxMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(SoftmaxMix, EqualsGgmlsSoftmaxAndOuterProductUpToTheExponentials) {
  const MixCase& c = GetParam();
  const Mixes mixes(c);
  ASSERT_TRUE(mixes.computed);
  ASSERT_EQ(mixes.ours->ne[0], c.width);
  ASSERT_EQ(mixes.ours->ne[1], c.rows);
  const std::vector<float> ours = Mixes::values(mixes.ours), theirs = Mixes::values(mixes.theirs);
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_NEAR(ours[i], theirs[i], 2e-6f * std::max(1.0f, std::abs(theirs[i]))) << "value " << i;
  }
}

// One entry (weight 1); a decode step's row over a full bank on more
// threads than the row has pieces; widths that leave a part piece over
// several rows; logits far apart, whose small weights underflow; more
// entries than ggml's product takes in one unrolled pass.
INSTANTIATE_TEST_SUITE_P(Shapes, SoftmaxMix,
                         ::testing::Values(MixCase{"OneEntry", 32, 1, 1, 1, 1.0f, 1},
                                           MixCase{"DecodeRowFullBank", 1536, 33, 1, 33, 1.0f, 4},
                                           MixCase{"PartPieceThreeRows", 300, 5, 3, 9, 2.0f, 3},
                                           MixCase{"LogitsFarApart", 64, 9, 2, 9, 60.0f, 2},
                                           MixCase{"ManyEntriesPrefill", 512, 40, 7, 40, 1.0f, 2}),
                         [](const ::testing::TestParamInfo<MixCase>& info) { return info.param.name; });

TEST(SoftmaxMixFallback, MoreEntriesThanTheKernelHoldsLeaveItToGgml) {
  ggml_init_params params{16 * ggml_tensor_overhead(), nullptr, true};
  std::unique_ptr<ggml_context, decltype(&ggml_free)> ctx(ggml_init(params), &ggml_free);
  ggml_tensor* values = ggml_new_tensor_3d(ctx.get(), GGML_TYPE_F32, 8, 129, 1);
  ggml_tensor* logits = ggml_new_tensor_3d(ctx.get(), GGML_TYPE_F32, 1, 129, 1);
  const ggml_tensor* mix = zezuz3_softmax_mix(ctx.get(), values, logits);
  ASSERT_EQ(mix->op, GGML_OP_RESHAPE);
  EXPECT_EQ(mix->src[0]->op, GGML_OP_OUT_PROD);
}

}  // namespace
}  // namespace tavro::zezuz
