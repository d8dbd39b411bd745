#include "fake_gate.h"
#include "zezuz_library.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <atomic>
#include <fstream>

namespace {

using nlohmann::json;

// A job on fake models: K = 4 codebooks, 3 prefix rows, a 44,100 Hz decoder
// whose hop of 2,940 samples makes exactly 1,600 samples at 24,000 Hz.
class SpeechJobs : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lib.handle); }
  void TearDown() override {
    if (job) lib.job_free(job);
    if (engine) lib.free(engine);
  }

  void load(json backbone, json decoder = json::object()) {
    backbone["log"] = (dir / "backbone.log").string();
    decoder["log"] = (dir / "decoder.log").string();
    write_text(dir / "bb.json", backbone.dump());
    write_text(dir / "dec.json", decoder.dump());
    bb_path = (dir / "bb.json").string();
    dec_path = (dir / "dec.json").string();
    TzInitParams p{};
    p.abi = TZ_ABI;
    p.backbone_path = bb_path.c_str();
    p.decoder_path = dec_path.c_str();
    engine = lib.init(&p);
    ASSERT_NE(engine, nullptr) << lib.last_error();
  }

  TzTtsParams params(const char* text, const char* language = nullptr) {
    TzTtsParams p{};
    p.abi = TZ_ABI;
    p.text = text;
    p.language = language;
    p.seed = 42;
    return p;
  }

  // Reads the job to its end; returns the final code. A job that gives
  // neither a sample nor its end for a minute hangs: that fails the test
  // instead of holding it for ever.
  int32_t read_all(std::vector<float>& samples) {
    float buffer[1000];
    for (int empty_reads = 0; empty_reads < 6;) {
      const int32_t n = lib.read(job, buffer, 1000, 10000);
      if (n < 0) return n;
      empty_reads = n == 0 ? empty_reads + 1 : 0;
      samples.insert(samples.end(), buffer, buffer + n);
    }
    ADD_FAILURE() << "the job gave nothing for a minute";
    return 0;
  }

  // Reads until the first samples have come.
  void read_some(std::vector<float>& samples) {
    float buffer[1000];
    for (int reads = 0; samples.empty(); ++reads) {
      ASSERT_LT(reads, 6) << "the job gave nothing for a minute";
      const int32_t n = lib.read(job, buffer, 1000, 10000);
      ASSERT_GE(n, 0) << lib.last_error();
      samples.insert(samples.end(), buffer, buffer + n);
    }
  }

  // The fake backbone's gate; a decoder stream scripted to release it writes
  // a byte when it goes.
  std::string make_gate() {
    const std::string path = (dir / "gate").string();
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  std::vector<json> log(const char* name) {
    std::vector<json> lines;
    std::ifstream in(dir / name);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  ZezuzLibrary lib{TAVRO_ZEZUZ_FAKE_LIBRARY};
  std::filesystem::path dir = scratch_folder();
  std::string bb_path, dec_path;
  TzEngine* engine = nullptr;
  TzJob* job = nullptr;
};

TEST_F(SpeechJobs, DeliversTheDecodedFramesAt24kHz) {
  load({{"steps", 40}});
  TzTtsParams p = params("Some text that is long enough to speak in full.");
  job = lib.start(engine, &p);
  ASSERT_NE(job, nullptr) << lib.last_error();
  std::vector<float> samples;
  EXPECT_EQ(read_all(samples), TZ_END);
  // 3 prefix rows and 40 steps complete 40 frames; the 37 after the prefix are heard.
  EXPECT_EQ(samples.size(), 37u * 1600u);
  EXPECT_NEAR(samples[samples.size() / 2], 0.25f, 1e-4f);
  EXPECT_EQ(lib.read(job, samples.data(), 1, 0), TZ_END);
  TzStats stats{};
  lib.job_stats(job, &stats);
  EXPECT_EQ(stats.frames, 40);
  EXPECT_EQ(stats.samples, static_cast<int32_t>(samples.size()));
  EXPECT_GE(stats.totalMs, stats.firstAudioMs);
  EXPECT_GT(stats.firstAudioMs, 0);
  lib.job_free(job);
  job = nullptr;

  const std::vector<json> generated = log("backbone.log");
  ASSERT_EQ(generated.size(), 3u);
  EXPECT_EQ(generated[1]["seed"], 42);
  EXPECT_EQ(generated[1]["cfg"], 1.0);  // 0 becomes 1
  EXPECT_EQ(generated[1]["topk"], 80);
  EXPECT_EQ(generated[0]["silence"], 3);
  EXPECT_EQ(generated[2]["steps_run"], 40);
}

TEST_F(SpeechJobs, DecodesInChunksThatFollowTheSchedule) {
  // The backbone waits for the decoder at each step count where the schedule
  // makes a chunk due, so the decoder never sees more frames than that. With
  // 3 prefix rows and 4 codebooks, each prefix frame is decoded alone as soon
  // as its codes are complete (frame f after step f + 1), then the first heard
  // frame; then chunks grow by the frames decoded after the prefix, up to 15;
  // the last takes the rest.
  load({{"steps", 60}, {"wait_for_decode_after", {1, 2, 3, 4, 6, 10, 18, 33, 48}}});
  TzTtsParams p = params("A text long enough not to count as short at all.");
  job = lib.start(engine, &p);
  ASSERT_NE(job, nullptr);
  std::vector<float> samples;
  ASSERT_EQ(read_all(samples), TZ_END);
  lib.job_free(job);
  job = nullptr;

  const std::vector<json> calls = log("decoder.log");
  ASSERT_FALSE(calls.empty());
  std::vector<std::pair<int32_t, int32_t>> chunks;
  for (size_t i = 0; i + 1 < calls.size(); ++i) chunks.emplace_back(calls[i]["decode"][0], calls[i]["decode"][1]);
  const std::vector<std::pair<int32_t, int32_t>> schedule{{0, 1},  {1, 2},   {2, 3},   {3, 4},   {4, 6},
                                                          {6, 10}, {10, 18}, {18, 33}, {33, 48}, {48, 60}};
  EXPECT_EQ(chunks, schedule);
  EXPECT_EQ(calls.back()["finish"], 60);
}

TEST_F(SpeechJobs, StopsAtTheEndOfAudio) {
  // End of audio in codebook 3 at step 40 with 3 prefix rows: frame 40.
  load({{"steps", 200}, {"eoa_step", 40}, {"eoa_codebook", 3}});
  TzTtsParams p = params("A sentence that the fake model ends early on purpose.");
  job = lib.start(engine, &p);
  std::vector<float> samples;
  ASSERT_EQ(read_all(samples), TZ_END);
  EXPECT_EQ(samples.size(), 37u * 1600u);
}

TEST_F(SpeechJobs, FailsWithTheRightCodeAndMessage) {
  struct Case {
    const char* name;
    json backbone;
    json decoder;
    int32_t frame_limit;
    int32_t code;
    std::string message;
  };
  const Case cases[] = {
      {"frame limit", {{"steps", 40}}, json::object(), 10, TZ_FAILED, "The text is too long for one go."},
      {"prompt", {{"prompt_error", "bad text"}}, json::object(), 0, TZ_FAILED, "Could not read the text: bad text"},
      {"generation",
       {{"steps", 40}, {"fail_generation", true}},
       json::object(),
       0,
       TZ_FAILED,
       "Speech generation failed."},
      {"no speech",
       {{"steps", 40}, {"eoa_step", 0}},
       json::object(),
       0,
       TZ_FAILED,
       "The voice engine made no speech for this text."},
      {"decoder", {{"steps", 40}}, {{"fail", true}}, 0, TZ_FAILED, "Decoding the speech failed."},
      {"context", {{"steps", 40}, {"context", 30}}, json::object(), 0, TZ_FAILED, "The text is too long for one go."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.backbone, c.decoder);
    TzTtsParams p = params("Enough words here to avoid the short text handling.");
    p.frame_limit = c.frame_limit;
    job = lib.start(engine, &p);
    ASSERT_NE(job, nullptr);
    std::vector<float> samples;
    EXPECT_EQ(read_all(samples), c.code);
    EXPECT_EQ(lib.last_error(), c.message);
    lib.job_free(job);
    job = nullptr;
    lib.free(engine);
    engine = nullptr;
  }
}

TEST_F(SpeechJobs, CancelsWhenTheCallersFlagIsSet) {
  load({{"steps", 1000}});
  int32_t cancel = 1;
  TzTtsParams p = params("This job is cancelled before its first step.");
  p.cancel_flag = reinterpret_cast<intptr_t>(&cancel);
  job = lib.start(engine, &p);
  std::vector<float> samples;
  EXPECT_EQ(read_all(samples), TZ_CANCELLED);
  EXPECT_STREQ(lib.last_error(), "Cancelled.");
  EXPECT_EQ(lib.read(job, samples.data() ? samples.data() : &p.cfg_scale, 1, 0), TZ_CANCELLED);
}

TEST_F(SpeechJobs, CancelsARunningJobWhenTheCallersFlagIsSet) {
  // The backbone stops before step 100 of 1,000 until the flag is set.
  const std::string gate = make_gate();
  load({{"steps", 1000}, {"gate", gate}, {"gate_step", 100}});
  int32_t cancel = 0;
  TzTtsParams p = params("This job is cancelled while it speaks.");
  p.cancel_flag = reinterpret_cast<intptr_t>(&cancel);
  job = lib.start(engine, &p);
  ASSERT_NE(job, nullptr) << lib.last_error();
  std::vector<float> samples;
  read_some(samples);
  std::atomic_ref<int32_t>(cancel).store(1, std::memory_order_relaxed);
  release_gate(gate);  // unless the backbone saw the flag before it got there

  EXPECT_EQ(read_all(samples), TZ_CANCELLED);
  EXPECT_STREQ(lib.last_error(), "Cancelled.");
  // No frame after the 97 before the gate is heard; a full run has 997.
  EXPECT_LE(samples.size(), 97u * 1600u);
  // Nor is one generated: the backbone stops at its first step after the
  // gate instead of running on unheard to step 1,000. The job can end before
  // its generation thread has written its last line; freeing the job waits
  // for that thread.
  lib.job_free(job);
  job = nullptr;
  const std::vector<json> generated = log("backbone.log");
  ASSERT_FALSE(generated.empty());
  EXPECT_LE(generated.back().value("steps_run", 1000), 101);
}

TEST_F(SpeechJobs, FreesARunningJob) {
  // The backbone stops before step 100 of 1,000 until the job's decoder
  // stream goes, which only freeing the job brings about.
  const std::string gate = make_gate();
  load({{"steps", 1000}, {"gate", gate}, {"gate_step", 100}}, {{"releases_gate", gate}});
  TzTtsParams p = params("This job is freed while it speaks.");
  job = lib.start(engine, &p);
  ASSERT_NE(job, nullptr) << lib.last_error();
  std::vector<float> samples;
  read_some(samples);
  lib.job_free(job);
  job = nullptr;

  const std::vector<json> calls = log("decoder.log");
  ASSERT_FALSE(calls.empty());
  EXPECT_FALSE(calls.back().contains("finish")) << "the stream went without finishing";
  EXPECT_LE(calls.back()["decode"][1], 100) << "no frame after the gate was decoded";
  // The engine is free for the next job.
  job = lib.start(engine, &p);
  EXPECT_NE(job, nullptr) << lib.last_error();
}

TEST_F(SpeechJobs, ServesOneJobAtATime) {
  load({{"steps", 40}});
  TzTtsParams p = params("The first job keeps the engine until it is freed.");
  job = lib.start(engine, &p);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(lib.start(engine, &p), nullptr);
  EXPECT_STREQ(lib.last_error(), "The voice engine is busy.");
  std::vector<float> samples;
  EXPECT_EQ(read_all(samples), TZ_END);
  lib.job_free(job);
  job = lib.start(engine, &p);
  EXPECT_NE(job, nullptr) << lib.last_error();
}

TEST_F(SpeechJobs, RefusesBadArguments) {
  load({{"steps", 40}});
  TzTtsParams p = params(nullptr);
  EXPECT_EQ(lib.start(engine, &p), nullptr);
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: bad arguments");
  float buffer[4];
  EXPECT_EQ(lib.read(nullptr, buffer, 4, 0), TZ_FAILED);
  p = params("Text.");
  job = lib.start(engine, &p);
  EXPECT_EQ(lib.read(job, buffer, 0, 0), TZ_FAILED);
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: bad arguments");
}

TEST_F(SpeechJobs, StopsTheEngineAfterAFatalErrorInAWorker) {
  for (const bool in_decoder : {false, true}) {
    SCOPED_TRACE(in_decoder ? "decoder" : "generation");
    load(in_decoder ? json{{"steps", 40}} : json{{"steps", 40}, {"abort_step", 5}},
         in_decoder ? json{{"abort_call", 1}} : json::object());
    TzTtsParams p = params("A text during which the tensor library fails.");
    job = lib.start(engine, &p);
    std::vector<float> samples;
    EXPECT_EQ(read_all(samples), TZ_STOPPED);
    EXPECT_STREQ(lib.last_error(), "The voice engine had to stop: fake_models.cpp:1: fake fatal error");
    lib.job_free(job);
    job = lib.start(engine, &p);
    EXPECT_EQ(job, nullptr);
    EXPECT_STREQ(lib.last_error(), "The voice engine stopped earlier (fake_models.cpp:1: fake fatal error).");
    lib.free(engine);  // left allocated: the engine is not trusted any more
    engine = nullptr;
  }
}

TEST_F(SpeechJobs, SpeaksAShortTextWithPauseAndFiller) {
  load({{"steps", 200}, {"pause_buckets", 2}});
  TzTtsParams p = params("Hello", "en_us");
  job = lib.start(engine, &p);
  std::vector<float> samples;
  ASSERT_EQ(read_all(samples), TZ_END);
  lib.job_free(job);
  job = nullptr;
  const std::vector<json> lines = log("backbone.log");
  EXPECT_EQ(lines[0]["prompt"], "Hello\xEE\x80\x84 Seven birds flew over the quiet river.");
  EXPECT_EQ(lines[1]["max_steps"], 4 + 61);
  // Never-silent frames are cut after the 60th frame.
  EXPECT_EQ(samples.size(), 60u * 1600u);
}

TEST_F(SpeechJobs, TreatsAWordWithoutAFillerAsOrdinaryText) {
  load({{"steps", 20}});
  TzTtsParams p = params("Hello", "yue");
  job = lib.start(engine, &p);
  std::vector<float> samples;
  ASSERT_EQ(read_all(samples), TZ_END);
  lib.job_free(job);
  job = nullptr;
  const std::vector<json> lines = log("backbone.log");
  EXPECT_EQ(lines[0]["prompt"], "Hello");
  EXPECT_EQ(lines[1]["max_steps"], 150);
}

}  // namespace
