#include "fake_ort_control.hpp"
#include "voice_models.hpp"

#include <tavro_tinyvoca/engine/tiny_voca_engine.hpp>
#include <tavro_tinyvoca/engine/voice_worker.hpp>

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace tavro::tinyvoca {
namespace {

using platform::testing::runUntilDone;
using platform::testing::waitUntilDone;
using voices::VoiceAudio;
using voices::VoiceCancel;
using voices::VoiceReference;
namespace fs = std::filesystem;

platform::Task<TinyVocaAssets> loadAssets(std::filesystem::path root, std::shared_ptr<int> loads) {
  ++*loads;
  co_return TinyVocaAssets::fromBundle(root);
}

// The failure text of a task, or "" when it succeeded.
template <typename T>
std::string failureOf(platform::Task<T>& task) {
  try {
    waitUntilDone(task, std::chrono::seconds(120));
  } catch (const voices::VoiceEngineException& error) {
    return error.message();
  }
  return "";
}

// The threads named "vezu-ruvu" running in this process, by id.
std::set<std::string> workerThreads() {
  std::set<std::string> found;
  std::error_code ignored;
  for (const auto& task : fs::directory_iterator("/proc/self/task", ignored)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name == "vezu-ruvu") found.insert(task.path().filename().string());
  }
  return found;
}

// The worker threads a test starts: once the engine (or worker) is gone,
// each ends after its current run and the loop then joins it. A test ends
// only after that, so that no thread of its outlives it.
class WorkerThreadsEnd {
 public:
  WorkerThreadsEnd() : before_(workerThreads()) {}

  const std::set<std::string>& before() const { return before_; }

  void expectEnded() const {
    const bool ended = platform::testing::waitUntil([this] { return std::ranges::includes(before_, workerThreads()); },
                                                    std::chrono::seconds(60));
    platform::testing::runUntilIdle();
    EXPECT_TRUE(ended) << "a worker thread still runs";
  }

 private:
  std::set<std::string> before_;
};

// The runtimes the engine is tested over: the stand-in (test/fake_ort.c),
// whose runs give four samples, and the real one with the stand-in models.
enum class Runtime { standIn, real };

std::string nameOf(const testing::TestParamInfo<Runtime>& info) {
  return info.param == Runtime::real ? "RealRuntime" : "StandInRuntime";
}

// Under ThreadSanitizer the engine's threads are tested over the stand-in
// alone: the real runtime is not instrumented, and a thread of its own that
// outlives its environment races with its static data as the process ends.
#ifdef TINYVOCA_STAND_IN_RUNTIME_ONLY
const std::vector<Runtime> kRuntimes{Runtime::standIn};
#else
const std::vector<Runtime> kRuntimes{Runtime::standIn, Runtime::real};
#endif

class Engine : public testing::TestWithParam<Runtime> {
 protected:
  void SetUp() override {
    if (real()) {
      TINYVOCA_REQUIRE_MODELS();
    } else {
      test::controlFakeOrt({});
    }
  }
  // The real runtime starts a thread of its own that outlives it and takes
  // the name of the thread that made it, so only the stand-in's runs can
  // look for the worker's thread.
  void TearDown() override {
    if (!real()) threads.expectEnded();
  }

  bool real() const { return GetParam() == Runtime::real; }
  std::string runtimeLibrary() const { return real() ? TAVRO_ONNXRUNTIME : TAVRO_FAKE_ORT; }

  // An engine over a model that gives audio, or one whose audio is int64.
  std::unique_ptr<TinyVocaVoiceEngine> engine(bool intAudio = false, std::optional<std::string> library = {}) {
    const std::string model = intAudio ? "int_audio.ort" : "ramp.ort";
    fs::path root;
    if (real()) {
      root = test::installVoiceAssets(data.path() / model, model);
    } else {
      test::controlFakeOrt({.wrongAudioType = intAudio});
      root = test::installVoiceAssets(data.path() / model, "");
      std::ofstream(root / "model" / "vezu-ruvu.ort") << "model";
    }
    TinyVocaEngineConfig config;
    config.assets = [root, loads = loads] { return loadAssets(root, loads); };
    config.threads = 1;
    config.runtimeLibrary = library.value_or(runtimeLibrary());
    return std::make_unique<TinyVocaVoiceEngine>(std::move(config));
  }

  static platform::Task<VoiceAudio> say(TinyVocaVoiceEngine& voice, std::string text,
                                        std::optional<VoiceCancel> cancel = std::nullopt) {
    return voice.speak(std::move(text), TinyVocaVoiceEngine::reference(TinyVocaVoice::f2), 1, "en", std::move(cancel));
  }

  WorkerThreadsEnd threads;
  platform::testing::TempFolder data;
  std::shared_ptr<int> loads = std::make_shared<int>(0);
};

INSTANTIATE_TEST_SUITE_P(Runtimes, Engine, testing::ValuesIn(kRuntimes), nameOf);

TEST_P(Engine, CallsBeforeTheStartEndsShareOneWorker) {
  auto voice = engine();
  auto first = say(*voice, "Hello world.");
  auto second = say(*voice, "How are you?");
  const VoiceAudio one = waitUntilDone(first, std::chrono::seconds(120));
  const VoiceAudio two = waitUntilDone(second, std::chrono::seconds(120));
  EXPECT_EQ(one.sampleRate(), 24000);
  EXPECT_FALSE(one.samples().empty());
  EXPECT_FALSE(two.samples().empty());
  auto third = say(*voice, "Hello.");
  waitUntilDone(third, std::chrono::seconds(120));
  EXPECT_EQ(*loads, 1);
}

TEST_P(Engine, TextWithNothingToReadGivesEmptyAudio) {
  auto voice = engine();
  // Markup only: no worker is started for it.
  const VoiceAudio nothing = runUntilDone(say(*voice, "  [laugh]  "));
  EXPECT_TRUE(nothing.samples().empty());
  EXPECT_EQ(nothing.sampleRate(), 24000);
  EXPECT_EQ(*loads, 0);
  // Marks alone reach the worker, which reads nothing in them.
  auto marks = say(*voice, "— … —");
  EXPECT_TRUE(waitUntilDone(marks, std::chrono::seconds(120)).samples().empty());
  EXPECT_EQ(*loads, 1);
}

TEST_P(Engine, ASetCancelFlagGivesCancelled) {
  auto voice = engine();
  VoiceCancel cancel;
  cancel.cancel();
  auto cancelled = say(*voice, "Hello world.", cancel);
  EXPECT_EQ(failureOf(cancelled), "Cancelled.");
}

TEST_P(Engine, CloseFailsRequestsInFlightAndTheNextCallStartsAnew) {
  auto voice = engine();
  // Still waiting for the start.
  auto waiting = say(*voice, "Hello world.");
  waitUntilDone(voice->close(), std::chrono::seconds(120));
  EXPECT_EQ(failureOf(waiting), "Cancelled.");
  // On a running worker.
  auto warm = say(*voice, "Hello.");
  waitUntilDone(warm, std::chrono::seconds(120));
  auto inFlight = say(*voice, "How are you? Hello world. How are you?");
  waitUntilDone(voice->close(), std::chrono::seconds(120));
  EXPECT_EQ(failureOf(inFlight), "Cancelled.");
  auto again = say(*voice, "Hello.");
  EXPECT_FALSE(waitUntilDone(again, std::chrono::seconds(120)).samples().empty());
  EXPECT_EQ(*loads, 3);
}

TEST_P(Engine, AFailedStartIsReportedAndTriedAgain) {
  auto voice = engine(false, "/nowhere/libonnxruntime.so.1");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    auto failed = say(*voice, "Hello.");
    const std::string message = failureOf(failed);
    EXPECT_EQ(message.rfind("The basic voice could not start: VoiceEngineException: OrtException: ", 0), 0u) << message;
    EXPECT_NE(message.find("/nowhere/libonnxruntime.so.1"), std::string::npos) << message;
    EXPECT_EQ(*loads, attempt);
  }
}

TEST_P(Engine, SynthesisErrorsArriveAsTheirTextForm) {
  auto voice = engine(true);
  auto failed = say(*voice, "Hello.");
  EXPECT_EQ(failureOf(failed), "OrtException: the output audio is not float32");
  auto design = voice->design("a calm voice", 1, "Hello.", "en");
  EXPECT_EQ(failureOf(design), "The basic voice can\u2019t make new voices.");
}

using VoiceWorkerThread = Engine;
INSTANTIATE_TEST_SUITE_P(Runtimes, VoiceWorkerThread, testing::ValuesIn(kRuntimes), nameOf);

TEST_P(VoiceWorkerThread, AClosedWorkerLeavesNoRequestWaiting) {
  platform::testing::TempFolder folder;
  const fs::path root = test::installVoiceAssets(folder.path(), real() ? "ramp.ort" : "");
  if (!real()) std::ofstream(root / "model" / "vezu-ruvu.ort") << "model";
  auto spawning = VoiceWorker::spawn(TinyVocaAssets::fromBundle(root), 1, runtimeLibrary());
  std::shared_ptr<VoiceWorker> worker = waitUntilDone(spawning, std::chrono::seconds(120));
  EXPECT_GT(worker->startUpTime().count(), 0);
  auto running = worker->speak("Hello world. How are you?", TinyVocaVoice::m2, std::nullopt);
  auto queued = worker->speak("Hello.", TinyVocaVoice::m2, std::nullopt);
  auto ended = worker->close();
  auto late = worker->speak("Hello.", TinyVocaVoice::m2, std::nullopt);
  for (auto* task : {&running, &queued, &late}) EXPECT_EQ(failureOf(*task), "Cancelled.");
  // The test's process ends only after the thread, which finishes the run
  // it was in: nothing the run uses is torn down under it.
  waitUntilDone(ended, std::chrono::seconds(120));
}

// The engine over the stand-in runtime, whose runs give four samples.
class EngineOverTheStandInRuntime : public testing::Test {
 protected:
  void SetUp() override {
    test::controlFakeOrt({});
    const auto root = test::installVoiceAssets(data.path(), "");
    std::ofstream(root / "model" / "vezu-ruvu.ort") << "model";
    TinyVocaEngineConfig config;
    config.assets = [root, loads = std::make_shared<int>(0)] { return loadAssets(root, loads); };
    config.runtimeLibrary = TAVRO_FAKE_ORT;
    voice = std::make_unique<TinyVocaVoiceEngine>(std::move(config));
  }
  void TearDown() override {
    voice.reset();
    threads.expectEnded();
    test::onFakeOrtRun(nullptr, nullptr);
  }

  platform::Task<VoiceAudio> say(std::optional<VoiceCancel> cancel = std::nullopt) {
    return voice->speak("Hello world.", TinyVocaVoiceEngine::reference(TinyVocaVoice::m2), 1, "en", std::move(cancel));
  }

  WorkerThreadsEnd threads;
  platform::testing::TempFolder data;
  std::unique_ptr<TinyVocaVoiceEngine> voice;
};

TEST_F(EngineOverTheStandInRuntime, AFlagSetDuringSynthesisCancelsTheSamplesMade) {
  VoiceCancel cancel;
  test::onFakeOrtRun([](void* flag) { static_cast<VoiceCancel*>(flag)->cancel(); }, &cancel);
  auto cancelled = say(cancel);
  EXPECT_EQ(failureOf(cancelled), "Cancelled.");
  EXPECT_EQ(test::fakeOrtCounts().created[test::kValue], 8);  // the model ran: six inputs, two outputs
}

TEST_F(EngineOverTheStandInRuntime, CloseEndsTheWorkerAndReleasesWhatItHeld) {
  auto speaking = say();
  // The stand-in's audio (0.25 to 1.0) held below full scale.
  EXPECT_EQ(waitUntilDone(speaking, std::chrono::seconds(120)).samples(),
            (std::vector<float>{0.2475f, 0.495f, 0.7425f, 0.99f}));
  const test::FakeOrtCounts running = test::fakeOrtCounts();
  EXPECT_EQ(running.created[test::kSession], 1);
  EXPECT_EQ(running.released[test::kSession], 0);
  waitUntilDone(voice->close(), std::chrono::seconds(120));
  const bool released = platform::testing::waitUntil(
      [] {
        const test::FakeOrtCounts counts = test::fakeOrtCounts();
        return counts.released[test::kSession] == 1 && counts.released[test::kEnv] == 1 &&
               counts.released[test::kMemoryInfo] == 1;
      },
      std::chrono::seconds(60));
  EXPECT_TRUE(released);
}

// A run the test holds until it lets it go, as a long text holds the thread.
struct HeldRun {
  std::promise<void> start;
  std::shared_future<void> started = start.get_future().share();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> runs = 0;
  static void hold(void* self) {
    auto* run = static_cast<HeldRun*>(self);
    if (run->runs++ == 0) run->start.set_value();
    run->released.wait();
  }
};

// The close is done once the worker's thread has ended, not while the run
// in flight goes on: whoever ends the process after it ends nothing that
// the run still uses. The run stops at its next sentence.
TEST_F(EngineOverTheStandInRuntime, CloseIsDoneOnceTheThreadHasEndedItsRun) {
  HeldRun run;
  test::onFakeOrtRun(&HeldRun::hold, &run);
  auto speaking = voice->speak("Hello world. How are you? Hello world.",
                               TinyVocaVoiceEngine::reference(TinyVocaVoice::m2), 1, "en", std::nullopt);
  const bool started = platform::testing::waitUntil(
      [&] { return run.started.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      std::chrono::seconds(120));
  ASSERT_TRUE(started);
  auto closing = voice->close();
  EXPECT_EQ(failureOf(speaking), "Cancelled.");
  platform::testing::runUntilIdle();
  EXPECT_FALSE(closing.isDone()) << "the close was done while its thread still ran";
  run.release.set_value();
  waitUntilDone(closing, std::chrono::seconds(120));
  EXPECT_TRUE(std::ranges::includes(threads.before(), workerThreads())) << "a worker thread still runs";
  EXPECT_EQ(run.runs, 1) << "the closed worker read on";
}

// An error of no kind the worker answers with: its thread takes no more
// requests.
struct WorkerDeath {};

TEST_F(EngineOverTheStandInRuntime, AWorkerThatStopsAnsweringLeavesNoRequestWaitingAndIsReplaced) {
  test::onFakeOrtRun([](void*) { throw WorkerDeath(); }, nullptr);
  auto dying = say();
  EXPECT_EQ(failureOf(dying), "The basic voice stopped: an unknown failure");
  EXPECT_FALSE(voice->running());
  EXPECT_FALSE(voice->started());
  // The thread is idle now: its run ended with the failure.
  test::onFakeOrtRun(nullptr, nullptr);
  auto next = say();
  EXPECT_EQ(waitUntilDone(next, std::chrono::seconds(120)).samples().size(), 4u);
  EXPECT_TRUE(voice->running());
  const bool replaced = platform::testing::waitUntil(
      [] {
        const test::FakeOrtCounts counts = test::fakeOrtCounts();
        return counts.created[test::kSession] == 2 && counts.released[test::kSession] == 1;
      },
      std::chrono::seconds(60));
  EXPECT_TRUE(replaced);
}

TEST(VoiceChoice, ReferencesNameABuiltInVoiceOrGoToTheResolver) {
  int asked = 0;
  TinyVocaEngineConfig config;
  config.defaultVoice = TinyVocaVoice::m2;
  config.voiceResolver = [&asked](const VoiceReference& reference) -> platform::Task<std::optional<TinyVocaVoice>> {
    ++asked;
    co_return reference.id == "narrator" ? std::optional(TinyVocaVoice::f2) : std::nullopt;
  };
  TinyVocaVoiceEngine voice(config);
  const std::vector<std::tuple<std::string, std::string_view, int>> cases{
      {"tinyvoca:f2", "f2", 0}, {"tinyvoca:m2", "m2", 0}, {"tinyvoca:x9", "m2", 0},
      {"narrator", "f2", 1},    {"someone", "m2", 1},
  };
  for (const auto& [id, expected, questions] : cases) {
    asked = 0;
    VoiceReference reference;
    reference.id = id;
    EXPECT_EQ(runUntilDone(voice.voiceOf(reference)).id, expected) << id;
    EXPECT_EQ(asked, questions) << id;
  }
  EXPECT_EQ(TinyVocaVoiceEngine::reference(TinyVocaVoice::f2).id, "tinyvoca:f2");
}

TEST(VoiceChoice, ThreadsAreHalfTheProcessorsFromTwoToFour) {
  const std::vector<std::pair<int, int>> cases{{1, 2}, {2, 2}, {5, 2}, {6, 3}, {8, 4}, {64, 4}};
  for (const auto& [processors, threads] : cases) EXPECT_EQ(TinyVocaVoiceEngine::defaultThreads(processors), threads);
}

}  // namespace
}  // namespace tavro::tinyvoca
