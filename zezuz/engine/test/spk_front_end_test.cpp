/*
 * Checks the step from audio samples to the filterbank matrix and its normalised form: against a
 * NumPy script, at the shortest and longest lengths, on constant input and with an observer that
 * refuses. The tests read one generated encoder, loaded once for the suite. The NumPy comparison
 * goes through a scratch folder, where the test puts the encoder's tables and the samples and
 * later finds the script's matrices.
 */
#include "spk_generator.h"
#include "spk_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tavro::zezuz::testing {
namespace {

class SpeakerFrontEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Allocated before the load is asserted, so TearDownTestSuite has an object to reset even when
    // loading fails.
    encoder_ = new SpkEncoder;
    ASSERT_TRUE(load_speaker_encoder(*encoder_, shared_speaker_encoder()));
  }
  static void TearDownTestSuite() {
    spk_encoder_reset(*encoder_);
    delete encoder_;
  }

  // The front end's frames, or -1 with its message in printed.
  static int32_t frames(const float* samples, int64_t n, int32_t rate, std::string& printed,
                        const SpkEncoder* enc = nullptr) {
    // The message is captured whole, so a caller can compare it exactly and also notice output on
    // a successful run. The empty braces in the call pass no observer.
    SpkFeatures features;
    ::testing::internal::CaptureStderr();
    const bool ok = spk_front_end(enc ? *enc : *encoder_, samples, n, rate, {}, features);
    printed = ::testing::internal::GetCapturedStderr();
    return ok ? features.frames : -1;
  }

  static SpkEncoder* encoder_;
};

SpkEncoder* SpeakerFrontEnd::encoder_ = nullptr;

void write_floats(const std::filesystem::path& path, const std::vector<float>& values) {
  // Raw floats in the machine's byte order with no header, so the reader takes the count from the
  // file size.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
}

std::vector<float> read_floats(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The file was opened at its end, so tellg gives its size in bytes; seekg must go back to the
  // start before the read.
  std::vector<float> values(static_cast<size_t>(in.tellg()) / sizeof(float));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
  return values;
}

TEST_F(SpeakerFrontEnd, EqualsTheNumpyVersionOnNoise) {
  const std::filesystem::path dir = speaker_scratch("numpy");
  std::filesystem::create_directories(dir);
  // Handing over the encoder's own tables leaves the arithmetic as the thing compared, not two
  // ways of making a window or a filter.
  write_floats(dir / "window.f32", encoder_->window);
  write_floats(dir / "mel_banks.f32", encoder_->mel_banks);
  write_floats(dir / "resample.f32", encoder_->resample_matrix);
  for (const int32_t rate : {16000, 44100}) {
    SCOPED_TRACE(rate);
    const std::vector<float> samples = noise(static_cast<size_t>(3 * rate), static_cast<uint32_t>(rate));
    write_floats(dir / "samples.f32", samples);
    const std::string command =
        std::string(TAVRO_PYTHON3) + " " + TAVRO_SPK_NUMPY + " " + dir.string() + " " + std::to_string(rate);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    SpkFeatures features;
    std::vector<std::string> offered;
    const SpkTap tap = [&](const char* name, const float*, int32_t rows, int32_t cols) {
      offered.push_back(std::string(name) + " " + std::to_string(rows) + "x" + std::to_string(cols));
      return true;
    };
    ASSERT_TRUE(spk_front_end(*encoder_, samples.data(), static_cast<int64_t>(samples.size()), rate, tap, features));
    // Three seconds are 48000 samples at 16000 Hz, whichever rate they came in at. With 400-sample
    // frames every 160 samples that is 1 + (48000 - 400) / 160 = 298, rounded down.
    EXPECT_EQ(features.frames, 298);
    EXPECT_EQ(offered, (std::vector<std::string>{"fbank 298x80", "fbank_cmn 298x80"}));
    const std::vector<float> fbank = read_floats(dir / "fbank.f32");
    const std::vector<float> normalised = read_floats(dir / "fbank_cmn.f32");
    ASSERT_EQ(fbank.size(), features.fbank.size());
    ASSERT_EQ(normalised.size(), features.normalised.size());
    EXPECT_LT(relative_error(features.fbank, fbank), 1e-4);
    // Band 5 of frame 17: input holds 298 frames for each band, normalised holds 80 bands for each
    // frame.
    EXPECT_LT(relative_error(features.normalised, normalised), 1e-4);
    // The network's input is the normalised matrix transposed.
    EXPECT_EQ(features.input[5 * 298 + 17], features.normalised[17 * 80 + 5]);
  }
}

TEST_F(SpeakerFrontEnd, FrameCountsAndRefusals) {
  const std::string too_short = "spk: audio shorter than 25 ms\n";
  const std::string bad_input = "spk: need mono float32 audio at 44100 or 16000 Hz\n";
  struct Case {
    int32_t rate;
    int64_t n;
    int32_t frames;
    std::string message;
  };
  const std::vector<float> samples = noise(70 * 44100, 3);
  // 400 samples fill one frame and 560 = 400 + 160 fill two. At 44100 Hz, 1100 samples make 399.1
  // at 16000 Hz, rounded up to 400, while 1099 make 398.7 and fall one short. Sixty-one seconds
  // are cut to sixty: 1 + (960000 - 400) / 160 = 5998, where the uncut input would give 6098.
  for (const Case& c :
       {Case{16000, 399, -1, too_short}, Case{16000, 400, 1, {}}, Case{16000, 560, 2, {}},
        Case{44100, 1099, -1, too_short}, Case{44100, 1100, 1, {}}, Case{16000, 61 * 16000, 5998, {}},
        Case{44100, 61 * 44100, 5998, {}}, Case{24000, 24000, -1, bad_input}, Case{16000, 0, -1, bad_input}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.n) + " samples");
    std::string printed;
    EXPECT_EQ(frames(samples.data(), c.n, c.rate, printed), c.frames);
    EXPECT_EQ(printed, c.message);
  }
  std::string printed;
  EXPECT_EQ(frames(nullptr, 1600, 16000, printed), -1);
  EXPECT_EQ(printed, bad_input);
  // A default-constructed encoder has no tables loaded; it must be refused with the same message
  // as a null pointer or a wrong rate.
  SpkEncoder never_loaded;
  EXPECT_EQ(frames(samples.data(), 1600, 16000, printed, &never_loaded), -1);
  EXPECT_EQ(printed, bad_input);
}

TEST_F(SpeakerFrontEnd, ConstantInputIsSilenceAfterTheFrameMeans) {
  for (const float level : {0.3f, -0.7f, 0.0f}) {
    SCOPED_TRACE(level);
    const std::vector<float> samples(1600, level);
    SpkFeatures features;
    ASSERT_TRUE(spk_front_end(*encoder_, samples.data(), 1600, 16000, {}, features));
    // 1 + (1600 - 400) / 160 = 8 frames, rounded down.
    ASSERT_EQ(features.frames, 8);
    // With its mean taken away a constant frame has no energy, so each band sits at the log floor:
    // ln(1.1920929e-07) = -15.942385. Equal frames then normalise to exactly zero.
    for (float v : features.fbank) ASSERT_NEAR(v, -15.942385f, 1e-6f);
    for (float v : features.normalised) ASSERT_EQ(v, 0.0f);
  }
}

TEST_F(SpeakerFrontEnd, ObserverRefusalStopsTheFrontEnd) {
  const std::vector<float> samples = noise(16000, 4);
  for (const char* refused : {"fbank", "fbank_cmn"}) {
    SCOPED_TRACE(refused);
    std::vector<std::string> offered;
    const SpkTap tap = [&](const char* name, const float*, int32_t, int32_t) {
      offered.emplace_back(name);
      // The name is recorded before the answer is given, so the refused one is also in the list
      // and must be its last entry.
      return offered.back() != refused;
    };
    SpkFeatures features;
    EXPECT_FALSE(spk_front_end(*encoder_, samples.data(), 16000, 16000, tap, features));
    EXPECT_EQ(offered.back(), refused);
  }
}

}  // namespace
}  // namespace tavro::zezuz::testing
