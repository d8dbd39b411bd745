/*
 * Drives a MoonshineDictationEngine against a scripted fake of the Moonshine library, a microphone
 * fed from a queue and a clock that the test moves. A test scripts transcript lines, starts the
 * engine, queues audio chunks and advances the clock one pump period at a time. The segments,
 * states and errors that come out are collected by the RecordedEngine in the fixture and compared
 * as whole lists. Expected states are compared after runUntilIdle has let the loop settle.
 */
#include "fake_moonshine_control.hpp"
#include "recorded_streams.hpp"

#include <tavro_dictation/moonshine_dictation_engine.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace tavro::dictation {
namespace {

using namespace std::chrono_literals;
using moonshine::testing::FakeMoonshine;
using moonshine::testing::speech;
using platform::testing::runUntilIdle;
using platform::testing::waitUntil;
using platform::testing::waitUntilDone;
using ::testing::Contains;
using testing::dictationFailure;
using ::testing::ElementsAre;
using testing::RecordedEngine;

// A microphone whose chunks the test queues; each read takes one.
class QueuedMic final : public PcmSource {
 public:
  // Held jointly by the test and the microphone, because the engine owns the QueuedMic it is given
  // and the test could not otherwise queue chunks or see whether it is running.
  struct Shared {
    std::deque<std::vector<float>> chunks;
    std::string startFailure;
    int starts = 0;
    bool running = false;
  };
  explicit QueuedMic(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  void start(int) override {
    // Throws before anything is counted, so a refused start leaves starts and running untouched.
    if (!shared_->startFailure.empty()) throw std::runtime_error(shared_->startFailure);
    ++shared_->starts;
    shared_->running = true;
  }
  std::vector<float> read() override {
    // An empty vector means that no audio is waiting, so a pump tick without a queued chunk is
    // harmless.
    if (shared_->chunks.empty()) return {};
    auto chunk = std::move(shared_->chunks.front());
    shared_->chunks.pop_front();
    return chunk;
  }
  void stop() override { shared_->running = false; }

 private:
  std::shared_ptr<Shared> shared_;
};

// The size of 16 has to match the file written in SetUp, since the engine compares sizes to decide
// whether the model is there.
MoonshineModel testModel() {
  return {"small",
          "small-streaming-en",
          moonshine::MoonshineArch::smallStreaming,
          {{"encoder.ort", 16}},
          "Moonshine Small"};
}

class MoonshineEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake is one shared instance, so scripts, planned failures and log entries of an earlier
    // test must be cleared first.
    fake.reset();
    std::ofstream(folder + "/encoder.ort") << std::string(16, 'x');
  }
  // Disposal is awaited here while the clock, microphone and recorder still exist; the members are
  // destroyed only afterwards.
  void TearDown() override { waitUntilDone(engine.dispose()); }

  // Sends one chunk through the pump and waits until the engine has
  // emitted count segments in all.
  bool pumpUntil(std::vector<float> chunk, std::size_t count) {
    // The chunk must be queued before the clock moves, because the tick takes what is waiting at
    // that moment. The count is a running total for the test, not the number of segments this
    // chunk yields.
    mic->chunks.push_back(std::move(chunk));
    clock.advance(MoonshineDictationEngine::kPumpPeriod);
    return waitUntil([&] { return recorded.segments.size() >= count; }, 30s);
  }

  std::string start() {
    return dictationFailure([&] { waitUntilDone(engine.start()); });
  }

  FakeMoonshine& fake = FakeMoonshine::instance();
  platform::testing::TempFolder temp;
  std::string folder = temp.path().string();
  platform::testing::FakeClock clock;
  std::shared_ptr<QueuedMic::Shared> mic = std::make_shared<QueuedMic::Shared>();
  // Declared after the folder, clock and microphone state it uses, as members are built in order
  // of declaration. The recorder follows at once, so it listens before a test can cause an event.
  MoonshineDictationEngine engine{testModel(), folder, [this] { return std::make_unique<QueuedMic>(mic); }, clock};
  RecordedEngine recorded{engine};
};

TEST_F(MoonshineEngineTest, NamesItselfAfterTheModel) {
  EXPECT_EQ(engine.id(), "moonshine-small");
  EXPECT_EQ(engine.label(), "Moonshine Small · on device");
  EXPECT_TRUE(engine.capabilities().onDevice);
}

TEST_F(MoonshineEngineTest, AModelNotDownloadedMakesTheEngineUnavailable) {
  // One byte short of the 16 the model lists is enough to count as not downloaded. The check comes
  // before loading, which is why no preparing state is expected.
  std::filesystem::resize_file(folder + "/encoder.ort", 15);
  bool needsModel = false;
  EXPECT_EQ(dictationFailure([&] { waitUntilDone(engine.prepare()); }, nullptr, &needsModel),
            "Moonshine Small is not downloaded");
  EXPECT_TRUE(needsModel);
  runUntilIdle();
  EXPECT_THAT(recorded.states, ElementsAre(EngineState::unavailable));
}

TEST_F(MoonshineEngineTest, AModelThatFailsToLoadPutsTheEngineInError) {
  fake.fail("load", -3);
  EXPECT_EQ(dictationFailure([&] { waitUntilDone(engine.prepare()); }),
            "Moonshine Small failed to load: MoonshineException: load failed: error -3");
  runUntilIdle();
  EXPECT_THAT(recorded.states, ElementsAre(EngineState::preparing, EngineState::error));
}

TEST_F(MoonshineEngineTest, ListensAndTurnsTranscriptLinesIntoJoinedSegments) {
  // The number before each colon is the samples that complete the line. Half of 3200 yields only
  // "Hello", the next 1600 finish that line, and 800 of the following 1600 yield "the".
  fake.script({"3200:hello world comma", "1600:the end."});
  // Commas separate the terms in the option string, so a comma inside a term must go and the
  // spaces around it shrink to one: "Mara,  Quint" becomes "Mara Quint".
  waitUntilDone(engine.setVocabulary({"Mara,  Quint", "X"}));
  engine.setPrecedingText("It was late.");
  EXPECT_EQ(start(), "");
  EXPECT_EQ(engine.state(), EngineState::listening);
  EXPECT_EQ(mic->starts, 1);

  ASSERT_TRUE(pumpUntil(speech(1600), 1));
  ASSERT_TRUE(pumpUntil(speech(1600), 2));
  ASSERT_TRUE(pumpUntil(speech(800), 3));
  // The clock is not advanced again, so only stop itself can pass these 100 samples on; the log
  // entry checked below proves that it does. With 900 of 1600 samples heard, the last line ends as
  // "the".
  mic->chunks.push_back(speech(100));  // still waiting when dictation stops
  waitUntilDone(engine.stop());
  runUntilIdle();

  EXPECT_THAT(
      recorded.segments,
      ElementsAre(DictationSegment{"m1000", "Hello", false}, DictationSegment{"m1000", "Hello world comma", true},
                  DictationSegment{"m1001", "the", false}, DictationSegment{"m1001", "the", true}));
  EXPECT_THAT(recorded.states,
              ElementsAre(EngineState::preparing, EngineState::ready, EngineState::listening, EngineState::ready));
  EXPECT_FALSE(mic->running);
  const auto log = fake.takeLog();
  EXPECT_THAT(log, Contains("option keyterms=Mara Quint,X"));
  EXPECT_THAT(log, Contains("audio 100 at 16000"));
}

TEST_F(MoonshineEngineTest, EmptyLinesClearOnlyWhatWasShown) {
  // Both lines hold nothing but commas, which joining reduces to empty text. The first line gets
  // its 1600 samples in one chunk and emits nothing, while the second is shown halfway and so
  // needs a final empty segment.
  fake.script({"1600:,", "1600:, ,"});
  ASSERT_EQ(start(), "");
  mic->chunks.push_back(speech(1600));  // the first line completes at once: never shown
  // pumpUntil is no use here, as no segment will arrive to wait for.
  clock.advance(MoonshineDictationEngine::kPumpPeriod);
  ASSERT_TRUE(pumpUntil(speech(800), 1));
  ASSERT_TRUE(pumpUntil(speech(800), 2));
  EXPECT_THAT(recorded.segments,
              ElementsAre(DictationSegment{"m1001", "", false}, DictationSegment{"m1001", "", true}));
}

TEST_F(MoonshineEngineTest, AMicrophoneThatWillNotStartStopsTheSession) {
  mic->startFailure = "Microphone could not be opened (-1)";
  EXPECT_EQ(start(), "Microphone unavailable: Microphone could not be opened (-1)");
  EXPECT_EQ(engine.state(), EngineState::error);
  // The stream is created before the microphone starts, so a microphone failure has to release it
  // again.
  EXPECT_THAT(fake.takeLog(), Contains("free_stream 3"));
}

TEST_F(MoonshineEngineTest, AFailureWhileListeningArrivesOnTheSegments) {
  fake.script({"1600:hello"});
  ASSERT_EQ(start(), "");
  // Set only after start has succeeded, so that the failure falls in the pump. No caller is
  // waiting there, and the error can reach the test only through the segment stream.
  fake.fail("add_audio", -3);
  mic->chunks.push_back(speech(1600));
  clock.advance(MoonshineDictationEngine::kPumpPeriod);
  ASSERT_TRUE(waitUntil([&] { return !recorded.errors.empty(); }, 30s));
  EXPECT_EQ(recorded.errors, std::vector<std::string>{"MoonshineException: add audio failed: error -3"});
  EXPECT_EQ(engine.state(), EngineState::error);
}

TEST_F(MoonshineEngineTest, StopWithoutASessionEmitsNothing) {
  waitUntilDone(engine.prepare());
  // A stop from the ready state must not announce ready a second time.
  waitUntilDone(engine.stop());
  runUntilIdle();
  EXPECT_THAT(recorded.states, ElementsAre(EngineState::preparing, EngineState::ready));
  EXPECT_TRUE(recorded.segments.empty());
  // Preparing again with the model loaded changes nothing.
  waitUntilDone(engine.prepare());
  runUntilIdle();
  EXPECT_EQ(recorded.states.size(), 2u);
}

}  // namespace
}  // namespace tavro::dictation
