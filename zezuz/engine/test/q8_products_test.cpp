// The blocked 8-bit product against ggml's own, bit for bit.
#include "q8_products.h"

#include "cpu_graph_pair.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

namespace tavro::zezuz {
namespace {

struct ProductCase {
  const char* name;
  int64_t width, rows, columns;
  int threads;
};

void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.name; }

class Q8Products : public ::testing::TestWithParam<ProductCase> {};

std::vector<float> normal_values(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  std::vector<float> values(n);
  for (float& v : values) v = normal(random);
  return values;
}

// One quantised weight table [width, rows, experts], an input [width,
// inputs_per_row, columns] and, for an indexed product, each column's choices
// of two distinct experts; ours and ggml's product computed in one graph.
struct Products : testing::CpuGraphPair {
  Products(ggml_type weight_type, const ProductCase& c, int64_t experts = 1, int64_t inputs_per_row = 1) {
    ggml_context* h = hold(3);
    ggml_tensor* weight = ggml_new_tensor_3d(h, weight_type, c.width, c.rows, experts);
    ggml_tensor* x = experts > 1 ? ggml_new_tensor_3d(h, GGML_TYPE_F32, c.width, inputs_per_row, c.columns)
                                 : ggml_new_tensor_2d(h, GGML_TYPE_F32, c.width, c.columns);
    ggml_tensor* choices = experts > 1 ? ggml_new_tensor_2d(h, GGML_TYPE_I32, 2, c.columns) : nullptr;
    allocate_held();
    const std::vector<float> w = normal_values(static_cast<size_t>(c.width * c.rows * experts), 1);
    std::vector<char> stored(ggml_nbytes(weight));
    ggml_quantize_chunk(weight_type, w.data(), stored.data(), 0, c.rows * experts, c.width, nullptr);
    ggml_backend_tensor_set(weight, stored.data(), 0, stored.size());
    const std::vector<float> columns = normal_values(static_cast<size_t>(ggml_nelements(x)), 2);
    ggml_backend_tensor_set(x, columns.data(), 0, ggml_nbytes(x));
    if (choices) {
      std::mt19937 random(3);
      std::vector<int32_t> ids;
      for (int64_t t = 0; t < c.columns; ++t) {
        const int32_t first = static_cast<int32_t>(random() % experts);
        ids.push_back(first);
        ids.push_back(static_cast<int32_t>((first + 1 + random() % (experts - 1)) % experts));
      }
      ggml_backend_tensor_set(choices, ids.data(), 0, ggml_nbytes(choices));
    }

    ggml_context* ctx = graph(64);
    ours = choices ? q8_mul_mat_id(ctx, weight, x, choices) : q8_mul_mat(ctx, weight, x);
    theirs = choices ? ggml_mul_mat_id(ctx, weight, x, choices) : ggml_mul_mat(ctx, weight, x);
    if (!compute(c.threads)) ours = theirs = nullptr;
  }

  // Ours went through the blocked kernel, in ggml's shape, equal bit for bit.
  void expect_equal() const {
    ASSERT_TRUE(ours && theirs);
    EXPECT_EQ(ours->op, GGML_OP_CUSTOM) << "the blocked kernel should take this product";
    for (int d = 0; d < GGML_MAX_DIMS; ++d) ASSERT_EQ(ours->ne[d], theirs->ne[d]);
    const std::vector<float> a = values(ours), b = values(theirs);
    EXPECT_EQ(differing_values(a, b.data()), 0u) << "of " << a.size();
  }
};

TEST_P(Q8Products, EqualGgmlsProductBitForBit) { Products(GGML_TYPE_Q8_0, GetParam()).expect_equal(); }

// Eight experts, two chosen per row, the input shared by both choices (as the
// experts' up and gate products read it) or one per choice (as down does).
TEST_P(Q8Products, IndexedProductsEqualGgmlsBitForBit) {
  Products(GGML_TYPE_Q8_0, GetParam(), 8, 1).expect_equal();
  Products(GGML_TYPE_Q8_0, GetParam(), 8, 2).expect_equal();
}

// Whole tiles of six rows and pairs of columns, partial ones at both edges,
// more columns than one group of 128, one thread and several.
INSTANTIATE_TEST_SUITE_P(Shapes, Q8Products,
                         ::testing::Values(ProductCase{"OneBlockTwoColumns", 32, 6, 2, 1},
                                           ProductCase{"PartialTileOddColumns", 64, 13, 3, 2},
                                           ProductCase{"FewerRowsThanATile", 96, 4, 5, 3},
                                           ProductCase{"TwoColumnGroups", 256, 37, 131, 2},
                                           ProductCase{"WideRowsManyThreads", 1536, 61, 60, 4}),
                         [](const ::testing::TestParamInfo<ProductCase>& info) { return info.param.name; });

TEST(Q8ProductsFallback, OtherWeightTypesAndSingleColumnsUseGgmlsProducts) {
  const Products f32(GGML_TYPE_F32, {"", 64, 8, 4, 2});
  ASSERT_TRUE(f32.ours);
  EXPECT_EQ(f32.ours->op, GGML_OP_MUL_MAT);
  const Products one_column(GGML_TYPE_Q8_0, {"", 64, 8, 1, 2});
  ASSERT_TRUE(one_column.ours);
  EXPECT_EQ(one_column.ours->op, GGML_OP_MUL_MAT);
  EXPECT_EQ(f32.values(f32.ours), f32.values(f32.theirs));
  const Products one_row(GGML_TYPE_Q8_0, {"", 64, 8, 1, 2}, 8, 2);
  ASSERT_TRUE(one_row.ours);
  EXPECT_EQ(one_row.ours->op, GGML_OP_MUL_MAT_ID);
}

}  // namespace
}  // namespace tavro::zezuz
