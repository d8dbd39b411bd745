#include <ggml.h>
#include <ggml-cpu.h>

#include <gtest/gtest.h>

#include <vector>

// ggml computes a small matrix product on the CPU exactly as by hand.
TEST(Ggml, ComputesMatrixProduct) {
  ggml_init_params params{};
  params.mem_size = 16 * 1024 * 1024;
  ggml_context* ctx = ggml_init(params);
  ASSERT_NE(ctx, nullptr);

  // ggml_mul_mat(a, b) gives b * a^T: with a 2x3 (rows x cols) and b 2x3,
  // the result is 2x2 with result[i][j] = dot(b[i], a[j]).
  ggml_tensor* a = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 3, 2);
  ggml_tensor* b = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 3, 2);
  const std::vector<float> av{1, 2, 3, 4, 5, 6};
  const std::vector<float> bv{1, 0, 1, 0, 1, 0};
  std::copy(av.begin(), av.end(), static_cast<float*>(a->data));
  std::copy(bv.begin(), bv.end(), static_cast<float*>(b->data));

  ggml_tensor* product = ggml_mul_mat(ctx, a, b);
  ggml_cgraph* graph = ggml_new_graph(ctx);
  ggml_build_forward_expand(graph, product);
  ASSERT_EQ(ggml_graph_compute_with_ctx(ctx, graph, 1), GGML_STATUS_SUCCESS);

  const float* out = static_cast<const float*>(product->data);
  EXPECT_FLOAT_EQ(out[0], 4);   // b0 . a0 = 1 + 3
  EXPECT_FLOAT_EQ(out[1], 10);  // b0 . a1 = 4 + 6
  EXPECT_FLOAT_EQ(out[2], 2);   // b1 . a0
  EXPECT_FLOAT_EQ(out[3], 5);   // b1 . a1
  ggml_free(ctx);
}
