// The decoder's output end: inverse STFT, release by the window envelope and
// the two-branch mixer on small fixtures; a decoder built to play a known
// tone, checked by sox; the 8-bit rewrite of a decoder file.
#include "decoder_scratch.h"
#include "tavro_testing/required_tool.hpp"
#include "tavro_zezuz/tavro_zezuz.h"
#include "wav_check.h"
#include "zac/output_assembly.h"
#include "zac/stream_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace tavro::zezuz {
namespace {

constexpr int32_t kBooks = 10;

// A model with only what the host side reads: transforms of 8 and 16
// points, a hop of 2 and a mixer of the given taps.
void host_model(ZacModel& m, std::vector<float> mixer, int32_t taps) {
  m.n_fft = {8, 16};
  m.head_hop = 2;
  m.fir_kernel = taps;
  m.mixer = std::move(mixer);
  m.max_log_magnitude = 10.0f;
  for (int32_t k = 0; k < kZacBranches; ++k) m.window[k].assign(static_cast<size_t>(m.n_fft[k]), 1.0f);
}

ZacStream host_stream(const ZacModel& m) {
  ZacStream s;
  for (int32_t k = 0; k < kZacBranches; ++k) s.fft[k] = std::make_unique<RealFft>(m.n_fft[k]);
  return s;
}

// The resampler sums each row over its non-zero span only; that must give
// every output exactly the in-order sum over the whole row, with the inputs
// before the signal and past its end taken as zero. Rows here start and end
// with zeros of different lengths, one is all zeros, one has a zero inside,
// one has none; the final flush runs every block, the first and last clipped.
// Eight rows are summed side by side: 7 rows fill part of such a group, 19
// two groups and part of a third.
TEST(ZacResampler, SumsEachRowOverItsNonZeroSpanExactly) {
  for (const int32_t rows : {7, 19}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    ZacModel m;
    m.resample_orig = rows + 1;
    m.resample_new = rows;
    m.resample_width = 3;
    const int32_t taps = m.resample_orig + 2 * 3;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    m.resample_kernel.resize(static_cast<size_t>(rows) * taps);
    for (int32_t j = 0; j < rows; ++j) {
      for (int32_t i = 0; i < taps; ++i) {
        const bool zero = i < j % 5 || i >= taps - (j * 3) % 6 || j == 4 || (j == 2 && i == 7);
        m.resample_kernel[static_cast<size_t>(j * taps + i)] = zero ? 0.0f : value(random);
      }
    }
    m.resample_spans = zac_resample_spans(m.resample_kernel, m.resample_new);
    m.resample_lanes = zac_resample_lanes(m.resample_kernel, m.resample_new);
    EXPECT_EQ(m.resample_spans[0], (std::array<int32_t, 2>{0, taps}));
    EXPECT_EQ(m.resample_spans[3], (std::array<int32_t, 2>{3, taps - 3}));
    EXPECT_EQ(m.resample_spans[4][0], m.resample_spans[4][1]) << "a zero row has an empty span";

    constexpr int64_t kSignal = 50;
    std::vector<float> signal(kSignal);
    for (float& x : signal) x = value(random);
    ZacStream s;
    s.resample_in = signal;
    s.resample_total = kSignal;
    std::vector<float> out;
    ASSERT_TRUE(zac_stream_finish(m, s, out));
    ASSERT_EQ(out.size(), static_cast<size_t>((rows * kSignal + rows) / (rows + 1)));
    for (size_t o = 0; o < out.size(); ++o) {
      const int64_t block = static_cast<int64_t>(o) / rows, j = static_cast<int64_t>(o) % rows;
      float sum = 0.0f;
      for (int64_t i = 0; i < taps; ++i) {
        const int64_t at = m.resample_orig * block - 3 + i;
        const float x = at >= 0 && at < kSignal ? signal[static_cast<size_t>(at)] : 0.0f;
        sum += m.resample_kernel[static_cast<size_t>(j * taps + i)] * x;
      }
      ASSERT_EQ(out[o], sum) << "output " << o;
    }
  }
}

TEST(ZacOutputAssembly, AFlatSpectrumGivesAConstantFrame) {
  ZacModel m;
  host_model(m, {1.0f, 1.0f}, 1);
  struct Case {
    const char* name;
    float log_magnitude_0, phase_0;
    float expected;  // every sample of the frame
  };
  const float off = -std::numeric_limits<float>::infinity();
  for (const Case c :
       {Case{"unit DC", 0.0f, 0.0f, 1.0f / 8}, Case{"DC of phase pi", 0.0f, std::numbers::pi_v<float>, -1.0f / 8},
        Case{"above the ceiling", 50.0f, 0.0f, std::exp(10.0f) / 8}, Case{"silence", off, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.name);
    ZacStream s = host_stream(m);
    std::vector<float> column(10, 0.0f);
    for (int b = 1; b <= 4; ++b) column[b] = off;
    column[0] = c.log_magnitude_0;
    column[5] = c.phase_0;
    zac_istft_accumulate(m, s, 0, column.data(), 1, 0);
    ASSERT_EQ(s.ola_signal[0].size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_NEAR(s.ola_signal[0][i], c.expected, 1e-6f * std::max(1.0f, std::fabs(c.expected)));
      EXPECT_EQ(s.ola_envelope[0][i], 1.0f) << "the window adds to the envelope even under silence";
    }
  }
}

// A frame of 64 points against its spectrum's inverse DFT in double
// precision: phases in every quadrant and far from zero, some beyond the
// range the vectorised sine takes, magnitudes below e^-87 and above the
// ceiling; and a NaN phase, which spoils the frame as it always did.
TEST(ZacOutputAssembly, FramesEqualTheInverseTransformOfTheirSpectrum) {
  ZacModel m;
  host_model(m, {1.0f, 1.0f}, 1);
  m.n_fft = {64, 16};
  m.window[0].assign(64, 1.0f);
  constexpr int32_t n = 64, bins = n / 2 + 1;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> log_magnitude(-4.0f, 3.0f), phase(-60.0f, 60.0f);
  std::vector<float> column(2 * bins);
  for (int32_t b = 0; b < bins; ++b) {
    column[b] = log_magnitude(random);
    column[bins + b] = phase(random);
  }
  column[3] = -200.0f;        // silent
  column[4] = 50.0f;          // held at the ceiling of 10
  column[bins + 5] = 3.0e4f;  // beyond the vectorised range
  column[bins + 6] = -1.0e6f;
  column[bins + 7] = 8191.0f;                        // just within it
  column[bins + 8] = std::numbers::pi_v<float> / 4;  // a quadrant's edge
  RealFft fft(n);
  std::vector<float> frame(n);
  zac_istft_frame(m, 0, column.data(), fft, frame.data());

  double total = 0;
  std::vector<double> expected(n, 0.0);
  for (int32_t b = 0; b < bins; ++b) {
    const double a = std::exp(std::min(10.0, double{column[b]})), p = column[bins + b];
    total += a;
    const double weight = b == 0 || b == n / 2 ? 1.0 : 2.0;
    for (int32_t i = 0; i < n; ++i) {
      const double angle = 2 * std::numbers::pi * b * i / n;
      expected[i] +=
          weight * a * (std::cos(p) * std::cos(angle) - (weight == 2.0 ? std::sin(p) * std::sin(angle) : 0.0)) / n;
    }
  }
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(frame[i], expected[i], 2e-6 * total / n) << "sample " << i;

  column[bins + 9] = std::numeric_limits<float>::quiet_NaN();
  zac_istft_frame(m, 0, column.data(), fft, frame.data());
  for (int32_t i = 0; i < n; ++i) EXPECT_TRUE(std::isnan(frame[i])) << "sample " << i;
}

TEST(ZacOutputAssembly, LaterFramesAddAtTheirHop) {
  ZacModel m;
  host_model(m, {1.0f, 1.0f}, 1);
  std::vector<float> columns(3 * 10, -std::numeric_limits<float>::infinity());
  for (int t = 0; t < 3; ++t) {
    columns[t * 10] = 0.0f;
    for (int b = 5; b < 10; ++b) columns[t * 10 + b] = 0.0f;
  }
  ZacStream one = host_stream(m), split = host_stream(m);
  zac_istft_accumulate(m, one, 0, columns.data(), 3, 0);
  zac_istft_accumulate(m, split, 0, columns.data(), 1, 0);
  zac_istft_accumulate(m, split, 0, columns.data() + 10, 2, 1);
  EXPECT_EQ(one.ola_signal[0], split.ola_signal[0]);
  EXPECT_EQ(one.ola_envelope[0], (std::vector<float>{1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 1, 1}));
}

TEST(ZacOutputAssembly, ReleasesPastTheHalfWindowDividedByTheEnvelope) {
  ZacModel m;
  host_model(m, {1.0f, 1.0f}, 1);
  ZacStream s = host_stream(m);
  s.ola_signal[0] = {9, 9, 9, 9, 2, 6, 0, 8};
  s.ola_envelope[0] = {1, 1, 1, 1, 2, 3, 0, 1e-12f};
  zac_ola_emit(m, s, 0, 0);
  EXPECT_TRUE(s.branch_out[0].empty()) << "nothing up to where it already is";
  zac_ola_emit(m, s, 0, 8);
  // The first half window (4 samples) is dropped; a zero envelope gives silence, not NaN.
  EXPECT_EQ(s.branch_out[0], (std::vector<float>{1, 2, 0, 0}));
  EXPECT_EQ(s.branch_count[0], 4);
  EXPECT_EQ(s.ola_base[0], 8);
  EXPECT_TRUE(s.ola_signal[0].empty());
}

TEST(ZacOutputAssembly, MixesOnlyWhatBothBranchesHold) {
  {
    ZacModel m;
    host_model(m, {0.5f, 0.5f}, 1);
    ZacStream s = host_stream(m);
    s.branch_out = {std::vector<float>{2, 4, 6}, std::vector<float>{0, 2}};
    s.branch_count = {3, 2};
    std::vector<float> out;
    zac_mix_branches(m, s, out);
    EXPECT_EQ(out, (std::vector<float>{1, 3}));
    EXPECT_EQ(s.branch_out[0], (std::vector<float>{6}));
    EXPECT_TRUE(s.branch_out[1].empty());
    EXPECT_EQ(s.branch_base, 2);
  }
  {
    // Five taps: an impulse in branch 0 appears at outputs j - t with weight mixer[t].
    ZacModel m;
    host_model(m, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}, 5);
    ZacStream s = host_stream(m);
    s.branch_out = {std::vector<float>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, std::vector<float>(3, 0.0f)};
    s.branch_count = {10, 3};
    std::vector<float> out;
    zac_mix_branches(m, s, out);
    EXPECT_TRUE(out.empty()) << "the slower branch holds back the output";
    s.branch_out[1].assign(10, 0.0f);
    s.branch_count[1] = 10;
    zac_mix_branches(m, s, out);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 5, 4, 3, 2}));
    EXPECT_EQ(s.mixed, 6);
  }
}

// One zero crossing to the next, interpolated: the frequency of a clean tone.
double tone_frequency(const std::vector<float>& x, size_t from, size_t to, double rate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = from; i + 1 < to; ++i) {
    if (x[i] < 0 && x[i + 1] >= 0) {
      const double at = static_cast<double>(i) + x[i] / (x[i] - x[i + 1]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  return (crossings - 1) * rate / (last - first);
}

TEST(ZacTone, PlaysTheConstructedToneAtTheOutputRate) {
  TAVRO_REQUIRE_TOOL(!std::string(TAVRO_SOX_PROGRAM).empty(), "sox is not installed (scripts/setup-deps installs it)");
  ZacModel model;
  ASSERT_TRUE(testing::load_written(model, "tone.gguf", testing::make_tone_decoder_file(0.3f, 0.4f)));
  const int32_t frames = 20, rows = frames + kBooks - 1;
  std::vector<int32_t> codes(static_cast<size_t>(rows) * kBooks, 1);
  ZacStream stream;
  std::vector<float> out;
  ASSERT_TRUE(zac_stream_decode(model, stream, codes.data(), rows, 7, out));
  ASSERT_TRUE(zac_stream_decode(model, stream, codes.data(), rows, frames, out));
  ASSERT_TRUE(zac_stream_finish(model, stream, out));
  zac_stream_free(stream);
  ASSERT_EQ(out.size(), size_t{2940} * frames);

  // The frames carry an unwindowed cosine, so dividing their windowed sum by
  // the summed squared window scales it by sum(w) / sum(w^2) (4/3 for Hann
  // windows at a quarter or a twelfth of their length).
  double gain[2] = {0, 0};
  for (int32_t k = 0; k < 2; ++k) {
    double sum = 0, squares = 0;
    for (float w : model.window[k]) sum += w, squares += double{w} * w;
    gain[k] = sum / squares;
  }
  const double predicted = 0.5 * 0.3 * gain[0] + 0.5 * 0.3 * gain[1];
  // Away from the ends (where the windows and the resampler run out) the tone is whole.
  EXPECT_NEAR(tone_frequency(out, 4410, out.size() - 4410, 44100.0), 240.0, 0.5);
  float top = 0;
  for (size_t i = 4410; i < out.size() - 4410; ++i) top = std::max(top, std::fabs(out[i]));
  EXPECT_NEAR(top, predicted, 0.01 * predicted);

  const std::string wav = testing::decoder_scratch("tone.wav");
  testing::write_float_wav(wav, out, 44100);
  const std::string sox = TAVRO_SOX_PROGRAM;
  const std::string whole = testing::command_output(sox + " '" + wav + "' -n stat");
  EXPECT_EQ(whole.find("nan"), std::string::npos) << whole;
  const std::string middle = testing::command_output(sox + " '" + wav + "' -n trim 0.1 1.1333 stat");
  EXPECT_NEAR(testing::sox_stat_value(middle, "Maximum amplitude"), predicted, 0.01 * predicted) << middle;
  EXPECT_NEAR(testing::sox_stat_value(middle, "Rough   frequency"), 240.0, 3.0) << middle;
  EXPECT_EQ(testing::command_output(sox + " --i -r '" + wav + "'"), "44100\n");
  EXPECT_EQ(testing::command_output(sox + " --i -s '" + wav + "'"), std::to_string(2940 * frames) + "\n");
  zac_model_reset(model);
}

// Widths of 32 so that the rewrite makes every matrix 8-bit.
testing::DecoderShape quantisable_shape() {
  testing::DecoderShape shape;
  shape.latent = 32;
  shape.semantic = 32;
  shape.d_model = 32;
  shape.feed_forward = 64;
  shape.head_hidden = 64;
  return shape;
}

std::vector<float> decode_frames(const ZacModel& model, const std::vector<int32_t>& codes, int32_t rows,
                                 int32_t frames) {
  ZacStream stream;
  std::vector<float> out;
  EXPECT_TRUE(zac_stream_decode(model, stream, codes.data(), rows, frames, out));
  EXPECT_TRUE(zac_stream_finish(model, stream, out));
  zac_stream_free(stream);
  return out;
}

double relative_rms_difference(const std::vector<float>& a, const std::vector<float>& b) {
  double difference = 0, energy = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    difference += (double{a[i]} - b[i]) * (double{a[i]} - b[i]);
    energy += double{b[i]} * b[i];
  }
  return std::sqrt(difference / energy);
}

TEST(ZacQuantised, TheEightBitRewriteDecodesCloseToTheOriginal) {
  const std::string original = testing::decoder_scratch("wide.gguf");
  const std::string rewritten = testing::decoder_scratch("wide-q8.gguf");
  ASSERT_TRUE(testing::write_decoder(original, quantisable_shape()));
  ASSERT_EQ(tz_quantize_decoder(original.c_str(), rewritten.c_str(), nullptr, nullptr), 0);
  ZacModel exact, eight_bit, repacked;
  ASSERT_TRUE(testing::load_decoder(exact, original));
  ASSERT_TRUE(testing::load_decoder(eight_bit, rewritten, 0));
  ASSERT_TRUE(testing::load_decoder(repacked, rewritten, 1));
  EXPECT_EQ(eight_bit.tensors.at("stage.0.l0.qkv.weight")->type, GGML_TYPE_Q8_0);
  EXPECT_EQ(eight_bit.tensors.at("res.0.table")->type, GGML_TYPE_F16);
  EXPECT_EQ(eight_bit.repack_buffer, nullptr);

  const int32_t frames = 12, rows = frames + kBooks - 1;
  std::mt19937 random(23);
  std::vector<int32_t> codes(static_cast<size_t>(rows) * kBooks);
  for (int32_t& c : codes) c = std::uniform_int_distribution<int32_t>(0, 4095)(random);
  const std::vector<float> reference = decode_frames(exact, codes, rows, frames);
  const std::vector<float> quantised = decode_frames(eight_bit, codes, rows, frames);
  const std::vector<float> from_repacked = decode_frames(repacked, codes, rows, frames);
  ASSERT_EQ(quantised.size(), reference.size());
  ASSERT_EQ(from_repacked.size(), reference.size());
  // 8-bit weights through five stages and the head: within 10 % of the signal.
  EXPECT_LT(relative_rms_difference(quantised, reference), 0.10);
  // Repacking changes the weights' layout, not their values.
  EXPECT_LT(relative_rms_difference(from_repacked, quantised), 1e-3);
  zac_model_reset(exact);
  zac_model_reset(eight_bit);
  zac_model_reset(repacked);
}

}  // namespace
}  // namespace tavro::zezuz
