// The codec decoder's streams over generated decoders: whole steps against
// the double-precision reference, the ring caches past a stage's window,
// missing and out-of-range codes, step splits and the end-of-stream flush.
#include "decoder_reference.h"
#include "decoder_scratch.h"
#include "zac/stream_decode.h"

#include <ggml-cpu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace tavro::zezuz {
namespace {

constexpr int32_t kBooks = 10;

std::vector<int32_t> random_codes(int32_t rows, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> code(0, 4095);
  std::vector<int32_t> codes(static_cast<size_t>(rows) * kBooks);
  for (int32_t& c : codes) c = code(random);
  return codes;
}

// Decodes frames in calls of the given sizes, then finishes the stream.
std::vector<float> decode_in_calls(const ZacModel& model, const std::vector<int32_t>& codes, int32_t rows,
                                   const std::vector<int32_t>& calls) {
  ZacStream stream;
  std::vector<float> out;
  int32_t target = 0;
  for (int32_t n : calls) {
    target += n;
    EXPECT_TRUE(zac_stream_decode(model, stream, codes.data(), rows, target, out)) << "to frame " << target;
  }
  EXPECT_TRUE(zac_stream_finish(model, stream, out));
  zac_stream_free(stream);
  return out;
}

double largest_difference(const std::vector<float>& ours, const std::vector<double>& reference) {
  double worst = 0;
  for (size_t i = 0; i < std::min(ours.size(), reference.size()); ++i) {
    worst = std::max(worst, std::fabs(ours[i] - reference[i]));
  }
  return worst;
}

double peak(const std::vector<double>& values) {
  double top = 0;
  for (double v : values) top = std::max(top, std::fabs(v));
  return top;
}

class ZacDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = testing::make_decoder_file();
    ASSERT_TRUE(testing::load_written(model_, "decode.gguf", file_));
  }
  void TearDown() override { zac_model_reset(model_); }

  testing::BackboneFile file_;
  ZacModel model_;
};

// Whole steps, with flash or explicit attention, equal the reference: a
// short one through the reference's own inverse DFT, and one past the first
// stage's window through the engine's transform, which its own tests check
// against the definition (the definition costs n^2 per frame).
TEST_F(ZacDecode, StepsEqualTheReference) {
  struct Case {
    int32_t frames;
    bool naive_inverse_dft;
  };
  for (const Case c : {Case{3, true}, Case{12, false}}) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames");
    const int32_t rows = c.frames + kBooks - 1;
    const std::vector<int32_t> codes = random_codes(rows, 3);
    const std::vector<double> reference =
        testing::reference_decode(file_, codes, rows, c.frames, {.naive_inverse_dft = c.naive_inverse_dft});
    ASSERT_EQ(reference.size(), size_t{2940} * c.frames);
    ASSERT_GT(peak(reference), 1e-3) << "the generated decoder makes sound";
    for (const bool flash : {true, false}) {
      SCOPED_TRACE(flash ? "flash attention" : "explicit attention");
      model_.flash_attn = flash;
      const std::vector<float> ours = decode_in_calls(model_, codes, rows, {c.frames});
      ASSERT_EQ(ours.size(), reference.size());
      EXPECT_LT(largest_difference(ours, reference), 1e-4 * std::max(1.0, peak(reference)));
    }
  }
}

// 75 frames take a step of 64 and one of 11: the first stage's ring of 71
// rows wraps in the second step, and the last stage's ring of 1,151 rows
// wraps too, while every query keeps exactly its window.
TEST_F(ZacDecode, RingCachesPastTheWindowEqualTheReference) {
  const int32_t frames = 75, rows = frames + kBooks - 1;
  const std::vector<int32_t> codes = random_codes(rows, 5);
  const std::vector<double> reference =
      testing::reference_decode(file_, codes, rows, frames, {.naive_inverse_dft = false});
  const std::vector<float> ours = decode_in_calls(model_, codes, rows, {frames});
  ASSERT_EQ(ours.size(), reference.size());
  EXPECT_LT(largest_difference(ours, reference), 1e-4 * std::max(1.0, peak(reference)));
}

TEST_F(ZacDecode, CallsOfAnySizeGiveTheSameSamples) {
  const int32_t rows = 20 + kBooks - 1;
  const std::vector<int32_t> codes = random_codes(rows, 7);
  const std::vector<float> whole = decode_in_calls(model_, codes, rows, {20});
  const std::vector<float> pieces = decode_in_calls(model_, codes, rows, {1, 7, 12});
  ASSERT_EQ(whole.size(), 58800u);
  ASSERT_EQ(pieces.size(), 58800u);
  for (size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(pieces[i], whole[i], 1e-6) << "sample " << i;
}

TEST_F(ZacDecode, SamplesLeaveTheStreamAsSoonAsTheyAreFinal) {
  const int32_t rows = 15 + kBooks - 1;
  const std::vector<int32_t> codes = random_codes(rows, 9);
  ZacStream stream;
  std::vector<float> out;
  ASSERT_TRUE(zac_stream_decode(model_, stream, codes.data(), rows, 15, out));
  // Held back: half the long window, the mixer's look-ahead and the resampler's
  // overlap and part block, together well under a frame.
  EXPECT_GT(out.size(), size_t{44100} - 2940);
  EXPECT_LT(out.size(), 44100u);
  ASSERT_TRUE(zac_stream_finish(model_, stream, out));
  EXPECT_EQ(out.size(), 44100u);
  ASSERT_TRUE(zac_stream_finish(model_, stream, out));
  EXPECT_EQ(out.size(), 44100u) << "a second finish appends nothing";
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
  zac_stream_free(stream);
}

TEST_F(ZacDecode, MissingResidualCodesDropTheirEmbeddingAndBias) {
  const int32_t frames = 12;
  struct Case {
    const char* name;
    int32_t rows;                                      // rows handed over
    std::vector<std::pair<int32_t, int32_t>> missing;  // (row, codebook) set negative
  };
  const std::vector<Case> cases = {
      {"the last frames' delayed rows not yet there", frames + 3, {}},
      {"single codes lost", frames + kBooks - 1, {{4, 3}, {9, 9}, {10, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> codes = random_codes(frames + kBooks - 1, 11);
    for (const auto& [row, book] : c.missing) codes[static_cast<size_t>(row * kBooks + book)] = -1;
    const std::vector<double> reference =
        testing::reference_decode(file_, codes, c.rows, frames, {.naive_inverse_dft = false});
    const std::vector<float> ours = decode_in_calls(model_, codes, c.rows, {frames});
    ASSERT_EQ(ours.size(), reference.size());
    EXPECT_LT(largest_difference(ours, reference), 1e-4 * std::max(1.0, peak(reference)));
  }
}

TEST_F(ZacDecode, RefusesCodesItCannotDecode) {
  const int32_t rows = 20 + kBooks - 1;
  struct Case {
    const char* name;
    int32_t rows, target;
    std::function<void(std::vector<int32_t>&)> change;
    bool residual_biases;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a lost semantic code", rows, 20, [](std::vector<int32_t>& c) { c[12 * kBooks] = -1; }, true,
       "zac: frame 12 has no semantic code\n"},
      {"fewer rows than frames", 15, 20, {}, true, ""},
      {"a lost residual code without residual biases", rows, 20,
       [](std::vector<int32_t>& c) { c[5 * kBooks + 2] = -7; }, false,
       "zac: missing residual codes need a decoder GGUF with res.{i}.bias (reconvert with tools/convert_gguf.py "
       "codec-decoder)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZacModel plain;
    ZacModel& model = c.residual_biases ? model_ : plain;
    if (!c.residual_biases) {
      ASSERT_TRUE(testing::load_written(plain, "plain-decode.gguf",
                                        testing::make_decoder_file(testing::without_residual_biases())));
    }
    std::vector<int32_t> codes = random_codes(rows, 13);
    if (c.change) c.change(codes);
    ZacStream stream;
    std::vector<float> out;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(zac_stream_decode(model, stream, codes.data(), c.rows, c.target, out));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    zac_stream_free(stream);
    zac_model_reset(plain);
  }
}

TEST_F(ZacDecode, ACodeBeyondTheCodebookDecodesAsItsLastEntry) {
  const int32_t rows = 6 + kBooks - 1;
  std::vector<int32_t> beyond = random_codes(rows, 15), last = beyond;
  for (const int32_t at : {0, 2 * kBooks + 4, 5 * kBooks}) {
    beyond[static_cast<size_t>(at)] = 5000;
    last[static_cast<size_t>(at)] = 4095;
  }
  EXPECT_EQ(decode_in_calls(model_, beyond, rows, {6}), decode_in_calls(model_, last, rows, {6}));
}

TEST_F(ZacDecode, BindsOnTheFirstCallAndKeepsToItsModel) {
  ZacStream first, second;
  std::vector<float> out;
  const int64_t before = zac_streams_bound();
  ASSERT_TRUE(zac_stream_decode(model_, first, nullptr, 0, 0, out));
  ASSERT_TRUE(zac_stream_decode(model_, second, nullptr, 0, 0, out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(first.stream_id, before + 1);
  EXPECT_EQ(second.stream_id, before + 2);
  // Cache rows: the stage's window plus a whole step of 64 frames at its time scale.
  EXPECT_EQ(first.cache_len, (std::vector<int32_t>{8 + 63, 16 + 127, 32 + 255, 64 + 511, 128 + 1023}));
  EXPECT_EQ(first.k_cache.size(), 5u);

  ZacModel other;
  ASSERT_TRUE(testing::load_written(other, "other.gguf", file_));
  const std::vector<int32_t> codes = random_codes(12, 17);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(zac_stream_decode(other, first, codes.data(), 12, 3, out));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zac: stream used with a different codec model\n");
  ASSERT_TRUE(zac_stream_finish(model_, second, out));
  EXPECT_TRUE(out.empty()) << "a stream that decoded nothing has nothing to flush";
  zac_stream_free(first);
  zac_stream_free(second);
  zac_stream_free(second);
  zac_model_reset(other);
}

TEST_F(ZacDecode, WholeUtterancesEqualStreaming) {
  const int32_t rows = 100;
  const std::vector<int32_t> codes = random_codes(rows, 19);
  struct Case {
    int32_t eos;
    int32_t frames;
  };
  for (const Case c : {Case{-1, 91}, Case{50, 50}}) {
    SCOPED_TRACE(c.eos);
    std::vector<float> whole;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(zac_decode_all(model_, codes.data(), rows, kBooks, c.eos, whole));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("zac: H=100 eos=" + std::to_string(c.eos) + " -> " + std::to_string(c.frames) + " frames, " +
                           std::to_string(2940 * c.frames) + " samples"),
              std::string::npos)
        << printed;
    ASSERT_EQ(whole.size(), size_t{2940} * c.frames);
    if (c.eos >= 0) continue;  // one comparison with streaming is enough (and keeps sanitizer runs short)
    const std::vector<float> streamed = decode_in_calls(model_, codes, rows, {c.frames / 2, c.frames - c.frames / 2});
    ASSERT_EQ(whole.size(), streamed.size());
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(whole[i], streamed[i], 1e-5) << "sample " << i;
  }
  std::vector<float> out;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(zac_decode_all(model_, codes.data(), 9, kBooks, -1, out));
  EXPECT_FALSE(zac_decode_all(model_, codes.data(), 80, 8, -1, out));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zac: no frames to decode (eos=-1, H=9)\nzac: codes have 8 codebooks, expected 10\n");
}

TEST_F(ZacDecode, MovedStreamsCarryOnWhereTheyStopped) {
  const int32_t rows = 10 + kBooks - 1;
  const std::vector<int32_t> codes = random_codes(rows, 21);
  const std::vector<float> whole = decode_in_calls(model_, codes, rows, {10});
  ZacStream source, moved;
  std::vector<float> out;
  ASSERT_TRUE(zac_stream_decode(model_, source, codes.data(), rows, 4, out));
  zac_stream_move_init(moved, source);
  EXPECT_EQ(source.model, nullptr);
  EXPECT_EQ(source.stream_id, 0);
  zac_stream_free(source);
  ASSERT_TRUE(zac_stream_decode(model_, moved, codes.data(), rows, 10, out));
  ASSERT_TRUE(zac_stream_finish(model_, moved, out));
  zac_stream_free(moved);
  ASSERT_EQ(out.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(out[i], whole[i], 1e-5) << "sample " << i;
}

// Streams share their model's step allocator but keep their own caches,
// histories and read-back columns: two streams taking turns on one model,
// one with a longer step in between (a larger graph placed where the last
// one was), each give the samples they give alone.
TEST_F(ZacDecode, StreamsTakingTurnsGiveTheirOwnSamples) {
  const int32_t rows = 40 + kBooks - 1;
  const std::vector<int32_t> codes_a = random_codes(rows, 21), codes_b = random_codes(rows, 22);
  const std::vector<float> alone_a = decode_in_calls(model_, codes_a, rows, {8, 8, 8, 8});
  const std::vector<float> alone_b = decode_in_calls(model_, codes_b, rows, {8, 24, 8});
  ZacStream a, b;
  std::vector<float> out_a, out_b;
  const auto step = [&](ZacStream& s, const std::vector<int32_t>& codes, int32_t target, std::vector<float>& out) {
    EXPECT_TRUE(zac_stream_decode(model_, s, codes.data(), rows, target, out)) << "to frame " << target;
  };
  step(a, codes_a, 8, out_a);
  step(b, codes_b, 8, out_b);
  step(a, codes_a, 16, out_a);
  step(b, codes_b, 32, out_b);
  step(a, codes_a, 24, out_a);
  step(a, codes_a, 32, out_a);
  step(b, codes_b, 40, out_b);
  EXPECT_TRUE(zac_stream_finish(model_, a, out_a));
  EXPECT_TRUE(zac_stream_finish(model_, b, out_b));
  zac_stream_free(a);
  zac_stream_free(b);
  EXPECT_EQ(out_a, alone_a);
  EXPECT_EQ(out_b, alone_b);
}

// A twin decodes with the source's weights on a backend of its own, and its
// reset leaves the source's weights alone.
TEST_F(ZacDecode, ATwinDecodesWithTheSourcesWeights) {
  const int32_t rows = 8 + kBooks - 1;
  const std::vector<int32_t> codes = random_codes(rows, 25);
  ZacModel twin;
  ASSERT_TRUE(zac_model_share(twin, model_));
  // One worker, as every other test loads with: ggml's workers meet in code
  // the thread sanitizer does not see, so more would be reported as races.
  ggml_backend_cpu_set_n_threads(twin.backend, 1);
  EXPECT_FALSE(twin.owns_weights);
  EXPECT_NE(twin.backend, model_.backend);
  EXPECT_EQ(twin.weights_buffer, model_.weights_buffer);
  const std::vector<float> from_twin = decode_in_calls(twin, codes, rows, {8});
  zac_model_reset(twin);
  EXPECT_TRUE(twin.owns_weights);
  EXPECT_EQ(decode_in_calls(model_, codes, rows, {8}), from_twin);
}

// The step's own operations split their work by thread (attention by head and
// query, the inverse transforms by column); every share is computed the same
// way wherever it falls, so three workers give one worker's samples exactly,
// over steps whose windows wrap round the ring caches.
// Not built under ThreadSanitizer: ggml's workers meet in code it does not see.
#if !defined(__SANITIZE_THREAD__)
TEST_F(ZacDecode, ThreeWorkersGiveOneWorkersSamples) {
  const int32_t frames = 75, rows = frames + kBooks - 1;
  const std::vector<int32_t> codes = random_codes(rows, 13);
  ZacModel twin;
  ASSERT_TRUE(zac_model_share(twin, model_));
  ggml_backend_cpu_set_n_threads(twin.backend, 3);
  const std::vector<float> three = decode_in_calls(twin, codes, rows, {64, 11});
  zac_model_reset(twin);
  EXPECT_EQ(decode_in_calls(model_, codes, rows, {64, 11}), three);
}
#endif

}  // namespace
}  // namespace tavro::zezuz
