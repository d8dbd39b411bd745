#include "fake_ort_control.hpp"
#include "voice_models.hpp"

#include <tavro_tinyvoca/ort/ort.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace tavro::tinyvoca {
namespace {

using test::FakeOrtCounts;
using test::FakeOrtFailures;

std::vector<std::uint8_t> bytes(const char* text) { return {text, text + std::strlen(text)}; }

// The model's inputs for n tokens.
std::vector<OrtInput> voiceInputs(const std::vector<std::int64_t>& tokens, const std::vector<std::int64_t>& stress,
                                  std::int64_t voice) {
  const auto n = static_cast<std::int64_t>(tokens.size());
  return {{"tokens", {1, n}, tokens, std::nullopt},
          {"stress", {1, n}, stress, std::nullopt},
          {"voice", {1}, std::vector<std::int64_t>{voice}, std::nullopt},
          {"speed", {1}, std::nullopt, std::vector<float>{1.0f}},
          {"pitch_shift", {1}, std::nullopt, std::vector<float>{0.0f}},
          {"pitch_range", {1}, std::nullopt, std::vector<float>{1.0f}}};
}

void expectAllReleased(const FakeOrtCounts& counts) {
  for (int kind : {test::kStatus, test::kSessionOptions, test::kValue, test::kTypeAndShape}) {
    EXPECT_EQ(counts.created[kind], counts.released[kind]) << "kind " << kind;
  }
  EXPECT_EQ(counts.statusesReleasedUnread, 0);
  EXPECT_EQ(counts.valuesAfterTheirBuffer, 0);
}

TEST(OrtBinding, ARuntimeWithoutVersion17IsNamedWithItsVersion) {
  test::controlFakeOrt({.noVersion17 = 1});
  try {
    Ort::load(TAVRO_FAKE_ORT);
    FAIL() << "the binding was made";
  } catch (const OrtException& error) {
    EXPECT_EQ(error.describe(), "OrtException: ONNX Runtime 1.14.1 has no API version 17");
  }
}

TEST(OrtBinding, AStatusIsReleasedAfterItsMessageIsRead) {
  test::controlFakeOrt({});
  auto ort = Ort::load(TAVRO_FAKE_ORT);
  EXPECT_EQ(ort->version(), "1.30.0");
  const auto model = bytes("bad model");
  EXPECT_THROW(
      {
        try {
          ort->session(model, 3);
        } catch (const OrtException& error) {
          EXPECT_STREQ(error.what(), "the model could not be parsed");
          throw;
        }
      },
      OrtException);
  const FakeOrtCounts counts = test::fakeOrtCounts();
  EXPECT_EQ(counts.created[test::kStatus], 1);
  EXPECT_EQ(counts.created[test::kSessionOptions], 1);
  expectAllReleased(counts);
  EXPECT_EQ(counts.lastIntraThreads, 3);
}

TEST(OrtBinding, ARunCopiesBothOutputsAndKeepsNothingOfTheRuntime) {
  test::controlFakeOrt({});
  auto ort = Ort::load(TAVRO_FAKE_ORT);
  auto session = ort->session(bytes("model"), 2);
  const OrtOutputs outputs = session->run(voiceInputs({4, 5}, {0, 1}, 1));
  EXPECT_EQ(outputs.audio, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(outputs.durations, (std::vector<std::int64_t>{10, 11, 12}));
  const FakeOrtCounts counts = test::fakeOrtCounts();
  EXPECT_EQ(counts.created[test::kValue], 8);  // six inputs, two outputs
  expectAllReleased(counts);
}

struct FailedRun {
  const char* name;
  FakeOrtFailures failures;
  const char* message;
};

class OrtFailedRun : public testing::TestWithParam<FailedRun> {};

TEST_P(OrtFailedRun, LeaksNothing) {
  test::controlFakeOrt(GetParam().failures);
  auto ort = Ort::load(TAVRO_FAKE_ORT);
  auto session = ort->session(bytes("model"), 1);
  try {
    session->run(voiceInputs({4, 5}, {0, 1}, 0));
    FAIL() << "the run succeeded";
  } catch (const OrtException& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
  expectAllReleased(test::fakeOrtCounts());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OrtFailedRun,
    testing::Values(FailedRun{"Run", {.failRun = 1}, "the run failed on request"},
                    FailedRun{"ElementCount", {.failElementCount = 1}, "the shape has a symbolic dimension"},
                    FailedRun{"AudioOfAnotherType", {.wrongAudioType = 1}, "the output audio is not float32"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrtBinding, InputsThatDoNotFitTheirShapeFailBeforeAnyTensorIsMade) {
  test::controlFakeOrt({});
  auto ort = Ort::load(TAVRO_FAKE_ORT);
  auto session = ort->session(bytes("model"), 1);
  auto noData = voiceInputs({4}, {0}, 0);
  noData[2].int64Data.reset();
  auto tooShort = voiceInputs({4, 5}, {0}, 0);
  const std::vector<std::pair<std::vector<OrtInput>, std::string>> cases{
      {noData, "the input voice has no data"},
      {tooShort, "the input stress does not fit its shape"},
  };
  for (const auto& [inputs, message] : cases) {
    try {
      session->run(inputs);
      ADD_FAILURE() << message;
    } catch (const OrtException& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  const FakeOrtCounts counts = test::fakeOrtCounts();
  EXPECT_EQ(counts.created[test::kValue], 3);  // tokens twice, then stress of the first case
  expectAllReleased(counts);
}

TEST(OrtBinding, TheLastSessionTakesTheEnvironmentAndMemoryDescriptionWithIt) {
  test::controlFakeOrt({});
  {
    auto ort = Ort::load(TAVRO_FAKE_ORT);
    auto session = ort->session(bytes("model"), 1);
    session->run(voiceInputs({4}, {0}, 0));
    ort.reset();
    const FakeOrtCounts live = test::fakeOrtCounts();
    EXPECT_EQ(live.released[test::kSession], 0);
    EXPECT_EQ(live.released[test::kEnv], 0);
  }
  const FakeOrtCounts counts = test::fakeOrtCounts();
  for (int kind : {test::kEnv, test::kSession, test::kMemoryInfo}) {
    EXPECT_EQ(counts.created[kind], 1) << "kind " << kind;
    EXPECT_EQ(counts.released[kind], 1) << "kind " << kind;
  }
}

TEST(OrtBinding, AThreadKeepsItsFirstBindingWhateverPathComesLater) {
  std::shared_ptr<Ort> first;
  std::shared_ptr<Ort> second;
  std::thread worker([&] {
    first = Ort::open(TAVRO_FAKE_ORT);
    second = Ort::open("/nowhere/libonnxruntime.so.1");
  });
  worker.join();
  EXPECT_EQ(first, second);
}

// The real runtime over the stand-in models.
TEST(OrtRuntime, RunsAModelAndCopiesItsOutputs) {
  TINYVOCA_REQUIRE_MODELS();
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  auto session = ort->session(test::modelBytes("ramp.ort"), 2);
  const OrtOutputs outputs = session->run(voiceInputs({5, 6, 7}, {1, 0, 2}, 1));
  EXPECT_EQ(outputs.durations, (std::vector<std::int64_t>{6, 6, 9}));
  ASSERT_EQ(outputs.audio.size(), 300u);
  for (std::size_t i : {0u, 1u, 150u, 299u}) EXPECT_FLOAT_EQ(outputs.audio[i], static_cast<float>(i) * 0.0001f * 2);
}

TEST(OrtRuntime, AnInt64InputWithFloatDataToo) {
  TINYVOCA_REQUIRE_MODELS();
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  auto session = ort->session(test::modelBytes("ramp.ort"), 1);
  auto inputs = voiceInputs({5}, {1}, 0);
  inputs[0].floatData = std::vector<float>{9.0f};
  EXPECT_EQ(session->run(inputs).durations, (std::vector<std::int64_t>{6}));
}

TEST(OrtRuntime, ErrorsCarryTheRuntimesMessage) {
  TINYVOCA_REQUIRE_MODELS();
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  auto session = ort->session(test::modelBytes("ramp.ort"), 1);
  auto inputs = voiceInputs({5}, {1}, 0);
  inputs[1].name = "strezz";
  try {
    session->run(inputs);
    FAIL() << "the run succeeded";
  } catch (const OrtException& error) {
    const std::string text = error.describe();
    EXPECT_EQ(text.rfind("OrtException: ", 0), 0u) << text;
    EXPECT_NE(text.find("strezz"), std::string::npos) << text;
  }
  const auto notAModel = bytes("not a model at all");
  EXPECT_THROW(ort->session(notAModel, 1), OrtException);
}

TEST(OrtRuntime, OutputsOfAnotherElementTypeAreRefused) {
  TINYVOCA_REQUIRE_MODELS();
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  const std::vector<std::pair<std::string, std::string>> cases{
      {"int_audio.ort", "the output audio is not float32"},
      {"float_durations.ort", "the output durations is not int64"},
  };
  for (const auto& [model, message] : cases) {
    auto session = ort->session(test::modelBytes(model), 1);
    try {
      session->run(voiceInputs({5, 6}, {0, 0}, 0));
      ADD_FAILURE() << model;
    } catch (const OrtException& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
