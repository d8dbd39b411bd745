// The residual mixtures' and experts' weighted sum against ggml's outer product, bit for bit.
#include "cpu_graph_pair.h"
#include "zezuz3/weighted_sum.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tavro::zezuz {
namespace {

struct SumCase {
  const char* name;
  int64_t width, entries, rows, bank;  // the values are the first `entries` of `bank` per row
  int threads;
};

void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

// Ours and ggml's of the same values, read as a decode step reads its bank:
// a view of the first entries of a wider table.
struct Sums : testing::CpuGraphPair {
  bool computed = false;

  explicit Sums(const SumCase& c) {
    ggml_context* h = hold(2);
    ggml_tensor* bank = ggml_new_tensor_3d(h, GGML_TYPE_F32, c.width, c.bank, c.rows);
    ggml_tensor* weights = ggml_new_tensor_3d(h, GGML_TYPE_F32, 1, c.entries, c.rows);
    allocate_held();
    std::mt19937 random(static_cast<unsigned>(c.width * 31 + c.entries));
    std::normal_distribution<float> normal(0.0f, 1.0f);
    for (ggml_tensor* t : {bank, weights}) {
      std::vector<float> values(static_cast<size_t>(ggml_nelements(t)));
      for (float& v : values) v = normal(random);
      ggml_backend_tensor_set(t, values.data(), 0, ggml_nbytes(t));
    }
    ggml_context* ctx = graph(8);
    ggml_tensor* values = ggml_view_3d(ctx, bank, c.width, c.entries, c.rows, bank->nb[1], bank->nb[2], 0);
    ours = zezuz3_weighted_sum(ctx, values, weights);
    theirs = ggml_reshape_2d(ctx, ggml_out_prod(ctx, values, weights), c.width, c.rows);
    computed = compute(c.threads);
  }
};

class WeightedSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(WeightedSum, EqualsGgmlsOuterProduct) {
  const SumCase& c = GetParam();
  const Sums sums(c);
  ASSERT_TRUE(sums.computed);
  ASSERT_EQ(sums.ours->ne[0], c.width);
  ASSERT_EQ(sums.ours->ne[1], c.rows);
  const std::vector<float> ours = Sums::values(sums.ours), theirs = Sums::values(sums.theirs);
  EXPECT_EQ(Sums::differing_values(ours, theirs.data()), 0u) << "of " << ours.size();
}

// One entry; a decode step's row over a full bank on more threads than
// pieces of some rows; widths that leave a part piece; more entries than
// ggml's product takes in one unrolled pass.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WeightedSum,
    ::testing::Values(SumCase{"OneEntry", 32, 1, 1, 1, 1}, SumCase{"DecodeRowFullBank", 1536, 33, 1, 33, 4},
                      SumCase{"PartPieceThreeRows", 100, 5, 3, 9, 3}, SumCase{"ManyEntriesPrefill", 512, 40, 7, 40, 2}),
    [](const ::testing::TestParamInfo<SumCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::zezuz
