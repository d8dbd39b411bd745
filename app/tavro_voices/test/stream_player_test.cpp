/*
 * Tests the player that streams samples to a sound library, mostly against a fake library whose
 * playback is moved by hand. Time is faked too: a wait moves on only when the clock is advanced
 * and the loop is then run until idle, so the tests repeat those two steps in that order. The
 * cases follow the sample counts and the tempo through opening, clearing, stalling and reopening
 * an output. The final test plays real speech on a sound server with the system clock.
 */
#include "tavro_voices/stream_player.hpp"
#include "sound_tools.hpp"

#include "pulse_server.h"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace tavro::voices {
namespace {

using namespace std::chrono_literals;
using platform::testing::runUntilIdle;

// The fake library's controls, reached through the same loaded copy the
// player uses.
struct FakeAudio {
  FakeAudio() {
    handle = ::dlopen((std::string(TAVRO_FAKE_AUDIO_DIR) + "/libtavro_audio.so").c_str(), RTLD_NOW);
    if (!handle) throw std::runtime_error(::dlerror());
    reset = reinterpret_cast<void (*)(int)>(::dlsym(handle, "fake_tao_reset"));
    play = reinterpret_cast<void (*)(std::int64_t)>(::dlsym(handle, "fake_tao_play"));
    calls = reinterpret_cast<int (*)()>(::dlsym(handle, "fake_tao_calls"));
    tempo = reinterpret_cast<double (*)()>(::dlsym(handle, "fake_tao_tempo"));
    // The library's state is shared by the whole process, so a test must not start from what an
    // earlier one left. Zero gives a working output, while 1 makes opening one fail.
    reset(0);
  }
  ~FakeAudio() { ::dlclose(handle); }
  void* handle;
  void (*reset)(int);
  void (*play)(std::int64_t);
  int (*calls)();
  double (*tempo)();
};

// Member order matters: the fake is reset before the player opens, and both the fake and the clock
// are destroyed after the player that uses them.
class StreamPlayerOnFake : public ::testing::Test {
 protected:
  FakeAudio fake;
  platform::testing::FakeClock clock;
  std::shared_ptr<StreamPlayer> player = StreamPlayer::open(TAVRO_FAKE_AUDIO_DIR, clock);
};

TEST_F(StreamPlayerOnFake, WritesAndTempoChangesReachTheLibraryOnlyWhenTheyChangeSomething) {
  ASSERT_TRUE(player);
  player->write({});
  EXPECT_EQ(fake.calls(), 0);
  EXPECT_EQ(player->written(), 0);
  player->write(std::vector<float>(480, 0.1f));
  EXPECT_EQ(player->written(), 480);
  // The tempo is 1.0 already, so the single call counted here is the write. The first change to
  // 1.5 makes the second call, and repeating it adds none.
  player->setTempo(1.0);
  EXPECT_EQ(fake.calls(), 1);
  player->setTempo(1.5);
  player->setTempo(1.5);
  EXPECT_EQ(fake.calls(), 2);
  EXPECT_EQ(fake.tempo(), 1.5);
  EXPECT_EQ(player->tempo(), 1.5);
}

TEST_F(StreamPlayerOnFake, ReachedWaitsForThePositionAndPollsEveryTwentyMilliseconds) {
  player->write(std::vector<float>(1000, 0.1f));
  // Each play call adds to the position: 400 here and 600 below make up the 1,000 samples written.
  fake.play(400);
  auto atOnce = player->reached(400);
  runUntilIdle();
  EXPECT_TRUE(atOnce.isDone());

  auto waiting = player->reached(1000);
  runUntilIdle();
  fake.play(600);
  // The position has reached the target already, but the wait sleeps until its next poll, so it
  // ends only when 19 ms and 1 ms add up to 20.
  EXPECT_FALSE(waiting.isDone());
  clock.advance(19ms);
  runUntilIdle();
  EXPECT_FALSE(waiting.isDone());
  clock.advance(1ms);
  runUntilIdle();
  EXPECT_TRUE(waiting.isDone());
  waiting.result();
}

TEST_F(StreamPlayerOnFake, ClearEndsAWaitWithinOnePoll) {
  player->write(std::vector<float>(1000, 0.1f));
  // The target lies far beyond the samples written, so playing them could not end this wait.
  auto waiting = player->reached(100000);
  runUntilIdle();
  player->clear();
  // Clearing leaves the written count alone and moves the position up to it, though nothing was
  // played. Later targets taken from the written count therefore still work.
  EXPECT_EQ(player->written(), 1000);
  EXPECT_EQ(player->position(), 1000);
  clock.advance(20ms);
  runUntilIdle();
  ASSERT_TRUE(waiting.isDone());
  waiting.result();
  auto afterClear = player->reached(player->written());
  runUntilIdle();
  EXPECT_TRUE(afterClear.isDone());
}

TEST_F(StreamPlayerOnFake, AnOutputThatStandsStillFailsTheWaitAfterFiveSeconds) {
  player->write(std::vector<float>(1000, 0.1f));
  fake.play(10);
  auto waiting = player->reached(1000);
  runUntilIdle();
  for (int i = 0; i < 100; ++i) {
    clock.advance(20ms);
    runUntilIdle();
  }
  fake.play(10);  // moving again restarts the five seconds at the next poll
  // The output first stands still for 2 seconds. The first poll of this loop, at 2.02 seconds,
  // sees the movement and restarts the count, so the 250th, at 7.00 seconds, is only 4.98 seconds
  // later. One more poll makes it five.
  for (int i = 0; i < 250; ++i) {
    clock.advance(20ms);
    runUntilIdle();
  }
  EXPECT_FALSE(waiting.isDone());
  clock.advance(20ms);
  runUntilIdle();
  ASSERT_TRUE(waiting.isDone());
  try {
    waiting.result();
    ADD_FAILURE() << "the stalled wait succeeded";
  } catch (const StreamPlayerError& error) {
    EXPECT_STREQ(error.what(), kSoundOutputStopped);
  }
  // The stalled stream is closed with its samples counted as played; the
  // next write opens a new one and the counts go on from there.
  EXPECT_FALSE(player->hasOutput());
  // Only 20 samples were really played, 10 before the pause and 10 after it.
  EXPECT_EQ(player->position(), 1000);
  player->write(std::vector<float>(500, 0.1f));
  EXPECT_TRUE(player->hasOutput());
  EXPECT_EQ(player->written(), 1500);
  // The new stream starts from zero itself, so 500 samples played on it bring the player's
  // position to 1,000 + 500 = 1,500.
  fake.play(500);
  auto again = player->reached(1500);
  runUntilIdle();
  EXPECT_TRUE(again.isDone());
}

TEST(StreamPlayerOpen, IsNoneWithoutTheLibrary) {
  platform::testing::FakeClock clock;
  platform::testing::TempFolder empty;
  // A missing library is reported as a null player, not as an exception, so callers must test the
  // pointer.
  EXPECT_EQ(StreamPlayer::open(empty.path().string(), clock), nullptr);
}

TEST(StreamPlayerOpen, OpensNoOutputBeforeTheFirstWrite) {
  platform::testing::FakeClock clock;
  FakeAudio fake;
  auto player = StreamPlayer::open(TAVRO_FAKE_AUDIO_DIR, clock);
  ASSERT_TRUE(player);
  // With no output open, the player keeps the tempo itself and applies it when the first write
  // that has samples opens one.
  player->setTempo(1.25);
  player->write({});
  EXPECT_FALSE(player->hasOutput());
  EXPECT_EQ(fake.calls(), 0);
  player->write(std::vector<float>(480, 0.1f));
  EXPECT_TRUE(player->hasOutput());
  EXPECT_EQ(player->written(), 480);
  EXPECT_EQ(fake.tempo(), 1.25);
}

TEST(StreamPlayerOpen, WithoutAnOutputAWriteSaysSoAndTheOutputOpensOnceThereIsOne) {
  platform::testing::FakeClock clock;
  FakeAudio fake;
  fake.reset(1);
  auto player = StreamPlayer::open(TAVRO_FAKE_AUDIO_DIR, clock);
  ASSERT_TRUE(player);
  EXPECT_FALSE(player->hasOutput());
  player->setTempo(1.5);
  try {
    player->write(std::vector<float>(480, 0.1f));
    ADD_FAILURE() << "a write without an output succeeded";
  } catch (const StreamPlayerError& error) {
    EXPECT_STREQ(error.what(), kNoSoundOutput);
  }
  // Samples from a failed write are not counted, otherwise a wait for the written count would
  // include audio that never reached an output.
  EXPECT_EQ(player->written(), 0);
  // The sound server comes: the next write opens on it, at the tempo set.
  fake.reset(0);
  player->write(std::vector<float>(480, 0.1f));
  EXPECT_TRUE(player->hasOutput());
  EXPECT_EQ(player->written(), 480);
  EXPECT_EQ(fake.tempo(), 1.5);
}

TEST(StreamPlayerOnNullSink, SpeechPlaysToItsEndAndReachedReturns) {
  tavro::audio::PulseServer server;
  const std::string problem = server.start();
  ASSERT_EQ(problem, "");
  platform::testing::TempFolder folder;
  const auto speech = testing::speechAt24k(folder.path().string(), 1.0);
  auto player = StreamPlayer::open(TAVRO_AUDIO_DIR, platform::systemClock());
  ASSERT_TRUE(player);
  player->setTempo(2.0);
  player->write(speech);
  EXPECT_EQ(player->written(), static_cast<std::int64_t>(speech.size()));
  auto playing = player->reached(player->written());
  platform::testing::waitUntilDone(playing, 30s);
  // Positions count samples as written, not as heard: at double tempo the speech takes half the
  // time, yet the position still ends at its full length.
  EXPECT_GE(player->position(), static_cast<std::int64_t>(speech.size()));
}

}  // namespace
}  // namespace tavro::voices
