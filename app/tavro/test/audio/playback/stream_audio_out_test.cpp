/*
 * Checks the streaming output first on a fake sound library, then on the real one with a private
 * sound server. On the fake, a test moves three things by hand: runUntilIdle lets waiting tasks
 * write their samples, sound.play raises the count of samples heard, and advancing the clock lets
 * the output poll that count. A play ends only once these steps have been taken, so nothing there
 * depends on real time. The last test uses the system clock and measures actual speed.
 */
#include "../audio_test_support.hpp"

#include <tavro/audio/playback/stream_audio_out.hpp>

#include "pulse_server.h"
#include "sound_tools.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_testing/required_tool.hpp>
#include <tavro_voices/wav_file.hpp>

#include <dlfcn.h>

namespace tavro::audio {
namespace {

using namespace std::chrono_literals;
using platform::testing::runUntilIdle;
using testing::audioOf;

// The stand-in sound library's controls, through the copy the player loaded.
struct FakeSoundLibrary {
  FakeSoundLibrary() {
    // Opening a library already loaded from the same file yields the same instance, so these
    // controls change the state the player sees.
    handle = ::dlopen((std::string(TAVRO_FAKE_AUDIO_DIR) + "/libtavro_audio.so").c_str(), RTLD_NOW);
    if (!handle) throw std::runtime_error(::dlerror());
    // The pointer types must match the library's functions exactly, since the casts check nothing.
    reset = reinterpret_cast<void (*)(int)>(::dlsym(handle, "fake_tao_reset"));
    play = reinterpret_cast<void (*)(std::int64_t)>(::dlsym(handle, "fake_tao_play"));
    tempo = reinterpret_cast<double (*)()>(::dlsym(handle, "fake_tao_tempo"));
    // 0 gives a library with a sound output; the test without an output passes 1.
    reset(0);
  }
  ~FakeSoundLibrary() { ::dlclose(handle); }
  void* handle;
  void (*reset)(int);
  void (*play)(std::int64_t);
  double (*tempo)();
};

class StreamAudioOutOnFake : public ::testing::Test {
 protected:
  // Declared before the player, so the library is reset before the player opens it and closed only
  // after the player member is gone.
  FakeSoundLibrary sound;
  platform::testing::FakeClock clock;
  std::shared_ptr<voices::StreamPlayer> player = voices::StreamPlayer::open(TAVRO_FAKE_AUDIO_DIR, clock);
  StreamAudioOut out{player, clock};
  std::vector<Micros> reports;
  PlayProgress record = [this](Micros at) { reports.push_back(at); };
};

TEST_F(StreamAudioOutOnFake, ProgressStartsAtFromAndNeverPassesTheEnd) {
  ASSERT_TRUE(player);
  // One second of audio from 0.25 s on: 18,000 samples are written.
  auto playing = out.playAudio(audioOf(24000), 250ms, record, 2.0);
  runUntilIdle();
  EXPECT_EQ(player->written(), 18000);
  // The speed is handed to the library as a tempo; the 18,000 samples written are not shortened
  // for it.
  EXPECT_EQ(sound.tempo(), 2.0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], 250ms);
  sound.play(6000);
  clock.advance(50ms);
  ASSERT_EQ(reports.size(), 2u);
  // 6,000 samples are 250 ms of audio, added to the start at 250 ms. Progress counts time within
  // the audio, so neither the tempo of 2 nor the 50 ms on the clock enters into it.
  EXPECT_EQ(reports[1], 500ms);
  sound.play(50000);  // the library never reports more than was written
  clock.advance(50ms);
  runUntilIdle();
  ASSERT_TRUE(playing.isDone());
  playing.result();
  for (Micros at : reports) {
    EXPECT_GE(at, 250ms);
    EXPECT_LE(at, 1000ms);
  }
}

TEST_F(StreamAudioOutOnFake, FromPastTheEndWritesNothingAndReportsFrom) {
  auto playing = out.playAudio(audioOf(2400), 2s, record, 1.0);
  runUntilIdle();
  clock.advance(100ms);
  ASSERT_TRUE(playing.isDone());
  playing.result();
  EXPECT_EQ(player->written(), 0);
  ASSERT_FALSE(reports.empty());
  // The position stays where the caller asked to start and is not pulled back to the audio's end.
  for (Micros at : reports) EXPECT_EQ(at, 2s);
}

TEST_F(StreamAudioOutOnFake, StopEndsAPlayWithinOnePoll) {
  auto playing = out.playAudio(audioOf(48000), Micros(0), nullptr, 1.0);
  runUntilIdle();
  auto stopping = out.stop();
  // No sample is ever heard in this test, so the play can only end because its next poll sees the
  // stop.
  clock.advance(20ms);
  runUntilIdle();
  ASSERT_TRUE(stopping.isDone());
  ASSERT_TRUE(playing.isDone());
  EXPECT_NO_THROW(playing.result());
}

TEST_F(StreamAudioOutOnFake, StopDuringPartsWritesNoFurtherPart) {
  platform::StreamController<voices::VoiceAudio> parts;
  auto playing = out.playParts(parts.stream(), 1.5);
  runUntilIdle();
  parts.add(audioOf(1000));
  runUntilIdle();
  EXPECT_EQ(player->written(), 1000);
  auto stopping = out.stop();
  runUntilIdle();
  EXPECT_FALSE(playing.isDone());  // it returns when the next part comes
  // While it waits for a part the play does not look at the clock, so this part wakes it. Its 500
  // samples are dropped and the count stays at 1,000.
  parts.add(audioOf(500));
  runUntilIdle();
  ASSERT_TRUE(playing.isDone());
  playing.result();
  EXPECT_EQ(player->written(), 1000);
}

TEST_F(StreamAudioOutOnFake, PartsPlayToTheEndAndAnErrorOfTheStreamReachesTheCaller) {
  platform::StreamController<voices::VoiceAudio> parts;
  auto playing = out.playParts(parts.stream(), 1.0);
  runUntilIdle();
  parts.add(audioOf(300));
  parts.add(audioOf(200));
  parts.close();
  runUntilIdle();
  EXPECT_EQ(player->written(), 500);
  // The stream has closed and everything is written, but the play lasts until all 500 samples have
  // been heard.
  EXPECT_FALSE(playing.isDone());
  sound.play(500);
  clock.advance(20ms);
  ASSERT_TRUE(playing.isDone());
  playing.result();

  platform::StreamController<voices::VoiceAudio> failing;
  auto failed = out.playParts(failing.stream(), 1.0);
  runUntilIdle();
  failing.addError(std::make_exception_ptr(voices::VoiceEngineException("The engine broke.")));
  runUntilIdle();
  ASSERT_TRUE(failed.isDone());
  // The exception arrives with its own type, not wrapped in one of the player's.
  EXPECT_THROW(failed.result(), voices::VoiceEngineException);
}

TEST_F(StreamAudioOutOnFake, AnOutputThatStandsStillEndsThePlayWithAnError) {
  auto playing = out.playAudio(audioOf(24000), Micros(0), nullptr, 1.0);
  runUntilIdle();
  sound.play(100);
  // 100 of 24,000 samples were heard and then no more, so six seconds without movement count as a
  // stalled output.
  clock.advance(6s);
  ASSERT_TRUE(playing.isDone());
  EXPECT_THROW(playing.result(), voices::StreamPlayerError);
}

TEST_F(StreamAudioOutOnFake, WithoutAnOutputEachWayOfPlayingSaysSoAndPlaysOnceThereIsOne) {
  sound.reset(1);
  auto silent = voices::StreamPlayer::open(TAVRO_FAKE_AUDIO_DIR, clock);
  // Opening succeeds even without an output; the error comes only when something is played.
  ASSERT_TRUE(silent);
  StreamAudioOut nowhere(silent, clock);
  // Takes the task by reference, lets it run to its end and checks the message. An ASSERT failing
  // in here leaves only the lambda, not the test.
  const auto expectNoOutput = [](platform::Task<void>& playing) {
    runUntilIdle();
    ASSERT_TRUE(playing.isDone());
    try {
      playing.result();
      ADD_FAILURE() << "played without an output";
    } catch (const voices::StreamPlayerError& error) {
      EXPECT_STREQ(error.what(), voices::kNoSoundOutput);
    }
  };
  auto whole = nowhere.playAudio(audioOf(2400), Micros(0), record, 1.0);
  expectNoOutput(whole);
  platform::StreamController<voices::VoiceAudio> parts;
  auto streamed = nowhere.playParts(parts.stream(), 1.0);
  runUntilIdle();
  parts.add(audioOf(2400));
  expectNoOutput(streamed);

  // The sound server comes: the same output plays on it.
  sound.reset(0);
  auto heard = nowhere.playAudio(audioOf(2400), Micros(0), nullptr, 1.0);
  runUntilIdle();
  // Exactly this play's samples: the two failed attempts add nothing to the count.
  EXPECT_EQ(silent->written(), 2400);
  sound.play(2400);
  clock.advance(20ms);
  ASSERT_TRUE(heard.isDone());
  heard.result();
}

TEST_F(StreamAudioOutOnFake, PlayTakesOnlySixteenBitWavFiles) {
  auto wav = voices::encodeWav16(std::vector<float>(480, 0.1f), 24000);
  auto playing = out.play(wav);
  runUntilIdle();
  // Only the samples are written, without the file's header.
  EXPECT_EQ(player->written(), 480);
  sound.play(480);
  clock.advance(20ms);
  ASSERT_TRUE(playing.isDone());
  playing.result();

  // Begins with RIFF as a WAV file does but names another form, so checking the first four bytes
  // alone would let it through.
  std::vector<std::uint8_t> notWav{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
  auto refused = out.play(notWav);
  runUntilIdle();
  ASSERT_TRUE(refused.isDone());
  EXPECT_THROW(refused.result(), std::exception);
}

TEST(StreamAudioOutOnNullSink, SpeechAtOneAndAHalfPlaysToItsEndNeverFasterThanAsked) {
  tavro::audio::PulseServer server;
  // An empty string means the server runs; otherwise it holds the reason why not.
  const std::string problem = server.start();
  TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
  platform::testing::TempFolder folder;
  const auto speech = voices::testing::speechAt24k(folder.path().string(), 2.0);
  auto player = voices::StreamPlayer::open(TAVRO_AUDIO_DIR, platform::systemClock());
  ASSERT_TRUE(player);
  StreamAudioOut out(player, platform::systemClock());
  auto playing = out.playAudio(voices::VoiceAudio(speech, 24000), Micros(0), nullptr, 1.5);
  // Timed between two marks inside the clip, so the output's start-up
  // latency does not count. A loaded machine only slows the sound server,
  // so only the lower bound is certain; the two-thirds figure itself is
  // measured by the first-audio benchmark.
  const auto count = static_cast<std::int64_t>(speech.size());
  // The position counts samples of the original clip, so the marks can be taken from its length
  // whatever the speed.
  const auto reaches = [&](std::int64_t mark) {
    return platform::testing::waitUntil([&] { return player->position() >= mark; }, 60s);
  };
  ASSERT_TRUE(reaches(count / 10));
  const auto first = std::chrono::steady_clock::now();
  ASSERT_TRUE(reaches(count * 9 / 10));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
  testing::await(std::move(playing));
  const double length = static_cast<double>(count * 8 / 10) / 24000.0;
  // For a clip of 48,000 samples the marks are 4,800 and 43,200, which is 1.6 s of speech. At
  // speed 1.5 that takes about 1.07 s, a ratio of 0.67; falling to 0.5 would mean playing at
  // double speed.
  EXPECT_GT(took / length, 0.5);
}

}  // namespace
}  // namespace tavro::audio
