#include <tavro_dictation_testing/memory_preferences.hpp>
#include "recorded_streams.hpp"

#include <tavro_dictation/on_device_voice_engine.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::dictation {
namespace {

using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;
using testing::dictationFailure;
using ::testing::ElementsAre;
using testing::RecordedEngine;

// What the recogniser stand-in was asked, and what it is to fail with.
struct InnerLog {
  // In call order, with arguments appended to the name. Recognisers made one after another in a
  // test write to the same list.
  std::vector<std::string> calls;
  // Null lets start succeed.
  std::exception_ptr startFailure;
  // Counted by the factory in the fixture, not by the recogniser.
  int made = 0;
};

// Its lifetime belongs to the engine, so whatever a test wants to read after an unload is kept in
// the shared InnerLog.
class StandInRecogniser final : public DisposableDictationEngine {
 public:
  explicit StandInRecogniser(std::shared_ptr<InnerLog> log) : log_(std::move(log)) {}
  std::string id() const override { return "inner"; }
  std::string label() const override { return "inner"; }
  EngineState state() const override { return state_; }
  platform::Stream<EngineState> states() const override { return states_.stream(); }
  platform::Stream<DictationSegment> segments() const override { return segments_.stream(); }
  EngineCapabilities capabilities() const override { return {true}; }
  void setPrecedingText(std::string text) override { log_->calls.push_back("preceding " + text); }
  platform::Task<void> prepare() override {
    log_->calls.push_back("prepare");
    co_return;
  }
  platform::Task<void> setVocabulary(std::vector<std::string> words) override {
    std::string joined;
    // Each word gets a leading space, so {"Mara Quint", "Ysolde"} is logged as "vocabulary Mara
    // Quint Ysolde". The log does not show where one term ends and the next begins.
    for (const auto& word : words) joined += " " + word;
    log_->calls.push_back("vocabulary" + joined);
    co_return;
  }
  platform::Task<void> start() override {
    log_->calls.push_back("start");
    // The call is already logged at this point, so a failed start still appears in the list.
    if (log_->startFailure) std::rethrow_exception(log_->startFailure);
    co_return;
  }
  platform::Task<void> stop() override {
    log_->calls.push_back("stop");
    co_return;
  }
  platform::Task<void> dispose() override {
    log_->calls.push_back("dispose");
    co_return;
  }
  void report(EngineState state) {
    // Stored before it is announced, so a listener that asks for state() gets the new value.
    state_ = state;
    states_.add(state);
  }
  void recognise(DictationSegment segment) { segments_.add(std::move(segment)); }

 private:
  std::shared_ptr<InnerLog> log_;
  EngineState state_ = EngineState::idle;
  platform::StreamController<EngineState> states_;
  platform::StreamController<DictationSegment> segments_;
};

class ScriptedHost final : public DictationHost {
 public:
  bool permitted = true;
  std::optional<HostError> refusal;
  std::vector<std::string> notices;

  platform::Task<bool> permitMicrophone() override { co_return permitted; }
  platform::Task<void> listeningStarted() override {
    // Noted before the refusal is thrown, so a refused start also leaves "started" in the list.
    notices.push_back("started");
    if (refusal) throw *refusal;
    co_return;
  }
  platform::Task<void> listeningEnded() override {
    notices.push_back("ended");
    co_return;
  }
};

class OnDeviceEngineTest : public ::testing::Test {
 protected:
  // The model counts as installed by default; a test that needs it missing calls install(false)
  // first.
  OnDeviceEngineTest() { install(true); }

  void install(bool installed) {
    const MoonshineModel model = *repository.byId("small");
    std::filesystem::create_directories(repository.dirFor(model));
    for (const auto& file : model.files) {
      const std::string path = repository.dirFor(model) + "/" + file.name;
      // Creates or empties the file, because resize_file needs one that exists. Only the length
      // then matters: the full listed size passes as installed, a single byte does not.
      std::ofstream(path).close();
      std::filesystem::resize_file(path, static_cast<std::uintmax_t>(installed ? file.size : 1));
    }
  }

  // Gives "" on success and otherwise the failure's message. The two flags are written only when
  // the task fails with a DictationException.
  std::string run(platform::Task<void> task, bool* permissionDenied = nullptr, bool* needsModel = nullptr) {
    return dictationFailure([&] { runUntilDone(task); }, permissionDenied, needsModel);
  }

  platform::testing::TempFolder temp;
  testing::MemoryPreferences preferences;
  platform::HttpClient http;
  HttpModelDownloader downloader{http};
  VoiceModelsRepository repository{temp.path().string() + "/models", preferences, downloader};
  ScriptedHost host;
  std::shared_ptr<InnerLog> log = std::make_shared<InnerLog>();
  // Does not own the recogniser: it is null until the factory has run and must not be used once
  // the engine has released that recogniser.
  StandInRecogniser* inner = nullptr;
  std::string createdFolder;
  OnDeviceVoiceEngine engine{*repository.byId("small"), repository, host, [] { return nullptr; },
                             [this](const MoonshineModel&, const std::string& folder, MicFactory) {
                               ++log->made;
                               createdFolder = folder;
                               auto made = std::make_unique<StandInRecogniser>(log);
                               // The raw pointer is taken before ownership moves to the engine
                               // with the return.
                               inner = made.get();
                               return made;
                             }};
  RecordedEngine recorded{engine};
};

TEST_F(OnDeviceEngineTest, LabelsComeFromTheEngineCatalogue) {
  EXPECT_EQ(engine.label(), "Balanced · Moonshine Small · on device");
  EXPECT_EQ(engine.id(), "moonshine-small");
  // Null factories are enough here, as only the label is read and no recogniser is created.
  OnDeviceVoiceEngine tiny(*repository.byId("tiny"), repository, host, nullptr, nullptr);
  EXPECT_EQ(tiny.label(), "Light · fastest · Moonshine Tiny · on device");
}

TEST_F(OnDeviceEngineTest, PrepareChecksTheModelAndTheMicrophoneBeforeLoading) {
  // With the model missing, the engine stops before asking about the microphone. Once it is
  // installed, the same engine gets as far as the permission check, so a failed prepare can be
  // retried.
  install(false);
  bool needsModel = false;
  EXPECT_EQ(run(engine.prepare(), nullptr, &needsModel),
            "Download Balanced · Moonshine Small to dictate on this device");
  EXPECT_TRUE(needsModel);
  install(true);
  host.permitted = false;
  bool permissionDenied = false;
  EXPECT_EQ(run(engine.prepare(), &permissionDenied), "Microphone blocked");
  EXPECT_TRUE(permissionDenied);
  // Neither attempt may reach the factory, and neither announces preparing.
  EXPECT_EQ(log->made, 0);
  runUntilIdle();
  EXPECT_THAT(recorded.states, ElementsAre(EngineState::unavailable, EngineState::permissionDenied));
}

TEST_F(OnDeviceEngineTest, VocabularyAndPrecedingTextGivenEarlyReachTheRecogniser) {
  // No recogniser exists yet, so the engine has to keep both values and hand them over after the
  // recogniser's own prepare, as the expected call order shows.
  EXPECT_EQ(run(engine.setVocabulary({"Mara Quint", "Ysolde"})), "");
  engine.setPrecedingText("She nodded,");
  EXPECT_EQ(run(engine.prepare()), "");
  EXPECT_EQ(createdFolder, repository.dirFor(*repository.byId("small")));
  EXPECT_THAT(log->calls, ElementsAre("prepare", "vocabulary Mara Quint Ysolde", "preceding She nodded,"));
  // With a recogniser in place the text is forwarded at once, without running the loop.
  engine.setPrecedingText("Later.");
  EXPECT_EQ(log->calls.back(), "preceding Later.");
  runUntilIdle();
  EXPECT_THAT(recorded.states, ElementsAre(EngineState::preparing, EngineState::ready));
}

TEST_F(OnDeviceEngineTest, AListeningStartTheHostRefusesFailsWithItsMessage) {
  struct Case {
    // The "permission" code leads to permissionDenied, while "busy" leads to a plain error. An
    // empty message is replaced by "Could not start".
    HostError refusal;
    EngineState state;
    std::string message;
    bool permissionDenied;
  };
  const Case cases[] = {
      {HostError("permission", "Dictation is not allowed."), EngineState::permissionDenied, "Dictation is not allowed.",
       true},
      {HostError("busy", ""), EngineState::error, "Could not start", false},
  };
  // Both cases use the same engine. The first start loads the recogniser and the second adds no
  // states, hence a single preparing and ready pair at the end.
  for (const auto& c : cases) {
    host.refusal = c.refusal;
    // Starts as the opposite of the expected value, so the check passes only if the failure really
    // wrote the flag.
    bool permissionDenied = !c.permissionDenied;
    EXPECT_EQ(run(engine.start(), &permissionDenied), c.message);
    EXPECT_EQ(permissionDenied, c.permissionDenied);
    EXPECT_EQ(engine.state(), c.state);
  }
  runUntilIdle();
  // The failed states were stored, never announced.
  EXPECT_THAT(recorded.states, ElementsAre(EngineState::preparing, EngineState::ready));
}

TEST_F(OnDeviceEngineTest, ARecogniserThatFailsToStartEndsTheListeningNotice) {
  log->startFailure = std::make_exception_ptr(std::runtime_error("no audio thread"));
  // The message arrives without the "other: " prefix, so the engine has turned the runtime_error
  // into a DictationException.
  EXPECT_EQ(run(engine.start()), "no audio thread");
  EXPECT_EQ(engine.state(), EngineState::error);
  // The host has already been told that listening started, so the failure must be matched by an
  // end notice.
  EXPECT_THAT(host.notices, ElementsAre("started", "ended"));
}

TEST_F(OnDeviceEngineTest, ForwardsSegmentsAndTakesOverFailuresWhileListening) {
  ASSERT_EQ(run(engine.start()), "");
  inner->recognise({"m1", "Hello", false});
  // The recogniser fails by itself, with no call from the test to the engine. The engine must
  // adopt the error state and still notify the host that listening ended.
  inner->report(EngineState::error);
  runUntilIdle();
  EXPECT_THAT(recorded.segments, ElementsAre(DictationSegment{"m1", "Hello", false}));
  EXPECT_THAT(recorded.states,
              ElementsAre(EngineState::preparing, EngineState::ready, EngineState::listening, EngineState::error));
  EXPECT_THAT(host.notices, ElementsAre("started", "ended"));
}

TEST_F(OnDeviceEngineTest, UnloadReleasesTheRecogniserAndAStartMakesANewOne) {
  EXPECT_EQ(run(engine.unload()), "");  // never prepared: nothing happens
  runUntilIdle();
  EXPECT_TRUE(recorded.states.empty());

  ASSERT_EQ(run(engine.start()), "");
  // The first stop moves from listening to ready and keeps the recogniser; only unload disposes of
  // it and returns the engine to idle.
  EXPECT_EQ(run(engine.stop()), "");
  EXPECT_EQ(run(engine.stop()), "");  // already ready: no state
  EXPECT_EQ(run(engine.unload()), "");
  EXPECT_FALSE(engine.hasRecogniser());
  EXPECT_EQ(log->calls.back(), "dispose");
  ASSERT_EQ(run(engine.start()), "");
  // The second start had to call the factory again, which is also why preparing and ready appear
  // twice below.
  EXPECT_EQ(log->made, 2);
  runUntilIdle();
  EXPECT_THAT(recorded.states,
              ElementsAre(EngineState::preparing, EngineState::ready, EngineState::listening, EngineState::ready,
                          EngineState::idle, EngineState::preparing, EngineState::ready, EngineState::listening));
}

}  // namespace
}  // namespace tavro::dictation
