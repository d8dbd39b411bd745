// The logits' soft cap against tanh in double precision and against ggml's own scale, tanh, scale.
#include "cpu_graph_pair.h"
#include "zezuz3/soft_cap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavro::zezuz {
namespace {

constexpr float kCap = 15.0f;

// Ours and ggml's of the same logits, on three threads over a count that
// leaves every thread a part piece and a tail of fewer than eight values.
struct Caps : testing::CpuGraphPair {
  std::vector<float> logits;
  bool computed = false;

  explicit Caps(std::vector<float> values) : logits(std::move(values)) {
    ggml_tensor* x = ggml_new_tensor_1d(hold(1), GGML_TYPE_F32, static_cast<int64_t>(logits.size()));
    allocate_held();
    ggml_backend_tensor_set(x, logits.data(), 0, ggml_nbytes(x));
    ggml_context* ctx = graph(8);
    ours = zezuz3_soft_cap(ctx, x, &kCap);
    theirs = ggml_scale(ctx, ggml_tanh(ctx, ggml_scale(ctx, x, 1.0f / kCap)), kCap);
    computed = compute(3);
  }
};

// Values on both sides of where the series gives way to the exponential
// (1/8 of the cap), tiny ones, zeros of both signs, and values far past
// where tanh reaches 1 in single precision.
std::vector<float> logits_to_cap() {
  std::vector<float> values = {0.0f,  -0.0f,   1e-30f, -1e-20f, 1e-7f, 1.87f, 1.875f,
                               1.88f, -1.875f, 150.0f, -150.0f, 1e6f,  -3e38f};
  for (int i = 0; i < 1500; ++i) values.push_back((i - 750) * 0.0371f);
  for (int i = 0; i < 301; ++i) values.push_back(std::ldexp(1.0f, -i / 10));
  return values;
}

TEST(SoftCap, IsWithinAFewUnitsInTheLastPlaceOfTheExactOne) {
  const Caps caps(logits_to_cap());
  ASSERT_TRUE(caps.computed);
  const std::vector<float> ours = Caps::values(caps.ours);
  for (size_t i = 0; i < ours.size(); ++i) {
    const double exact = kCap * std::tanh(static_cast<double>(caps.logits[i]) / kCap);
    ASSERT_EQ(std::signbit(ours[i]), std::signbit(exact)) << "of " << caps.logits[i];
    const double ulp = std::max(std::abs(exact) * std::numeric_limits<float>::epsilon(),
                                static_cast<double>(std::numeric_limits<float>::denorm_min()));
    ASSERT_LE(std::abs(ours[i] - exact), 4 * ulp) << "of " << caps.logits[i];
  }
}

TEST(SoftCap, AgreesWithGgmlsScaleTanhScale) {
  const Caps caps(logits_to_cap());
  ASSERT_TRUE(caps.computed);
  const std::vector<float> ours = Caps::values(caps.ours), theirs = Caps::values(caps.theirs);
  for (size_t i = 0; i < ours.size(); ++i) {
    EXPECT_NEAR(ours[i], theirs[i], 1e-6f * std::max(1.0f, std::abs(theirs[i]))) << "of " << caps.logits[i];
  }
}

}  // namespace
}  // namespace tavro::zezuz
