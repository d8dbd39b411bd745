/*
 * Tests the ONNX Runtime binding twice over. The OrtBinding and OrtFailedRun tests load a fake
 * runtime that can be told to fail and that counts the objects it creates and releases; they check
 * ownership, order of release and error paths. The OrtRuntime tests load the real library and
 * check values and messages that only a real model can give. A test of the fake sets its behaviour
 * with controlFakeOrt before it loads the library, and reads the counts after the step in
 * question.
 */
#include "fake_ort_control.hpp"
#include "voice_models.hpp"

#include <tavro_tinyvoca/ort/ort.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <thread>

namespace tavro::tinyvoca {
namespace {

using test::FakeOrtCounts;
using test::FakeOrtFailures;

// Copies the characters without the terminating zero.
std::vector<std::uint8_t> bytes(const char* text) { return {text, text + std::strlen(text)}; }

// The model's inputs for n tokens, over data this object keeps.
class VoiceInputs {
 public:
  // The shape {1, n} comes from tokens_ after the move, so tokens_ has to be declared before
  // matrix_. Stress shares that shape whatever its own length, which is how a test gets an input
  // that does not fit.
  VoiceInputs(std::vector<std::int64_t> tokens, std::vector<std::int64_t> stress, std::int64_t voice)
      : tokens_(std::move(tokens)),
        stress_(std::move(stress)),
        voice_{voice},
        matrix_{1, static_cast<std::int64_t>(tokens_.size())},
        list{{"tokens", matrix_, tokens_, std::nullopt},     {"stress", matrix_, stress_, std::nullopt},
             {"voice", single_, voice_, std::nullopt},       {"speed", single_, std::nullopt, speed_},
             {"pitch_shift", single_, std::nullopt, shift_}, {"pitch_range", single_, std::nullopt, range_}} {}
  // The entries of list refer to this object's arrays, so a copy would still point into the
  // original.
  VoiceInputs(const VoiceInputs&) = delete;
  VoiceInputs& operator=(const VoiceInputs&) = delete;

 private:
  std::vector<std::int64_t> tokens_;
  std::vector<std::int64_t> stress_;
  std::array<std::int64_t, 1> voice_;
  std::array<std::int64_t, 2> matrix_;
  std::array<std::int64_t, 1> single_{1};
  std::array<float, 1> speed_{1.0f};
  std::array<float, 1> shift_{0.0f};
  std::array<float, 1> range_{1.0f};

 public:
  // Declared last because members are initialised in order of declaration and the entries refer to
  // the arrays above. It is public so that tests can spoil single entries by index: 0 is tokens, 1
  // stress, 2 voice.
  std::vector<OrtInput> list;
};

// Copies a span into a vector, since spans have no == to compare them with.
template <typename T>
std::vector<T> listOf(std::span<const T> values) {
  return {values.begin(), values.end()};
}

// Environment, session and memory description are left out, because callers use this while their
// Ort, and sometimes their session, is still alive.
void expectAllReleased(const FakeOrtCounts& counts) {
  for (int kind : {test::kStatus, test::kSessionOptions, test::kValue, test::kTypeAndShape}) {
    EXPECT_EQ(counts.created[kind], counts.released[kind]) << "kind " << kind;
  }
  // Equal totals say nothing about order, so two more counters must stay at zero.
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
  // The inner catch checks the message and throws again, so that the outer check also fails if
  // nothing was thrown at all.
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
  // The session options were made before the model was refused, and must be released on that path
  // too.
  EXPECT_EQ(counts.created[test::kSessionOptions], 1);
  expectAllReleased(counts);
  EXPECT_EQ(counts.lastIntraThreads, 3);
}

TEST(OrtBinding, ARunHandsBothOutputsOverAndTheyGoWithTheResult) {
  test::controlFakeOrt({});
  auto ort = Ort::load(TAVRO_FAKE_ORT);
  auto session = ort->session(bytes("model"), 2);
  // Watches the session's lifetime without prolonging it.
  std::weak_ptr<OrtSession> held = session;
  {
    // The temporary inputs live to the end of this statement, which covers the whole run.
    std::optional<OrtOutputs> outputs = session->run(VoiceInputs({4, 5}, {0, 1}, 1).list);
    EXPECT_EQ(listOf(outputs->audio()), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(listOf(outputs->durations()), (std::vector<std::int64_t>{10, 11, 12}));
    // The inputs went with the run; the outputs, and the session, stay with the result.
    FakeOrtCounts counts = test::fakeOrtCounts();
    EXPECT_EQ(counts.created[test::kValue], 8);  // six inputs, two outputs
    EXPECT_EQ(counts.released[test::kValue], 6);
    session.reset();
    // The outputs hold the session, so it outlives the last pointer the test had to it.
    EXPECT_FALSE(held.expired());
    // A result moved on releases nothing twice.
    OrtOutputs moved = std::move(*outputs);
    outputs.reset();
    // Still the six inputs: destroying the moved-from result must leave both outputs to the new
    // owner.
    EXPECT_EQ(test::fakeOrtCounts().released[test::kValue], 6);
    EXPECT_EQ(moved.audio().size(), 4u);
  }
  EXPECT_TRUE(held.expired());
  const FakeOrtCounts counts = test::fakeOrtCounts();
  expectAllReleased(counts);
  // The end of the block released the two outputs and with them the session, once, while ort is
  // still held.
  EXPECT_EQ(counts.released[test::kSession], 1);
}

// One way for a run to fail, with the message expected from it.
struct FailedRun {
  const char* name;
  FakeOrtFailures failures;
  const char* message;
};

class OrtFailedRun : public testing::TestWithParam<FailedRun> {};

// The three failures strike at different points of a run, so different objects are already alive.
// Session and ort stay in scope during the count, which shows that the failed run cleaned up after
// itself.
TEST_P(OrtFailedRun, LeaksNothing) {
  test::controlFakeOrt(GetParam().failures);
  auto ort = Ort::load(TAVRO_FAKE_ORT);
  auto session = ort->session(bytes("model"), 1);
  try {
    session->run(VoiceInputs({4, 5}, {0, 1}, 0).list);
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
  VoiceInputs noData({4}, {0}, 0);
  noData.list[2].int64Data.reset();
  // Two tokens make the shape {1, 2}, but there is only one stress value.
  VoiceInputs tooShort({4, 5}, {0}, 0);
  // The lists are copied, yet their entries still refer to the arrays of noData and tooShort,
  // which must outlive the loop.
  const std::vector<std::pair<std::vector<OrtInput>, std::string>> cases{
      {noData.list, "the input voice has no data"},
      {tooShort.list, "the input stress does not fit its shape"},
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
  // Inputs are checked one by one as their tensors are made, so those ahead of the bad one exist
  // and have to be released.
  EXPECT_EQ(counts.created[test::kValue], 3);  // tokens twice, then stress of the first case
  expectAllReleased(counts);
}

TEST(OrtBinding, TheLastSessionTakesTheEnvironmentAndMemoryDescriptionWithIt) {
  test::controlFakeOrt({});
  {
    auto ort = Ort::load(TAVRO_FAKE_ORT);
    auto session = ort->session(bytes("model"), 1);
    session->run(VoiceInputs({4}, {0}, 0).list);
    // From here on the session alone keeps the library's environment alive.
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
  // The binding is kept per thread, so a new thread makes sure that no earlier open decides the
  // result. The second path would not load if it were tried.
  std::thread worker([&] {
    first = Ort::open(TAVRO_FAKE_ORT);
    second = Ort::open("/nowhere/libonnxruntime.so.1");
  });
  worker.join();
  EXPECT_EQ(first, second);
}

// The real runtime over the stand-in models.
TEST(OrtRuntime, RunsAModelAndHandsItsOutputsOver) {
  TINYVOCA_REQUIRE_MODELS();
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  auto session = ort->session(test::modelBytes("ramp.ort"), 2);
  VoiceInputs inputs({5, 6, 7}, {1, 0, 2}, 1);
  const OrtOutputs outputs = session->run(inputs.list);
  // A second run leaves the first one's outputs as they were.
  const OrtOutputs second = session->run(VoiceInputs({5}, {0}, 0).list);
  EXPECT_EQ(listOf(second.durations()), (std::vector<std::int64_t>{5}));
  // Each duration is token plus stress: 5+1, 6+0 and 7+2. The run in between gave 5+0.
  EXPECT_EQ(listOf(outputs.durations()), (std::vector<std::int64_t>{6, 6, 9}));
  ASSERT_EQ(outputs.audio().size(), 300u);
  for (std::size_t i : {0u, 1u, 150u, 299u}) EXPECT_FLOAT_EQ(outputs.audio()[i], static_cast<float>(i) * 0.0001f * 2);
}

TEST(OrtRuntime, AnInt64InputWithFloatDataToo) {
  TINYVOCA_REQUIRE_MODELS();
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  auto session = ort->session(test::modelBytes("ramp.ort"), 1);
  VoiceInputs inputs({5}, {1}, 0);
  const std::array<float, 1> nine{9.0f};
  // Both kinds of data are set now, and the integers must win: 5+1 gives 6, where the 9 would give
  // 10.
  inputs.list[0].floatData = nine;
  EXPECT_EQ(listOf(session->run(inputs.list).durations()), (std::vector<std::int64_t>{6}));
}

TEST(OrtRuntime, ErrorsCarryTheRuntimesMessage) {
  TINYVOCA_REQUIRE_MODELS();
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  auto session = ort->session(test::modelBytes("ramp.ort"), 1);
  VoiceInputs inputs({5}, {1}, 0);
  // A name the model does not have, odd enough to be found again in the error.
  inputs.list[1].name = "strezz";
  try {
    session->run(inputs.list);
    FAIL() << "the run succeeded";
  } catch (const OrtException& error) {
    const std::string text = error.describe();
    // The wording belongs to the runtime, so only the prefix and the bad name are checked. rfind
    // from position 0 matches at the very start or not at all.
    EXPECT_EQ(text.rfind("OrtException: ", 0), 0u) << text;
    EXPECT_NE(text.find("strezz"), std::string::npos) << text;
  }
  const auto notAModel = bytes("not a model at all");
  EXPECT_THROW(ort->session(notAModel, 1), OrtException);
}

TEST(OrtRuntime, OutputsOfAnotherElementTypeAreRefused) {
  TINYVOCA_REQUIRE_MODELS();
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  // Each model has one output of the wrong type, so both checks of the binding are reached with
  // real tensors.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"int_audio.ort", "the output audio is not float32"},
      {"float_durations.ort", "the output durations is not int64"},
  };
  for (const auto& [model, message] : cases) {
    auto session = ort->session(test::modelBytes(model), 1);
    try {
      session->run(VoiceInputs({5, 6}, {0, 0}, 0).list);
      ADD_FAILURE() << model;
    } catch (const OrtException& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
