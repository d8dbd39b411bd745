#include "zezuz_library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fake encoder's embedding is the sample count, the rate and the first sample.
class SpeakerEmbedding : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.handle);
    write_text(dir / "bb.json", R"({"speaker_dim": 8})");
    write_text(dir / "dec.json", "{}");
    write_text(dir / "spk.json", R"({"dim": 8})");
    write_text(dir / "spk-abort.json", R"({"abort": true})");
    write_text(dir / "spk-wide.json", R"({"dim": 9})");
  }
  void TearDown() override {
    for (TzEngine* e : engines) lib.free(e);
  }

  TzEngine* engine(const char* encoder) {
    // These named strings must live until lib.init returns, because p holds bare pointers into
    // them.
    const std::string bb = (dir / "bb.json").string(), dec = (dir / "dec.json").string();
    const std::string spk = encoder ? (dir / encoder).string() : "";
    TzInitParams p{};
    p.abi = TZ_ABI;
    p.backbone_path = bb.c_str();
    p.decoder_path = dec.c_str();
    // A null name gives an engine with no encoder path at all. A name with no file behind it still
    // gives an engine, and the error comes out at the embedding call.
    p.speaker_encoder_path = encoder ? spk.c_str() : nullptr;
    TzEngine* e = lib.init(&p);
    EXPECT_NE(e, nullptr) << lib.last_error();
    engines.push_back(e);
    return e;
  }

  ZezuzLibrary lib{TAVRO_ZEZUZ_FAKE_LIBRARY};
  std::filesystem::path dir = scratch_folder();
  std::vector<TzEngine*> engines;
};

TEST_F(SpeakerEmbedding, BringsTheSampleToARateTheEncoderTakes) {
  TzEngine* e = engine("spk.json");
  struct Case {
    int32_t count, rate;
    float encoded_count, encoded_rate;
  };
  // 48000 samples at 24000 Hz are two seconds, so 32000 at 16000 Hz. 1440000 at 16000 Hz are 90
  // seconds, cut to 60 * 16000 = 960000.
  const Case cases[] = {
      {48000, 24000, 32000, 16000},     // resampled
      {16000, 16000, 16000, 16000},     // as it is
      {44100, 44100, 44100, 44100},     // as it is
      {1440000, 16000, 960000, 16000},  // cut to one minute
  };
  for (const Case& c : cases) {
    const std::vector<float> samples(static_cast<size_t>(c.count), 0.5f);
    std::vector<float> out(8, -1.0f);
    ASSERT_EQ(lib.speaker_embedding(e, samples.data(), c.count, c.rate, out.data()), 0) << lib.last_error();
    EXPECT_EQ(out[0], c.encoded_count) << c.rate;
    EXPECT_EQ(out[1], c.encoded_rate) << c.rate;
  }
}

TEST_F(SpeakerEmbedding, ReportsWhyNoEmbeddingCameOut) {
  const std::vector<float> samples(1600, 0.1f);
  // Nine values leave room for the wide encoder's dimension, and the -1 fill makes a stray write
  // visible.
  std::vector<float> out(9, -1.0f);
  EXPECT_EQ(lib.speaker_embedding(engine("spk.json"), samples.data(), 0, 16000, out.data()), TZ_FAILED);
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: bad arguments");
  EXPECT_EQ(lib.speaker_embedding(engine(nullptr), samples.data(), 1600, 16000, out.data()), TZ_FAILED);
  EXPECT_STREQ(lib.last_error(), "The speaker encoder isn't installed.");
  EXPECT_EQ(lib.speaker_embedding(engine("missing.json"), samples.data(), 1600, 16000, out.data()), TZ_FAILED);
  EXPECT_STREQ(lib.last_error(), "Could not read the voice sample.");
  EXPECT_EQ(lib.speaker_embedding(engine("spk-wide.json"), samples.data(), 1600, 16000, out.data()), TZ_FAILED);
  EXPECT_STREQ(lib.last_error(), "Could not read the voice sample.");
  EXPECT_EQ(out, std::vector<float>(9, -1.0f)) << "the output is written only on success";
}

TEST_F(SpeakerEmbedding, StopsTheEngineAfterAFatalError) {
  TzEngine* e = engine("spk-abort.json");
  const std::vector<float> samples(1600, 0.1f);
  std::vector<float> out(8);
  EXPECT_EQ(lib.speaker_embedding(e, samples.data(), 1600, 16000, out.data()), TZ_STOPPED);
  EXPECT_STREQ(lib.last_error(), "The voice engine had to stop: fake_models.cpp:1: fake fatal error");
  // The second call reports the stored cause in other words.
  EXPECT_EQ(lib.speaker_embedding(e, samples.data(), 1600, 16000, out.data()), TZ_STOPPED);
  EXPECT_STREQ(lib.last_error(), "The voice engine stopped earlier (fake_models.cpp:1: fake fatal error).");
  // A zero count gives TZ_FAILED even on a stopped engine, so the arguments are checked before the
  // stopped state.
  EXPECT_EQ(lib.speaker_embedding(e, samples.data(), 0, 16000, out.data()), TZ_FAILED);
}

}  // namespace
