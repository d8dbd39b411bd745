/*
 * Runs the output against shell scripts that pose as sound players, and checks which one was
 * started, which file it got and how its end is reported. The output writes a WAV file and starts
 * a script; the script logs the call and copies the file, and the test reads both back.
 * Environment variables steer the scripts, since they run as separate processes. The last tests
 * need no player: they cover the private folder, the joining of parts and the cutting of audio by
 * time.
 */
#include "../audio_test_support.hpp"

#include <tavro/audio/playback/process_audio_out.hpp>

#include "sound_tools.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_voices/wav_file.hpp>

#include <sys/stat.h>

namespace tavro::audio {
namespace {

using testing::readText;
using namespace std::chrono_literals;
using platform::testing::waitUntil;
using testing::audioOf;
using testing::await;
using testing::FakePrograms;
namespace fs = std::filesystem;

// Fake players log "<name> <file>" and keep a copy of what they were given;
// the exit code comes from TAVRO_PLAYER_EXIT, and with TAVRO_PLAYER_HANG
// they play until they are ended.
class ProcessAudioOutTest : public ::testing::Test {
 protected:
  // Set anew for each test, since each has its own temporary folder.
  void SetUp() override { setenv("TAVRO_PLAYER_LOG", (folder.path() / "players.log").c_str(), 1); }
  // The environment belongs to the whole process: a hang or exit code left set would change the
  // players of the next test.
  void TearDown() override {
    unsetenv("TAVRO_PLAYER_EXIT");
    unsetenv("TAVRO_PLAYER_HANG");
  }

  // The script logs before it copies, and the copy's suffix has one x for each line in the log:
  // the first run leaves players.log.x, the third players.log.xxx. A new log line therefore shows
  // that the player has started, not that its copy is complete.
  void addPlayer(const std::string& name) {
    // The exec puts sleep in the shell's place, so ending the started process ends the sleep too
    // and leaves no child behind.
    programs.add(name,
                 "printf '%s %s\\n' " + name +
                     " \"$1\" >> \"$TAVRO_PLAYER_LOG\"\n"
                     "cp \"$1\" \"$TAVRO_PLAYER_LOG.$(cat \"$TAVRO_PLAYER_LOG\" | while read l; do printf x; done)\"\n"
                     "if [ -n \"$TAVRO_PLAYER_HANG\" ]; then exec sleep 60; fi\n"
                     "exit ${TAVRO_PLAYER_EXIT:-0}");
  }
  std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    std::istringstream in(readText(folder.path() / "players.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The bytes the player of the nth run (from 1) was given.
  std::string copyOfRun(int n) { return readText(folder.path() / ("players.log." + std::string(n, 'x'))); }

  platform::testing::TempFolder folder;
  platform::testing::TempFolder wavs;
  FakePrograms programs;
  ProcessAudioOut out{wavs.path(), platform::systemClock()};
};

TEST_F(ProcessAudioOutTest, FindsTheFirstPlayerInOrder) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"pw-play", "paplay", "aplay"}, "pw-play"}, {{"paplay", "aplay"}, "paplay"}, {{"aplay"}, "aplay"}};
  for (const auto& [installed, expected] : cases) {
    FakePrograms only;
    for (const auto& name : installed) {
      only.add(name, "printf '%s\\n' " + name + " >> \"$TAVRO_PLAYER_LOG\"");
    }
    // Each case must see only its own line in the log.
    fs::remove(folder.path() / "players.log");
    // A new output for each case, so no player found in an earlier one can be reused.
    ProcessAudioOut fresh(wavs.path(), platform::systemClock());
    await(fresh.play(voices::encodeWav16(std::vector<float>(10, 0.f), 24000)));
    EXPECT_EQ(logLines(), std::vector<std::string>{expected});
  }
}

TEST_F(ProcessAudioOutTest, FourFilesInTurnTheFifthPlayReusesTheFirst) {
  addPlayer("pw-play");
  // Lengths run from 100 to 104 samples, so the content of a file tells which play wrote it.
  for (int i = 0; i < 5; ++i) {
    await(out.play(voices::encodeWav16(std::vector<float>(100 + i, 0.1f), 24000)));
  }
  std::vector<std::string> expected;
  for (int digit : {0, 1, 2, 3, 0}) {
    expected.push_back("pw-play " + (wavs.path() / ("tavro-voice-" + std::to_string(digit) + ".wav")).string());
  }
  EXPECT_EQ(logLines(), expected);
  // The fifth file holds the fifth play, 104 samples.
  EXPECT_EQ(voices::decodeWav16(voices::testing::readFile((wavs.path() / "tavro-voice-0.wav").string())).samples.size(),
            104u);
}

TEST_F(ProcessAudioOutTest, WithoutAPlayerEveryPlayFailsAndTheSearchIsRepeated) {
  const auto wav = voices::encodeWav16(std::vector<float>(10, 0.f), 24000);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      await(out.play(wav));
      ADD_FAILURE() << "played without a player";
    } catch (const AudioPlayerError& error) {
      EXPECT_STREQ(error.what(), "No audio player found (pw-play, paplay or aplay).");
      // With nothing found, the error names the first player in the search order, and the code is
      // 0 because no process ran.
      EXPECT_EQ(error.executable(), "pw-play");
      EXPECT_EQ(error.code(), 0);
    }
  }
  addPlayer("aplay");
  // The same output finds the player added after its two failures, so a failed search is not
  // remembered.
  await(out.play(wav));
  EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(ProcessAudioOutTest, APlayerThatFailsIsAnErrorButOneThatWasStoppedIsNot) {
  addPlayer("pw-play");
  const auto wav = voices::encodeWav16(std::vector<float>(10, 0.f), 24000);
  setenv("TAVRO_PLAYER_EXIT", "1", 1);
  EXPECT_THROW(await(out.play(wav)), AudioPlayerError);

  unsetenv("TAVRO_PLAYER_EXIT");
  setenv("TAVRO_PLAYER_HANG", "1", 1);
  auto playing = out.play(wav);
  // The failed play left the first line. Waiting for the second makes sure that stop meets a
  // running player and not one yet to start.
  ASSERT_TRUE(waitUntil([&] { return logLines().size() == 2; }, 30s));
  await(out.stop());
  // The player was ended by force, yet its play completes normally because the end was asked for.
  EXPECT_NO_THROW(await(std::move(playing)));
}

TEST_F(ProcessAudioOutTest, SpeedsAboveOnePointZeroZeroOneAreStretchedBeforePlaying) {
  addPlayer("pw-play");
  const auto speech = voices::testing::sine(24000, 220, 24000);
  // 1.0005 lies below the threshold, so the samples reach the player unstretched.
  await(out.playAudio(voices::VoiceAudio(speech, 24000), Micros(0), nullptr, 1.0005));
  await(out.playAudio(voices::VoiceAudio(speech, 24000), 500ms, nullptr, 1.5));
  const auto decode = [](const std::string& bytes) {
    return voices::decodeWav16(std::vector<std::uint8_t>(bytes.begin(), bytes.end())).samples.size();
  };
  EXPECT_EQ(decode(copyOfRun(1)), 24000u);
  // The start is cut first, then the rest stretched: 24,000 less 12,000 for the half second leaves
  // 12,000, and at speed 1.5 about 8,000. The tolerance allows for the stretching not hitting the
  // exact length.
  EXPECT_NEAR(static_cast<double>(decode(copyOfRun(2))), 12000 / 1.5, 50);
}

TEST_F(ProcessAudioOutTest, ProgressIsTheElapsedTimeTimesTheSpeed) {
  addPlayer("pw-play");
  setenv("TAVRO_PLAYER_HANG", "1", 1);
  // Progress follows this clock while the player is a real process, so reports come only when the
  // test advances it.
  platform::testing::FakeClock clock;
  ProcessAudioOut timed(wavs.path(), clock);
  std::vector<Micros> reports;
  auto playing = timed.playAudio(
      audioOf(48000), 1s, [&](Micros at) { reports.push_back(at); }, 1.5);
  ASSERT_TRUE(waitUntil([&] { return logLines().size() == 1; }, 30s));
  clock.advance(100ms);
  clock.advance(100ms);
  // Counted from the starting point: 1 s plus 100 ms times 1.5 is 1,150 ms, and the next step adds
  // another 150 ms.
  EXPECT_EQ(reports, (std::vector<Micros>{1150ms, 1300ms}));
  await(timed.stop());
  await(std::move(playing));
  // Time passing after the stop must bring no further report.
  clock.advance(1s);
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ProcessAudioOutTest, AFilePlantedAsALinkIsNotFollowed) {
  addPlayer("pw-play");
  const fs::path target = folder.path() / "precious.txt";
  std::ofstream(target) << "keep";
  // The first play of an output uses file 0, so it meets this link. Writing through it would
  // overwrite the target.
  fs::create_symlink(target, wavs.path() / "tavro-voice-0.wav");
  EXPECT_ANY_THROW(await(out.play(voices::encodeWav16(std::vector<float>(10, 0.f), 24000))));
  EXPECT_EQ(readText(target), "keep");
  // The play failed before any player was started.
  EXPECT_TRUE(logLines().empty());
}

TEST(PrivateAudioFolder, IsTheRuntimeFolderOfOursElseAFreshTemporaryOne) {
  platform::testing::TempFolder runtime;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied, because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const fs::path folder = privateAudioFolder();
  EXPECT_EQ(folder, runtime.path() / "tavro");
  struct stat info {};
  // lstat looks at the entry itself; stat would follow a link and describe its target.
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // A link in its place leads elsewhere: a folder of our own is made instead.
  fs::remove(folder);
  platform::testing::TempFolder elsewhere;
  fs::create_directory_symlink(elsewhere.path(), folder);
  const fs::path fallback = privateAudioFolder();
  EXPECT_NE(fallback, folder);
  ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The fallback is not held by a TempFolder, so the test has to remove it.
  fs::remove(fallback);
  // A variable that was unset is unset again, not left behind as an empty one.
  if (old) {
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

TEST(JoinParts, JoinsInOrderAtTheLastRateAndPassesErrorsOn) {
  platform::StreamController<voices::VoiceAudio> empty;
  auto joiningNothing = joinParts(empty.stream());
  empty.close();
  auto nothing = await(std::move(joiningNothing));
  EXPECT_TRUE(nothing.samples().empty());
  // With no part to take a rate from, the result falls back to 24,000.
  EXPECT_EQ(nothing.sampleRate(), 24000);

  platform::StreamController<voices::VoiceAudio> parts;
  auto joining = joinParts(parts.stream());
  parts.add(voices::VoiceAudio({0.1f, 0.2f}, 16000));
  parts.add(voices::VoiceAudio({0.3f}, 22050));
  parts.close();
  auto joined = await(std::move(joining));
  // The samples are put end to end without resampling, although the two parts have different
  // rates.
  EXPECT_EQ(joined.samples(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(joined.sampleRate(), 22050);

  platform::StreamController<voices::VoiceAudio> failing;
  auto joiningFailure = joinParts(failing.stream());
  failing.add(voices::VoiceAudio({0.1f}, 24000));
  failing.addError(std::make_exception_ptr(std::runtime_error("broken")));
  // The part that arrived before the error is not returned as a partial result.
  EXPECT_THROW(await(std::move(joiningFailure)), std::runtime_error);
}

TEST(CutAudioAt, SkipsTheStartByTime) {
  const voices::VoiceAudio audio(std::vector<float>(24000, 0.5f), 24000);
  // The time becomes a whole number of samples, rounded down: 41 µs at 24 kHz is 0.984 samples and
  // cuts none, 42 µs is 1.008 and cuts one. Negative times count as zero, and times at or past the
  // end leave nothing.
  const std::vector<std::pair<Micros, std::size_t>> cases{{Micros(0), 24000},
                                                          {Micros(-5), 24000},
                                                          {250ms, 18000},
                                                          {Micros(41), 24000 - 0},
                                                          {Micros(42), 23999},
                                                          {1s, 0},
                                                          {5s, 0}};
  for (const auto& [from, left] : cases) {
    EXPECT_EQ(cutAudioAt(audio, from).samples().size(), left) << from.count();
  }
}

}  // namespace
}  // namespace tavro::audio
