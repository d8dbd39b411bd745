/*
 * Drives the voice recorder widget through its keyed buttons and checks its labels, the clips it
 * hands over and what it does to the microphone. The fixture wires one recorder to a queued
 * microphone, a fake clock and a dictation holder, so a test sets up the input, calls show,
 * presses record, advances ticks and presses stop. A parameterised suite runs one script over the
 * refusals. When a capture library is defined, further tests replace microphone and clock with
 * real capture on a private sound server and wait in real time.
 */
#include "../view_test_support.hpp"

#include "../../bloc/recording_holders.hpp"
#include "../queued_microphone.hpp"

#include <tavro/ui/speech/voice_recorder.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <tavro_testing/required_tool.hpp>

#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <stdexcept>

#ifdef TAVRO_CAPTURE_LIBRARY
#include "pulse_server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves the declaration of environ to the program; posix_spawnp needs it to hand the
// environment to the player.
extern char** environ;
#endif

namespace tavro::ui::speech {
namespace {

using testing::QueuedInput;

using platform::testing::runUntilIdle;
using platform::testing::waitUntilDone;

class VoiceRecorderTest : public ::testing::Test {
 protected:
  VoiceRecorderTest() { testing::ensureGtk(); }
  // The recorder goes first because it was given references to the settings, dictation, clock and
  // input. The theme is set for the whole process, so paper is put back for the next test after
  // savePngs has left dark applied.
  ~VoiceRecorderTest() override {
    delete recorder;
    waitUntilDone(settings.close());
    applyTheme(buildTheme(TavroThemeKind::paper));
  }

  // Reads microphone, recorderClock and beforeStart at this moment, so a test that replaces one of
  // them must do so before calling show. The fields of input can still change afterwards.
  void show(platform::Duration maximum = std::chrono::seconds(20)) {
    recorder = new VoiceRecorder(
        VoiceRecorderLinks{.input = *microphone,
                           .settings = settings,
                           .dictation = &dictation,
                           .clock = *recorderClock,
                           .maximum = maximum,
                           .onRecorded = [this](voices::VoiceAudio clip) { clips.push_back(std::move(clip)); },
                           .beforeStart = beforeStart});
    window.add(*recorder);
    testing::settleAt(window, 560, 240);
  }
  Gtk::Widget& find(const std::string& key) { return testing::keyedIn(window, key); }
  // A missing key counts as not shown, while find needs the widget to exist. A widget just made
  // visible has no size until the window is laid out again, hence the settling before the height
  // is read.
  bool shows(const std::string& key) {
    Gtk::Widget* widget = platform::ui::findKeyed(window, key);
    if (!widget || !widget->is_visible()) return false;
    testing::settleAt(window, 560, 240);
    return widget->get_mapped() && widget->get_allocated_height() > 1;
  }
  std::string label(const std::string& key) { return dynamic_cast<Gtk::Label&>(find(key)).get_text(); }
  // The keyed widget here is the button, which label() cannot cast to Gtk::Label, so the text
  // comes from the first label found inside it.
  std::string recordLabel() {
    std::vector<Gtk::Label*> labels;
    testing::collect(find("voice.recording.record"), labels);
    return labels.empty() ? "" : labels.front()->get_text();
  }
  // Emits the clicked signal directly, so a hidden button reacts too; the refusal test relies on
  // this to press stop when nothing records. Running the loop afterwards carries the started
  // coroutine to its next wait.
  void press(const std::string& key) {
    dynamic_cast<Gtk::Button&>(find(key)).clicked();
    runUntilIdle();
  }
  // Steps the clock one kTick at a time, then lets the loop finish what the ticks put off. With
  // the default microphone, each tick of a running recording brings 2400 samples, 0.1 s at 24,000
  // Hz.
  void ticks(int count) {
    for (int i = 0; i < count; ++i) clock.advance(VoiceRecorder::kTick);
    runUntilIdle();
  }
  // Saves the recorder in both looks; each picture must show ink where
  // the keyed part lies.
  void savePngs(const std::string& name, const std::string& inkedKey) {
    for (TavroThemeKind kind : {TavroThemeKind::paper, TavroThemeKind::dark}) {
      applyTheme(buildTheme(kind));
      testing::settleAt(window, 560, 240);
      const auto png = testing::savePng(window, name + (kind == TavroThemeKind::dark ? "-dark" : "-paper"));
      EXPECT_GT(testing::inkIn(png, window, find(inkedKey)), 20) << name << ": " << inkedKey;
    }
  }
  // Changes the held state as well as sending it on the stream, so reading the state and listening
  // for changes give the same status.
  void dictationIs(bloc::DictationStatus status) {
    dictation.state.status = status;
    dictation.states.add(dictation.state);
    runUntilIdle();
  }

  platform::testing::FakeClock clock;
  platform::testing::TempFolder prefsFolder;
  // From here on the order of declaration matters: store, repository and cubit each use the one
  // before, and destruction runs the other way round.
  std::unique_ptr<services::PreferencesStore> prefs =
      waitUntilDone(services::PreferencesStore::open(prefsFolder.path()));
  services::SettingsRepository settingsRepository{*prefs, true};
  bloc::SettingsCubit settings{settingsRepository};
  bloc::testing::RecordingDictation dictation;
  QueuedInput input;
  // What show hands to the recorder: the queued input unless a derived fixture points it
  // elsewhere.
  dictation::AudioInput* microphone = &input;
  platform::Clock* recorderClock = &clock;
  std::function<platform::Task<void>()> beforeStart;
  std::vector<voices::VoiceAudio> clips;
  Gtk::Window window;
  // Owned by the fixture, not managed by the window. A test that deletes it early must set it to
  // null, or the destructor would delete it a second time.
  VoiceRecorder* recorder = nullptr;
};

TEST_F(VoiceRecorderTest, RecordsUntilStoppedAndHandsOverEverySampleAt24kHz) {
  waitUntilDone(settings.setMicDevice("USB Desk Microphone"));
  show();
  EXPECT_EQ(recordLabel(), "Record");
  EXPECT_FALSE(shows("voice.recording.stop"));
  press("voice.recording.record");
  ASSERT_TRUE(recorder->recording());
  EXPECT_EQ(input.opened, std::vector<std::string>{"USB Desk Microphone"});
  EXPECT_EQ(input.log.rates, std::vector<int>{24000});
  EXPECT_TRUE(shows("voice.recording.stop"));
  EXPECT_FALSE(shows("voice.recording.record"));
  EXPECT_EQ(label("voice.recording.elapsed"), "0.0 s of 20");
  // An empty read keeps nothing and leaves the level as it was.
  input.queued = {std::vector<float>(2400, 0.1f), {}, std::vector<float>(2400, 0.5f)};
  ticks(3);
  EXPECT_EQ(recorder->samples(), 4800u);
  // Elapsed time follows the samples kept, not the ticks: three ticks passed, but 4800 / 24,000 is
  // 0.2 s.
  EXPECT_EQ(label("voice.recording.elapsed"), "0.2 s of 20");
  // The meter shows the latest block that held samples, the one at 0.5, and no average with the
  // earlier 0.1.
  EXPECT_NEAR(dynamic_cast<LevelMeter&>(find("voice.recording.level")).value(),
              dictation::AudioLevel::of(std::vector<float>(2400, 0.5f)).meter(), 1e-9);
  // The queue is used up, so these reads return the steady block: 4800 + 121 × 2400 = 295,200
  // samples, or 12.3 s.
  ticks(121);
  EXPECT_EQ(label("voice.recording.elapsed"), "12.3 s of 20");
  ASSERT_TRUE(shows("voice.recording.level"));
  savePngs("voice-recorder-recording", "voice.recording.elapsed");
  EXPECT_TRUE(clips.empty());
  press("voice.recording.stop");
  // Stop reads what arrived since the last tick too.
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].sampleRate(), 24000);
  // The 122 blocks are the 121 ticks plus the read made by stop.
  EXPECT_EQ(clips[0].samples().size(), 4800u + 122u * 2400u);
  // Index 2400 is the first sample after the 0.1 block, so the empty read between them left no
  // gap.
  EXPECT_FLOAT_EQ(clips[0].samples()[2400], 0.5f);
  EXPECT_EQ(input.log.stops, 1);
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_FALSE(shows("voice.recording.micError"));
  // A second stop, quickly after, delivers nothing more.
  recorder->stop();
  EXPECT_EQ(clips.size(), 1u);
  recorder->setHasClip(true);
  EXPECT_EQ(recordLabel(), "Record again");
}

TEST_F(VoiceRecorderTest, TheFirstTickAtTheMaximumStopsAndKeepsTheLastRead) {
  show();
  press("voice.recording.record");
  // 199 × 2400 = 477,600 samples, one block short of the 480,000 that make 20 s.
  ticks(199);
  EXPECT_TRUE(recorder->recording());
  EXPECT_EQ(recorder->samples(), 477600u);
  ticks(1);
  EXPECT_FALSE(recorder->recording());
  ASSERT_EQ(clips.size(), 1u);
  // 480,000 samples reached it; stop read one block more.
  EXPECT_EQ(clips[0].samples().size(), 482400u);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

// Gain is applied before the limit of ±1: -0.7 becomes -1.4 and is cut to -1.0, while 0.45 becomes
// 0.9. The meter is fed the amplified samples, not the raw ones.
TEST_F(VoiceRecorderTest, TheGainDoublesAndClipsTheSamplesAndTheLevelShowsIt) {
  waitUntilDone(settings.setMicGain(2.0));
  show();
  press("voice.recording.record");
  input.queued = {{0.3f, -0.7f, 0.0f, 0.45f}};
  ticks(1);
  EXPECT_NEAR(dynamic_cast<LevelMeter&>(find("voice.recording.level")).value(),
              dictation::AudioLevel::of({0.6f, -1.0f, 0.0f, 0.9f}).meter(), 1e-6);
  // Stop reads once more; without this the steady block would be appended and the exact comparison
  // would fail.
  input.steady = {};
  press("voice.recording.stop");
  ASSERT_EQ(clips.size(), 1u);
  // Comparing floats exactly works because doubling changes only the exponent, so 0.3f × 2 is 0.6f
  // to the bit.
  EXPECT_EQ(clips[0].samples(), (std::vector<float>{0.6f, -1.0f, 0.0f, 0.9f}));
}

// One sample of 0.000001 among 2401 zeros is enough to make a clip, so the test for silence must
// not be loosened to a threshold above that.
TEST_F(VoiceRecorderTest, ASingleQuietSampleIsStillAClip) {
  show();
  input.steady = {};
  input.queued = {std::vector<float>(2400, 0.0f), {0.0f, 1e-6f}};
  press("voice.recording.record");
  ticks(2);
  press("voice.recording.stop");
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].samples().size(), 2402u);
  EXPECT_FALSE(recorder->message());
}

TEST_F(VoiceRecorderTest, TheOwnerStopsItsSoundBeforeTheMicrophoneOpens) {
  platform::Completer<> stopped;
  // The coroutine reaches its captures through the lambda object, so that object must exist until
  // the last captured name has been used.
  beforeStart = [&]() -> platform::Task<void> {
    platform::Task<> waiting = stopped.task();
    co_await waiting;
  };
  show();
  press("voice.recording.record");
  // A second press while the first waits starts nothing more.
  press("voice.recording.record");
  // The press ran the loop until idle, yet the recorder is still waiting for beforeStart, so the
  // device has not been asked for.
  EXPECT_TRUE(input.opened.empty());
  stopped.complete();
  runUntilIdle();
  EXPECT_EQ(input.opened.size(), 1u);
  EXPECT_TRUE(recorder->recording());
}

TEST_F(VoiceRecorderTest, LeavingWhileRecordingReleasesTheMicrophoneAndDeliversNothing) {
  show();
  press("voice.recording.record");
  ticks(5);
  delete recorder;
  recorder = nullptr;
  // Work still pending for the deleted recorder would run here, before the counts are checked.
  runUntilIdle();
  EXPECT_EQ(input.log.stops, 1);
  EXPECT_TRUE(clips.empty());
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(VoiceRecorderTest, LeavingWhileTheOwnerStopsItsSoundOpensNothing) {
  platform::Completer<> stopped;
  beforeStart = [&]() -> platform::Task<void> {
    // Holding the task in a local puts it in the coroutine's own frame. After the wait nothing is
    // read through the lambda, so resuming works even when the recorder has been deleted
    // meanwhile.
    platform::Task<> waiting = stopped.task();
    co_await waiting;
  };
  show();
  press("voice.recording.record");
  delete recorder;
  recorder = nullptr;
  stopped.complete();
  runUntilIdle();
  EXPECT_TRUE(input.opened.empty());
}

// Each refusal says why under the button and records nothing.
struct RefusalCase {
  // Used in the picture's file name and, without hyphens, as the test's name, so it must stay
  // unique once they are removed.
  const char* name;
  bloc::DictationStatus dictation;
  bool allowed;
  bool openFails;
  bool busy;
  // Returned by every read: empty means no samples arrive at all, which differs from a block of
  // zeros.
  std::vector<float> heard;  // what the microphone gives while recording
  const char* message;       // none: no message
  // Whether opening was attempted, not whether it worked: true for device-wont-open as well.
  bool opened;
};

class VoiceRecorderRefusalTest : public VoiceRecorderTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(VoiceRecorderRefusalTest, SaysWhyAndKeepsNoClip) {
  const RefusalCase& c = GetParam();
  input.allowed = c.allowed;
  input.openFails = c.openFails;
  input.busy = c.busy;
  input.steady = c.heard;
  show();
  dictationIs(c.dictation);
  press("voice.recording.record");
  // Ticks and stop follow even when recording was refused, which checks that neither yields a clip
  // or leaves a timer after a refusal.
  ticks(3);
  press("voice.recording.stop");
  EXPECT_FALSE(recorder->recording());
  EXPECT_TRUE(clips.empty());
  EXPECT_EQ(input.opened.size(), c.opened ? 1u : 0u);
  // A source that never started is never stopped: another may be capturing on it.
  EXPECT_EQ(input.log.stops, input.log.rates.size());
  EXPECT_EQ(clock.pendingTimers(), 0u);
  // A recording without a single sample ends quietly; samples that are all zero do get a message.
  if (!c.message) {
    EXPECT_FALSE(shows("voice.recording.micError"));
    return;
  }
  ASSERT_TRUE(shows("voice.recording.micError"));
  EXPECT_EQ(label("voice.recording.micError"), c.message);
  EXPECT_TRUE(shows("voice.recording.record"));
  savePngs(std::string("voice-recorder-") + c.name, "voice.recording.micError");
  // The next attempt, with the way clear, clears the message.
  dictationIs(bloc::DictationStatus::idle);
  // Every obstacle is removed whichever one the case had set, and the tone is loud enough not to
  // count as silence.
  input.allowed = true;
  input.openFails = false;
  input.busy = false;
  input.steady = QueuedInput::tone(0.1f, 2400);
  press("voice.recording.record");
  EXPECT_TRUE(recorder->recording());
  EXPECT_FALSE(shows("voice.recording.micError"));
}

// The values are positional: after the status come allowed, openFails and busy, then heard,
// message and opened. Dictation that is listening or starting is refused before the device is
// opened. In capture-at-another-rate the status is still idle, so the same message comes only
// after opening was tried.
INSTANTIATE_TEST_SUITE_P(
    Refusals, VoiceRecorderRefusalTest,
    ::testing::Values(RefusalCase{"permission-refused",
                                  bloc::DictationStatus::idle,
                                  false,
                                  false,
                                  false,
                                  {0.1f},
                                  VoiceRecorder::kRefused,
                                  false},
                      RefusalCase{"device-wont-open",
                                  bloc::DictationStatus::idle,
                                  true,
                                  true,
                                  false,
                                  {0.1f},
                                  VoiceRecorder::kCannotOpen,
                                  true},
                      RefusalCase{"dictation-listening",
                                  bloc::DictationStatus::listening,
                                  true,
                                  false,
                                  false,
                                  {0.1f},
                                  VoiceRecorder::kDictating,
                                  false},
                      RefusalCase{"dictation-starting",
                                  bloc::DictationStatus::starting,
                                  true,
                                  false,
                                  false,
                                  {0.1f},
                                  VoiceRecorder::kDictating,
                                  false},
                      RefusalCase{"capture-at-another-rate",
                                  bloc::DictationStatus::idle,
                                  true,
                                  false,
                                  true,
                                  {0.1f},
                                  VoiceRecorder::kDictating,
                                  true},
                      RefusalCase{"silent", bloc::DictationStatus::idle, true, false, false,
                                  std::vector<float>(2400, 0.0f), VoiceRecorder::kSilent, true},
                      RefusalCase{
                          "nothing-captured", bloc::DictationStatus::idle, true, false, false, {}, nullptr, true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a test name: device-wont-open
      // becomes devicewontopen.
      std::string name = info.param.name;
      std::erase(name, '-');
      return name;
    });

#ifdef TAVRO_CAPTURE_LIBRARY
// The real capture library on a private sound server, whose null sink's
// monitor is the default microphone; the recorder polls on the real clock.
class HeardRecordingTest : public VoiceRecorderTest {
 protected:
  void SetUp() override {
    TAVRO_REQUIRE_TOOL(hasTool("espeak-ng") && hasTool("paplay"), "espeak-ng and paplay make and play the speech");
    const std::string problem = server.start(serverLines());
    TAVRO_REQUIRE_TOOL(problem.empty(), "a private sound server: " + problem);
    capture = std::make_unique<dictation::MicCapture>(TAVRO_CAPTURE_LIBRARY);
    // The second function answers the permission question with yes at once, so no prompt can hold
    // up the test.
    native = std::make_unique<dictation::NativeAudioInput>([this]() -> dictation::MicCapture& { return *capture; },
                                                           []() -> platform::Task<bool> { co_return true; });
    microphone = native.get();
    // Sound arrives in real time here, so the polling has to follow the real clock; ticks() would
    // not move this recorder.
    recorderClock = &platform::systemClock();
  }
  // The recorder must go here: native and capture are destroyed before the base destructor runs,
  // and the recorder still refers to native.
  void TearDown() override {
    delete recorder;
    recorder = nullptr;
    // Zero means no player was started; kill with pid 0 would signal the test's own process group.
    // The wait then reaps the child.
    if (player > 0) {
      kill(player, SIGTERM);
      waitpid(player, nullptr, 0);
    }
  }
  static bool hasTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
  }
  // Further lines of the sound server's start script.
  virtual std::string serverLines() const { return ""; }
  // Plays speech into the null sink from another thread and returns once
  // the microphone hears it.
  void startSpeaking() {
    const std::string wav = (prefsFolder.path() / "said.wav").string();
    ASSERT_EQ(std::system(("espeak-ng -w " + wav +
                           " 'Rather than walk the long path to the castle, Martha laughed and caught the last bus "
                           "home, with a bottle of water and a new tune in her head.'")
                              .c_str()),
              0);
    std::string program = "paplay";
    std::string file = wav;
    // posix_spawnp takes an array of writable strings ending in null, so the arguments live in
    // std::string objects that outlast the call.
    char* argv[] = {program.data(), file.data(), nullptr};
    ASSERT_EQ(posix_spawnp(&player, "paplay", nullptr, nullptr, argv, environ), 0);
    capture->start(VoiceRecorder::kSampleRate);
    // The condition is asked again at the end, so what it read is kept.
    bool heard = false;
    platform::testing::waitUntil(
        [&] {
          heard = heard || dictation::AudioLevel::of(capture->read()).peak > 0;
          return heard;
        },
        std::chrono::seconds(60));
    // Releases the microphone before the check, so it is free for the recorder and is also let go
    // when nothing was heard.
    capture->stop();
    ASSERT_TRUE(heard) << "the sink never played the speech";
  }
  // Records until the recorder holds that many samples of the real time.
  void recordFor(std::size_t samples) {
    press("voice.recording.record");
    ASSERT_TRUE(recorder->recording()) << recorder->message().value_or("");
    // Waits for a number of samples, not for a length of time, because capture may begin late.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return recorder->samples() >= samples; }, std::chrono::seconds(60)));
    press("voice.recording.stop");
  }

  // Declared first and so destroyed last: the capture and the input on top of it are gone before
  // the server.
  audio::PulseServer server;
  std::unique_ptr<dictation::MicCapture> capture;
  std::unique_ptr<dictation::NativeAudioInput> native;
  pid_t player = 0;
};

TEST_F(HeardRecordingTest, ASecondOfSpeechFromTheSinkMakesAOneSecondClip) {
  show();
  startSpeaking();
  // As many samples as the rate has per second make one second of sound.
  recordFor(VoiceRecorder::kSampleRate);
  ASSERT_EQ(clips.size(), 1u) << recorder->message().value_or("");
  EXPECT_EQ(clips[0].sampleRate(), 24000);
  // A loaded machine may poll late; the clip is what was captured by then.
  EXPECT_GE(clips[0].duration(), 1'000'000);
  EXPECT_LT(clips[0].duration(), 2'000'000);
  EXPECT_GT(dictation::AudioLevel::of(clips[0].samples()).peak, 0.01);
  EXPECT_FALSE(recorder->message());
}

// A quiet microphone is a null source: it gives its silence at once, where
// the monitor of the idle null sink gives its first samples only when the
// sink next renders, up to two seconds later.
class QuietMicrophoneRecordingTest : public HeardRecordingTest {
 protected:
  // SetUp asks for these lines, after construction, so this override is the one used. The source
  // has to be loaded before it can be named as the default.
  std::string serverLines() const override {
    return "load-module module-null-source source_name=quiet_mic rate=48000 channels=1\n"
           "set-default-source quiet_mic\n";
  }
};

// Unlike nothing-captured, a full second of samples does arrive, but they are all zero, so the
// recorder gives its message for silence.
TEST_F(QuietMicrophoneRecordingTest, SilenceIsNothingHeard) {
  show();
  recordFor(VoiceRecorder::kSampleRate);
  EXPECT_TRUE(clips.empty());
  ASSERT_TRUE(shows("voice.recording.micError"));
  EXPECT_EQ(label("voice.recording.micError"), VoiceRecorder::kSilent);
}

TEST_F(QuietMicrophoneRecordingTest, WhileDictationCapturesAtItsRateTheRecorderRefusesAndLeavesItsCapture) {
  show();
  // Dictation's microphone is on at its own rate; the holder has not said so yet.
  capture->start(dictation::kDictationSampleRate);
  press("voice.recording.record");
  EXPECT_FALSE(recorder->recording());
  EXPECT_EQ(label("voice.recording.micError"), VoiceRecorder::kDictating);
  EXPECT_TRUE(clips.empty());
  // Dictation still hears: its capture was left running.
  std::size_t heard = capture->read().size();
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] {
        // Adds up over repeated calls, so once sound has arrived the condition stays true when it
        // is asked again.
        heard += capture->read().size();
        return heard > 0;
      },
      std::chrono::seconds(30)));
  // Asking for the recorder's rate still throws, which shows that the capture is running at
  // dictation's rate; it must be checked before stop ends it.
  EXPECT_THROW(capture->start(VoiceRecorder::kSampleRate), dictation::MicrophoneBusy);
  capture->stop();
}
#endif

}  // namespace
}  // namespace tavro::ui::speech
