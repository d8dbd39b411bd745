#include "fft/real_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

namespace tavro::zezuz {
namespace {

// Odd and even lengths, powers of two and the mixed-radix lengths the decoder and
// the speaker encoder use.
constexpr int32_t kSizes[] = {1, 2, 3, 5, 8, 23, 64, 183, 512, 736, 2208};

std::vector<float> random_values(int32_t n, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> values(n);
  for (float& v : values) v = value(generator);
  return values;
}

// The spectrum of x by the definition, in double, in the half-complex packing.
std::vector<double> naive_forward(const std::vector<float>& x) {
  const int32_t n = static_cast<int32_t>(x.size());
  std::vector<double> packed(n);
  for (int32_t k = 0; 2 * k <= n; ++k) {
    double re = 0, im = 0;
    for (int32_t m = 0; m < n; ++m) {
      const double angle = 2 * std::numbers::pi * static_cast<double>(k) * m / n;
      re += x[m] * std::cos(angle);
      im -= x[m] * std::sin(angle);
    }
    if (k == 0) {
      packed[0] = re;
    } else if (2 * k == n) {
      packed[n - 1] = re;
    } else {
      packed[2 * k - 1] = re;
      packed[2 * k] = im;
    }
  }
  return packed;
}

// The real signal of a Hermitian spectrum given in the half-complex packing, scaled by 1/n.
std::vector<double> naive_inverse(const std::vector<float>& packed) {
  const int32_t n = static_cast<int32_t>(packed.size());
  std::vector<double> y(n);
  for (int32_t m = 0; m < n; ++m) {
    double sum = packed[0];
    for (int32_t k = 1; 2 * k < n; ++k) {
      const double angle = 2 * std::numbers::pi * static_cast<double>(k) * m / n;
      sum += 2 * (packed[2 * k - 1] * std::cos(angle) - packed[2 * k] * std::sin(angle));
    }
    if (n % 2 == 0 && n > 1) sum += (m % 2 == 0 ? 1.0 : -1.0) * packed[n - 1];
    y[m] = sum / n;
  }
  return y;
}

TEST(RealFft, ForwardGivesTheHalfComplexSpectrum) {
  for (const int32_t n : kSizes) {
    SCOPED_TRACE(n);
    const std::vector<float> x = random_values(n, 11u + n);
    const std::vector<double> expected = naive_forward(x);
    std::vector<float> data = x;
    RealFft fft(n);
    fft.forward(data.data());
    // Bins grow like sqrt(n) for random input; a misplaced value is off by that much.
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(data[i], expected[i], 2e-6 * n + 1e-6) << "index " << i;
  }
}

TEST(RealFft, InverseGivesTheScaledSignal) {
  for (const int32_t n : kSizes) {
    SCOPED_TRACE(n);
    const std::vector<float> packed = random_values(n, 97u + n);
    const std::vector<double> expected = naive_inverse(packed);
    std::vector<float> data = packed;
    RealFft fft(n);
    fft.inverse(data.data());
    for (int32_t m = 0; m < n; ++m) EXPECT_NEAR(data[m], expected[m], 1e-5) << "sample " << m;
  }
}

TEST(RealFft, InverseUndoesForward) {
  for (const int32_t n : kSizes) {
    SCOPED_TRACE(n);
    const std::vector<float> x = random_values(n, 5u + n);
    std::vector<float> data = x;
    RealFft fft(n);
    fft.forward(data.data());
    fft.inverse(data.data());
    for (int32_t m = 0; m < n; ++m) EXPECT_NEAR(data[m], x[m], 1e-5) << "sample " << m;
  }
}

// Plans for new lengths are made while other threads transform: every thread's
// results must still be the naive ones (and the thread sanitizer sees no race).
TEST(RealFft, PlansAndTransformsOnManyThreadsAtOnce) {
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int round = 0; round < 3; ++round) {
        for (const int32_t n : {512, 736, 40 + 7 * t + round, 2208}) {
          const std::vector<float> x = random_values(n, 1000u * t + n);
          const std::vector<double> expected = naive_forward(x);
          std::vector<float> data = x;
          RealFft fft(n);
          fft.forward(data.data());
          for (int32_t i = 0; i < n; ++i) {
            if (std::abs(data[i] - expected[i]) > 2e-6 * n + 1e-6) ++failures[t];
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

TEST(RealFft, RefusesAnEmptyLength) {
  EXPECT_THROW(RealFft(0), std::invalid_argument);
  EXPECT_THROW(RealFft(-4), std::invalid_argument);
}

}  // namespace
}  // namespace tavro::zezuz
