/*
 * Loads speaker encoder files and checks what the loader prints, what it keeps and what it lets
 * go. Damaged files start as an in-memory SpeakerEncoderFile or a freshly written one, are spoiled
 * in one way, and must be refused with an exact line on stderr. Good files must give an SpkEncoder
 * whose weights, tables, tap ranges and thread count agree with what was generated or asked for.
 * Tests that end with a loaded encoder release it through spk_encoder_reset.
 */
#include "spk_generator.h"
#include "spk_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace tavro::zezuz::testing {
namespace {

// mutate spoils a copy of the generated file. expected receives the untouched original, so a
// message can be built from its real tensor count.
struct LoadCase {
  const char* what;
  std::function<void(SpeakerEncoderFile&)> mutate;
  std::function<std::string(const SpeakerEncoderFile& original)> expected;
};

std::string fixed(const char* line) { return line; }

TEST(SpeakerEncoderLoad, RefusesEachDamagedFileWithItsLine) {
  const SpeakerEncoderFile& original = default_speaker_encoder_file();
  // The metadata cases capture this string by reference, so it has to outlive the loop that calls
  // them.
  const std::string metadata = "spk: unsupported or incomplete MECT-B2 speaker encoder metadata\n";
  const std::vector<LoadCase> cases = {
      {"another architecture", [](SpeakerEncoderFile& f) { f.set(key_string("general.architecture", "zezuz3")); },
       [](const SpeakerEncoderFile&) {
         return fixed("spk: expected mect_spk (tools/convert_gguf.py speaker-encoder)\n");
       }},
      {"sample rate 24000", [](SpeakerEncoderFile& f) { f.set(key_u32("mect_spk.sample_rate", 24000)); },
       [&](const SpeakerEncoderFile&) { return metadata; }},
      {"no positional kernel", [](SpeakerEncoderFile& f) { f.erase_key("mect_spk.pos_kernel"); },
       [&](const SpeakerEncoderFile&) { return metadata; }},
      {"pre-emphasis one unit in the last place off",
       [](SpeakerEncoderFile& f) { f.set(key_f32("mect_spk.preemphasis", std::nextafter(0.97f, 1.0f))); },
       [&](const SpeakerEncoderFile&) { return metadata; }},
      {"pre-emphasis stored as an integer", [](SpeakerEncoderFile& f) { f.set(key_u32("mect_spk.preemphasis", 1)); },
       [&](const SpeakerEncoderFile&) { return metadata; }},
      {"three kernels on 32 input channels",
       [](SpeakerEncoderFile& f) {
         for (const char* name : {"fe.b1.0.cnn.0.conv1.w1", "fe.b1.0.cnn.0.conv1.w2"}) {
           // t is a copy, so push_back may reallocate the tensor list without harming it. With w1
           // and w2 added there are three kernels, and 32 channels don't divide by 3. The tensor
           // count is off as well, yet the layout line is expected, so the layout has to be
           // checked first.
           GeneratedTensor t = f.tensor("fe.b1.0.cnn.0.conv1.w0");
           t.name = name;
           f.tensors.push_back(t);
         }
       },
       [](const SpeakerEncoderFile&) { return fixed("spk: tensor layout does not match MECT_B2\n"); }},
      {"one extra tensor",
       [](SpeakerEncoderFile& f) {
         f.tensors.push_back(GeneratedTensor{"fe.extra", GGML_TYPE_F32, {4}, {1, 2, 3, 4}});
       },
       [](const SpeakerEncoderFile& o) {
         return "spk: tensor count " + std::to_string(o.tensors.size() + 1) + " does not match MECT-B2 architecture (" +
                std::to_string(o.tensors.size()) + ")\n";
       }},
      {"a weight in F16", [](SpeakerEncoderFile& f) { f.tensor("fe.b2.1.attn.q.weight").type = GGML_TYPE_F16; },
       [](const SpeakerEncoderFile&) { return fixed("spk: fe.b2.1.attn.q.weight must be F32\n"); }},
      {"a transposed weight",
       [](SpeakerEncoderFile& f) {
         // Both shapes hold 64 * 2560 = 163840 values, so the size of the data can't reveal the
         // swap; only a comparison of the dimensions can.
         f.tensor("fe.b3.0.rproj.weight").ne = {64, 2560};
       },
       [](const SpeakerEncoderFile&) { return fixed("spk: bad shape: fe.b3.0.rproj.weight\n"); }},
      {"a weight under another name",
       [](SpeakerEncoderFile& f) { f.tensor("fe.b4.2.ln2.bias").name = "fe.b4.2.ln3.bias"; },
       [](const SpeakerEncoderFile&) { return fixed("spk: missing fe.b4.2.ln2.bias\n"); }},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one case's damage out of the next.
    SpeakerEncoderFile file = original;
    c.mutate(file);
    const std::string path = speaker_scratch("damaged.gguf");
    ASSERT_TRUE(write_backbone(path, file));
    SpkEncoder enc;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(spk_encoder_load(enc, path, false, 1));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected(original));
    // A refused load must leave nothing allocated in the encoder, since this test doesn't reset it
    // afterwards.
    EXPECT_EQ(enc.sched, nullptr);
    EXPECT_EQ(enc.weights_buffer, nullptr);
    EXPECT_TRUE(enc.tensors.empty());
  }
}

TEST(SpeakerEncoderLoad, RefusesMissingAndTruncatedFiles) {
  const std::string path = speaker_scratch("truncated.gguf");
  ASSERT_TRUE(write_speaker_encoder(path));
  // The last tensor in the file is the resampling matrix; its end goes.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1000);
  SpkEncoder enc;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(spk_encoder_load(enc, path, false, 1));
  // The matrix takes 160 * 475 * 4 = 304000 bytes, so losing 1000 reaches no earlier tensor and
  // the message names this one.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "spk: read failed: frontend.resample_44100\n");

  const std::string missing = speaker_scratch("absent.gguf");
  ::testing::internal::CaptureStderr();
  // The same encoder is used again, so a refused load must leave it fit for another attempt.
  EXPECT_FALSE(spk_encoder_load(enc, missing, false, 1));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "spk: cannot open GGUF '" + missing + "'\n");
  EXPECT_EQ(enc.sched, nullptr);
}

TEST(SpeakerEncoderLoad, LoadsTheGeneratedFileWithItsTablesOnTheCpu) {
  SpeakerEncoderFile file = default_speaker_encoder_file();
  SpkEncoder enc;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(spk_encoder_load(enc, shared_speaker_encoder(), false, 1));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "spk: loaded " + std::to_string(file.tensors.size()) + " tensors on CPU (MECT-B2, 192-d)\n");
  EXPECT_EQ(enc.tensors.size(), file.tensors.size());
  EXPECT_FALSE(enc.on_gpu);
  // Without a GPU both fields point at one backend, so whoever releases the encoder must free it
  // only once.
  EXPECT_EQ(enc.backend, enc.cpu_backend);
  EXPECT_EQ(enc.window, file.tensor("frontend.window").values);
  EXPECT_EQ(enc.mel_banks.size(), 80u * 257u);
  // Weight data as written.
  const GeneratedTensor& expected = file.tensors[file.tensors.size() / 2];
  std::vector<float> read(expected.values.size());
  // Reads the weight back through the backend, with the size in bytes. F32 data is stored
  // unconverted, so the floats must match exactly.
  ggml_backend_tensor_get(enc.tensors.at(expected.name), read.data(), 0, read.size() * sizeof(float));
  EXPECT_EQ(read, expected.values) << expected.name;
  spk_encoder_reset(enc);
}

TEST(SpeakerEncoderLoad, TapRangesOfTheResamplingRows) {
  const std::string path = speaker_scratch("rows.gguf");
  ASSERT_TRUE(write_speaker_encoder(path, {}, [](SpeakerEncoderFile& f) {
    std::vector<float>& m = f.tensor("frontend.resample_44100").values;
    // Row r starts at r * 475. Row 5 becomes all zeros; row 7 keeps a single NaN at tap 200, which
    // must count as a used tap because NaN isn't equal to zero.
    std::fill_n(m.begin() + 5 * 475, 475, 0.0f);
    std::fill_n(m.begin() + 7 * 475, 475, 0.0f);
    m[7 * 475 + 200] = std::numeric_limits<float>::quiet_NaN();
  }));
  SpkEncoder enc;
  ASSERT_TRUE(load_speaker_encoder(enc, path, 1));
  // The range is half open: first is the first nonzero tap and end is one past the last. Row 0
  // runs from 17 - 16 = 1 to 17 + 16 + 1 = 34. The zero row gives 475 for both, an empty range.
  struct Row {
    int row, first, end;
  };
  // Row 0 is centred on tap 17 and reaches 16 taps either side.
  for (const Row& r : {Row{0, 1, 34}, Row{5, 475, 475}, Row{7, 200, 201}}) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(enc.resample_first[static_cast<size_t>(r.row)], r.first);
    EXPECT_EQ(enc.resample_end[static_cast<size_t>(r.row)], r.end);
  }
  spk_encoder_reset(enc);
}

TEST(SpeakerEncoderLoad, ThreadCountFromTheCallerTheEnvironmentOrTheProcessors) {
  struct Case {
    int32_t requested;
    const char* environment;
    int64_t processors;
    int32_t expected;
  };
  // A positive request wins over the variable: 6 beats "2". With a request of 0 the variable
  // decides, raised to at least 1, so "0" and "-3" both give 1. With neither, the processor count
  // is held between 1 and 64: 128 gives 64 and 0 gives 1.
  for (const Case& c : {Case{6, "2", 8, 6}, Case{0, "0", 8, 1}, Case{0, "-3", 8, 1}, Case{0, "3", 8, 3},
                        Case{0, nullptr, 128, 64}, Case{0, nullptr, 0, 1}, Case{0, nullptr, 5, 5}}) {
    // The null check is needed because a string can't be built from a null pointer.
    SCOPED_TRACE(std::to_string(c.requested) + " " + (c.environment ? c.environment : "unset"));
    EXPECT_EQ(spk_thread_count(c.requested, c.environment, c.processors), c.expected);
  }
  // The loader reads the variable and sets nothing in the environment.
  ScopedEnvironment threads("SPK_THREADS", "0");
  ::unsetenv("RUVIDO_TF32_OVERRIDE");
  SpkEncoder enc;
  // The request of 0 falls through to SPK_THREADS, whose "0" is raised to 1; the request of 6
  // below ignores the variable.
  ASSERT_TRUE(load_speaker_encoder(enc, shared_speaker_encoder(), 0));
  EXPECT_EQ(enc.threads, 1);
  ASSERT_TRUE(load_speaker_encoder(enc, shared_speaker_encoder(), 6));
  EXPECT_EQ(enc.threads, 6);
  EXPECT_EQ(std::getenv("RUVIDO_TF32_OVERRIDE"), nullptr);
  spk_encoder_reset(enc);
}

TEST(SpeakerEncoderLoad, LoadingTwiceKeepsOneSetOfBackendObjects) {
  SpkEncoder enc;
  ASSERT_TRUE(load_speaker_encoder(enc, shared_speaker_encoder()));
  const size_t count = enc.tensors.size();
  // No reset in between: the loader itself has to release the first load.
  ASSERT_TRUE(load_speaker_encoder(enc, shared_speaker_encoder()));
  EXPECT_NE(enc.sched, nullptr);
  EXPECT_EQ(enc.tensors.size(), count);
  // Every weight lives in the second load's one buffer.
  for (const auto& [name, t] : enc.tensors) ASSERT_EQ(t->buffer, enc.weights_buffer) << name;
  // Tables must be replaced, not appended to; appending would leave 800 window values here.
  EXPECT_EQ(enc.window.size(), 400u);
  EXPECT_EQ(enc.resample_matrix.size(), 160u * 475u);
  spk_encoder_reset(enc);
  EXPECT_EQ(enc.sched, nullptr);
  EXPECT_EQ(enc.cpu_backend, nullptr);
  EXPECT_TRUE(enc.tensors.empty() && enc.window.empty() && enc.resample_matrix.empty());
}

}  // namespace
}  // namespace tavro::zezuz::testing
