/*
 * Checks PolyphaseResampler without an outside reference, through its derived filter figures,
 * output lengths and simple signals. in_one_call feeds a whole input with the final flag set,
 * which also flushes the tail, and the streaming tests compare against that or hold the flag back.
 */
#include "polyphase_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tavro::zezuz {
namespace {

std::vector<float> sine(size_t n, double frequency, int rate) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * i / rate));
  return s;
}

std::vector<float> in_one_call(int from, int to, const std::vector<float>& input) {
  std::vector<float> out;
  PolyphaseResampler(from, to).process(input.data(), input.size(), out, true);
  return out;
}

TEST(PolyphaseResampler, DerivesItsFilterFromTheRates) {
  struct Case {
    int from, to, up, down, half;
  };
  // up and down are the rates divided by their greatest common divisor: 44100 and 24000 share 300,
  // giving 147 and 80. In these cases half equals 16 * max(1, down / up) rounded up: 16 * 147 / 80
  // = 29.4 gives 30.
  for (const Case c : {Case{44100, 24000, 80, 147, 30}, Case{24000, 16000, 2, 3, 24}, Case{8000, 16000, 2, 1, 16}}) {
    const PolyphaseResampler r(c.from, c.to);
    EXPECT_EQ(r.up(), c.up);
    EXPECT_EQ(r.down(), c.down);
    EXPECT_EQ(r.half(), c.half);
  }
}

TEST(PolyphaseResampler, ProducesTheRoundedUpOutputLength) {
  EXPECT_EQ(in_one_call(24000, 16000, std::vector<float>(2400)).size(), 1600u);
  // 2401 * 2 / 3 is 1600.67, so a started output sample counts as a whole one.
  EXPECT_EQ(in_one_call(24000, 16000, std::vector<float>(2401)).size(), 1601u);
  EXPECT_EQ(in_one_call(44100, 24000, std::vector<float>(2940)).size(), 1600u);
  EXPECT_EQ(in_one_call(8000, 16000, std::vector<float>(7)).size(), 14u);
}

TEST(PolyphaseResampler, GivesTheSameOutputWhateverThePieces) {
  const std::vector<float> input = sine(5000, 440, 44100);
  const std::vector<float> whole = in_one_call(44100, 24000, input);
  PolyphaseResampler r(44100, 24000);
  std::vector<float> pieces;
  size_t at = 0;
  // The pieces add up to the 5000 input samples. The comparison below is exact, so the state kept
  // between calls must lead to the very same arithmetic.
  for (const size_t n : {size_t{1}, size_t{7}, size_t{1000}, size_t{1}, size_t{3991}}) {
    r.process(input.data() + at, n, pieces, false);
    at += n;
  }
  r.process(nullptr, 0, pieces, true);
  EXPECT_EQ(pieces, whole);
}

TEST(PolyphaseResampler, WaitsForEnoughInputBeforeTheFirstOutput) {
  PolyphaseResampler r(24000, 16000);
  std::vector<float> out;
  // 24 samples equal half for these rates, so the first output, centred on input 0, still lacks
  // input on its right.
  const std::vector<float> input(24, 1.0f);
  r.process(input.data(), input.size(), out, false);
  EXPECT_TRUE(out.empty());
}

TEST(PolyphaseResampler, KeepsAConstantAwayFromTheEnds) {
  const std::vector<float> out = in_one_call(44100, 24000, std::vector<float>(4410, 1.0f));
  for (size_t i = 40; i + 40 < out.size(); ++i) EXPECT_NEAR(out[i], 1.0f, 1e-5f) << i;
  // The first output is centred on the first input, with zeros before it.
  EXPECT_NEAR(out.front(), 0.75f, 0.01f);
}

TEST(PolyphaseResampler, KeepsTheAmplitudeOfAPassbandSine) {
  const std::vector<float> out = in_one_call(24000, 16000, sine(24000, 1000, 24000));
  float peak = 0;
  // At 16000 Hz a cycle spans 16 outputs and one of them falls on the crest, so the largest sample
  // shows the true amplitude.
  for (size_t i = 100; i + 100 < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
  EXPECT_NEAR(peak, 0.5f, 0.005f);
}

}  // namespace
}  // namespace tavro::zezuz
