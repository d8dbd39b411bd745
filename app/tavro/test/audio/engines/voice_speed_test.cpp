/*
 * Checks how long voice engines take to make audio compared with how long that audio plays, and
 * what is kept of the result. VoiceSpeed turns pairs of elapsed and audio microseconds into a
 * smoothed factor, stores it in the preferences and judges from it whether live reading fits.
 * TimedVoiceEngine wraps another engine and feeds VoiceSpeed by timing its calls. The tests share
 * a preferences store in a temporary folder, and the timed ones use held engines that answer when
 * the test completes a reply, so advancing the fake clock before the reply sets the measured time
 * exactly.
 */
#include "../fake_voice_engines.hpp"

#include <tavro/audio/engines/timed_voice_engine.hpp>
#include <tavro/audio/engines/voice_speed.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

using namespace std::chrono_literals;
using platform::testing::runUntilIdle;
using platform::testing::waitUntilDone;
using testing::secondsOfAudio;

voices::VoiceReference reference(std::string id) {
  voices::VoiceReference made;
  made.id = std::move(id);
  return made;
}

class VoiceSpeedTest : public ::testing::Test {
 protected:
  std::unique_ptr<services::PreferencesStore> openPrefs() {
    return waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  }
  // Writes reach the file in order: once a later one is there, the earlier
  // ones are too, and none is left running when the store goes.
  void flush() { waitUntilDone(prefs->setBool("flushed", true)); }
  // Runs while the members of this fixture and of the derived one still exist, so writes that
  // record() started and no test waited for are done before the store is destroyed.
  void TearDown() override { flush(); }

  platform::testing::TempFolder folder;
  // Declared after folder because openPrefs() needs the folder's path during initialisation.
  // Destruction runs the other way, so the store goes before its folder.
  std::unique_ptr<services::PreferencesStore> prefs = openPrefs();
};

TEST_F(VoiceSpeedTest, SmoothsMeasurementsAndKeepsTheFactorAcrossRestarts) {
  VoiceSpeed speed(*prefs);
  speed.record(2'000'000, 1'000'000);
  EXPECT_DOUBLE_EQ(*speed.factor(), 2.0);
  // The new ratio of 1.0 does not replace the 2.0. The expected value matches 0.6 * 2.0 + 0.4 *
  // 1.0 = 1.6, so one quick call moves the factor only part of the way.
  speed.record(1'000'000, 1'000'000);
  EXPECT_DOUBLE_EQ(*speed.factor(), 1.6);
  // The reopened store knows only what is in the file, so the factor has to be written before it
  // is opened.
  flush();

  auto reopened = openPrefs();
  EXPECT_DOUBLE_EQ(VoiceSpeed(*reopened).factor().value_or(0), 1.6);
  EXPECT_FALSE(VoiceSpeed(*reopened, VoiceSpeed::zezuzKey).factor()) << "each engine keeps its own factor";
}

TEST_F(VoiceSpeedTest, AudioShorterThanEightTenthsOfASecondIsNotMeasured) {
  VoiceSpeed speed(*prefs);
  speed.record(5'000'000, 500'000);
  // One microsecond under the limit. Its ratio would be about 6.25, so the 1.0 expected below also
  // shows that neither short call was smoothed in.
  speed.record(5'000'000, 799'999);
  EXPECT_FALSE(speed.factor());
  speed.record(800'000, 800'000);
  EXPECT_DOUBLE_EQ(*speed.factor(), 1.0);
}

TEST_F(VoiceSpeedTest, FitFollowsTheFactor) {
  struct Case {
    std::optional<double> stored;
    VoiceFit fit;
  };
  // 1.25 is the last factor that fits: making the audio may take a quarter longer than playing it.
  // Having no factor is an answer of its own and does not count as too slow.
  for (const auto& [stored, expected] : std::vector<Case>{{std::nullopt, VoiceFit::unknown},
                                                          {1.25, VoiceFit::fits},
                                                          {1.2501, VoiceFit::tooSlow},
                                                          {0.3, VoiceFit::fits}}) {
    if (stored) {
      waitUntilDone(prefs->setDouble("voiceSpeedFactor", *stored));
    } else {
      waitUntilDone(prefs->remove("voiceSpeedFactor"));
    }
    // Made after the write above, because the factor is taken from the store when the object is
    // constructed.
    VoiceSpeed speed(*prefs);
    EXPECT_EQ(speed.fit(DeviceProfile{true, std::nullopt}), expected) << stored.value_or(-1);
    EXPECT_EQ(speed.fit(DeviceProfile{true, 64'000}), expected) << "the profile does not change the fit";
  }
}

// Each object keeps the factor it found when it was made, so first stays without one after second
// records 3.0. A new object on the same store finds it at once, without waiting for the file.
TEST_F(VoiceSpeedTest, AFactorStoredByAnotherObjectIsSeenOnlyAfterARestart) {
  VoiceSpeed first(*prefs);
  VoiceSpeed second(*prefs);
  second.record(3'000'000, 1'000'000);
  EXPECT_FALSE(first.factor());
  EXPECT_DOUBLE_EQ(VoiceSpeed(*prefs).factor().value_or(0), 3.0);
}

TEST_F(VoiceSpeedTest, SystemVoiceChoicesAreStored) {
  VoiceSpeed speed(*prefs);
  EXPECT_FALSE(speed.systemHere());
  EXPECT_FALSE(speed.systemOnly());
  waitUntilDone(speed.chooseSystemVoice(true));
  waitUntilDone(speed.chooseSystemOnly(true));
  EXPECT_TRUE(speed.systemHere());

  auto reopened = openPrefs();
  VoiceSpeed restarted(*reopened);
  EXPECT_TRUE(restarted.systemHere());
  EXPECT_TRUE(restarted.systemOnly());
  EXPECT_FALSE(restarted.fellBehind) << "falling behind is never stored";
}

class TimedVoiceEngineTest : public VoiceSpeedTest {
 protected:
  platform::testing::FakeClock clock;
  // Shared by the test and the engine it wraps, so the test can read the factor straight after a
  // call. It uses the store of the base fixture, which is constructed first.
  VoiceSpeed speed{*prefs};
  std::shared_ptr<testing::HeldVoiceEngine> plain = std::make_shared<testing::HeldVoiceEngine>();
  std::shared_ptr<testing::HeldStreamingEngine> streaming = std::make_shared<testing::HeldStreamingEngine>();

  // The language defaults to something other than English so that a test can tell whether the
  // wrapper replaced it.
  platform::Task<voices::VoiceAudio> speak(TimedVoiceEngine& engine, std::string language = "German") {
    return engine.speak("Hello.", reference("narrator"), 7, std::move(language), std::nullopt);
  }
};

TEST_F(TimedVoiceEngineTest, ASpeakAloneIsMeasuredAndTheInnerEngineAlwaysHearsEnglish) {
  TimedVoiceEngine engine(plain, speed, clock);
  auto spoken = speak(engine);
  // 1.5 s pass before the reply brings 1.0 s of audio (24,000 samples), which gives the factor
  // 1.5.
  clock.advance(1500ms);
  plain->replies[0].complete(secondsOfAudio(1.0));
  EXPECT_EQ(waitUntilDone(spoken).samples().size(), 24'000U);
  EXPECT_DOUBLE_EQ(*speed.factor(), 1.5);
  ASSERT_EQ(plain->calls.size(), 1U);
  EXPECT_EQ(plain->calls[0].language, "English");
  EXPECT_EQ(plain->calls[0].seed, 7);
  EXPECT_EQ(plain->calls[0].reference, "narrator");
  EXPECT_EQ(engine.busy(), 0);
}

// With two calls running, the elapsed time of each includes work for the other, so neither says
// how fast the engine is. The third runs alone and gives 1 s / 2 s = 0.5; had a ratio of 2.0 been
// kept before it, smoothing would have given a higher value.
TEST_F(TimedVoiceEngineTest, OverlappingCallsAreNotMeasuredButALaterOneIs) {
  TimedVoiceEngine engine(plain, speed, clock);
  auto first = speak(engine);
  auto second = speak(engine);
  clock.advance(2s);
  plain->replies[0].complete(secondsOfAudio(1.0));
  plain->replies[1].complete(secondsOfAudio(1.0));
  waitUntilDone(first);
  waitUntilDone(second);
  EXPECT_FALSE(speed.factor());

  auto third = speak(engine);
  clock.advance(1s);
  plain->replies[2].complete(secondsOfAudio(2.0));
  waitUntilDone(third);
  EXPECT_DOUBLE_EQ(*speed.factor(), 0.5);
}

TEST_F(TimedVoiceEngineTest, ErrorsPassUnchangedAndMeasureNothing) {
  TimedVoiceEngine engine(plain, speed, clock);
  auto cancelled = speak(engine);
  plain->replies[0].fail(std::make_exception_ptr(voices::VoiceEngineCancelled()));
  EXPECT_THROW(waitUntilDone(cancelled), voices::VoiceEngineCancelled);
  // The count must drop on failure too. Otherwise the next call would look like an overlapping one
  // and would never be measured.
  EXPECT_EQ(engine.busy(), 0) << "a failed call no longer counts as running";

  auto next = speak(engine);
  clock.advance(1s);
  plain->replies[1].complete(secondsOfAudio(1.0));
  waitUntilDone(next);
  EXPECT_DOUBLE_EQ(*speed.factor(), 1.0);
}

TEST_F(TimedVoiceEngineTest, PartsAreMeasuredOverTheWholeStream) {
  TimedVoiceEngine engine(streaming, speed, clock);
  std::vector<std::size_t> heard;
  bool done = false;
  auto listening = engine.speakParts("Hello.", reference("narrator"), 9, "French", std::nullopt)
                       .listen([&](const voices::VoiceAudio& part) { heard.push_back(part.samples().size()); }, nullptr,
                               [&] { done = true; });
  // The time is set against the audio of all parts together: 3 s / (0.5 s + 1.5 s) = 1.5. The
  // first part alone is below the measurable length.
  clock.advance(3s);
  streaming->parts.add(secondsOfAudio(0.5));
  streaming->parts.add(secondsOfAudio(1.5));
  streaming->parts.close();
  runUntilIdle();
  EXPECT_TRUE(done);
  EXPECT_EQ(heard, (std::vector<std::size_t>{12'000, 36'000}));
  EXPECT_DOUBLE_EQ(*speed.factor(), 1.5);
  EXPECT_EQ(streaming->calls[0].language, "English");
  EXPECT_EQ(streaming->calls[0].seed, 1) << "the seed given to the wrapper is not passed on";
  EXPECT_EQ(engine.busy(), 0);
}

TEST_F(TimedVoiceEngineTest, PartsHeardOnlyInPartOrNoneAtAllMeasureNothing) {
  TimedVoiceEngine engine(streaming, speed, clock);
  {
    // The subscription lives only in this block, so leaving it cancels the listening while the
    // stream is still open. The 2 s part is long enough to be measured, so the missing factor
    // comes from the listener leaving.
    auto listening =
        engine.speakParts("One.", reference(""), 1, "English", std::nullopt).listen([](const voices::VoiceAudio&) {});
    clock.advance(1s);
    streaming->parts.add(secondsOfAudio(2.0));
    runUntilIdle();
  }
  EXPECT_EQ(engine.busy(), 0) << "a listener that left ends the call";
  streaming->parts.close();
  runUntilIdle();
  EXPECT_FALSE(speed.factor());

  // A fresh engine, because the stream of the first one is already closed.
  auto silent = std::make_shared<testing::HeldStreamingEngine>();
  TimedVoiceEngine quiet(silent, speed, clock);
  auto listening =
      quiet.speakParts("Two.", reference(""), 1, "English", std::nullopt).listen([](const voices::VoiceAudio&) {});
  silent->parts.close();
  runUntilIdle();
  EXPECT_FALSE(speed.factor()) << "no parts is no audio to measure";
}

// An engine without streaming can still be used through speakParts(): its whole reply arrives as a
// single part and is timed like any other call.
TEST_F(TimedVoiceEngineTest, PlainEnginesGiveOneMeasuredPart) {
  TimedVoiceEngine engine(plain, speed, clock);
  int parts = 0;
  auto listening =
      engine.speakParts("Hello.", reference(""), 1, "English", std::nullopt).listen([&](const voices::VoiceAudio&) {
        ++parts;
      });
  clock.advance(1s);
  plain->replies[0].complete(secondsOfAudio(1.0));
  runUntilIdle();
  EXPECT_EQ(parts, 1);
  EXPECT_DOUBLE_EQ(*speed.factor(), 1.0);
}

TEST_F(TimedVoiceEngineTest, DesignReleaseAndCloseReachTheWrappedEngine) {
  TimedVoiceEngine engine(plain, speed, clock);
  waitUntilDone(engine.design("A warm low voice.", 3, "Hello.", "English"));
  waitUntilDone(engine.releaseDesign());
  waitUntilDone(engine.close());
  EXPECT_EQ(plain->designs, std::vector<std::string>{"A warm low voice."});
  EXPECT_EQ(plain->releases, 1) << "a loaded design model is really freed";
  EXPECT_EQ(plain->closes, 1);
}

}  // namespace
}  // namespace tavro::audio
