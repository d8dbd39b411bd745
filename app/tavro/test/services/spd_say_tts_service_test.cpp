/*
 * Checks how text and rate become spd-say command lines, and how the service runs and stops that
 * program. The first tests call the static functions that build and split commands and start no
 * process. The others put a shell script named spd-say on PATH, let the service run it, and read
 * back the arguments it logged. PATH and the log variable belong to the whole process, so the
 * fixture sets them before a test and puts them back after it.
 */
#include "services_test_support.hpp"

#include <tavro/services/spd_say_tts_service.hpp>

#include <glib.h>

#include <cstdlib>
#include <sstream>

namespace tavro::services {
namespace {

using testing::await;
using testing::TempFolder;
using Command = std::vector<std::string>;

TEST(SpdSayTtsService, RateFactorsMapToDispatcherRates) {
  // The expected values follow (factor - 1) * 50, held within -100 and 100: 1.5 gives 25 and 0.0
  // gives -50, while 10.0 would give 450 and stops at 100.
  const std::vector<std::pair<double, int>> cases{{1.0, 0},   {1.5, 25},   {2.0, 50},   {3.0, 100},
                                                  {0.0, -50}, {10.0, 100}, {-5.0, -100}};
  for (const auto& [rate, expected] : cases) {
    EXPECT_EQ(SpdSayTtsService::dispatcherRate(rate), expected) << rate;
  }
}

TEST(SpdSayTtsService, TheTextIsOnePlainArgumentAfterTheOptions) {
  struct Case {
    std::string text;
    std::optional<double> rate;
    Command expected;
  };
  const std::vector<Case> cases{
      {"Hello", std::nullopt, {"spd-say", "-w", "-r", "0", "--", "Hello"}},
      {"Hello", 1.5, {"spd-say", "-w", "-r", "25", "--", "Hello"}},
      // Read as text, never as the option that stops all speech.
      {"-S", std::nullopt, {"spd-say", "-w", "-r", "0", "--", "-S"}},
      {"\uE000e=sad\uE001 Rain again [sigh] ", std::nullopt, {"spd-say", "-w", "-r", "0", "--", "Rain again"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpdSayTtsService::speakCommands(c.text, c.rate), std::vector<Command>{c.expected}) << c.text;
  }
  // Nothing is left to say once the tag is dropped, so there is no command at all rather than one
  // with an empty argument.
  EXPECT_TRUE(SpdSayTtsService::speakCommands("[laugh]", std::nullopt).empty());
}

TEST(SpdSayTtsService, LongTextsAreSplitUnderTheArgumentLimit) {
  std::string text;
  while (text.size() < 3 * SpdSayTtsService::kMaxArgumentBytes) text += "Ein Bär läuft über die Brücke. ";
  auto commands = SpdSayTtsService::speakCommands(text, std::nullopt);
  ASSERT_GE(commands.size(), 3u);
  std::string joined;
  for (const auto& command : commands) {
    const std::string& piece = command.back();
    // The extra byte is the terminating null that an argument carries when it is passed to a
    // program.
    EXPECT_LE(piece.size() + 1, SpdSayTtsService::kMaxArgumentBytes);
    EXPECT_NE(piece.front(), ' ');
    // Each cut uses up the space it falls on, so the pieces are joined with one space to get the
    // text back.
    joined += (joined.empty() ? "" : " ") + piece;
  }
  // The built text ends in a space that the last piece no longer has.
  EXPECT_EQ(joined + " ", text);
}

TEST(SpdSayTtsService, SplittingNeverCutsInsideACharacter) {
  // No white space at all: the cut falls between characters.
  std::string text;
  // The three characters take 2, 3 and 4 bytes in UTF-8. Under a limit of 16, one group of 9 plus
  // the next two characters makes 14, and the 4-byte one no longer fits, so a cut at exactly 16
  // would split it.
  for (int i = 0; i < 40; ++i) text += "ü€𝄞";
  auto pieces = SpdSayTtsService::splitForArguments(text, 16);
  std::string joined;
  for (const auto& piece : pieces) {
    EXPECT_LE(piece.size(), 16u);
    EXPECT_TRUE(g_utf8_validate(piece.data(), static_cast<gssize>(piece.size()), nullptr)) << piece;
    joined += piece;
  }
  // With no white space to drop, the pieces must add up to the text byte for byte.
  EXPECT_EQ(joined, text);
}

// A stand-in "spd-say" on PATH that writes each run's arguments, one run a
// line, to a log; with "-w" it can be made to keep speaking until stopped.
class FakeSpdSay : public ::testing::Test {
 protected:
  void SetUp() override {
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("TAVRO_SPD_LOG", log().c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("TAVRO_SPD_LOG");
  }

  void install(bool keepsSpeaking = false) {
    // Each argument is followed by the separator byte 037, so arguments that contain spaces can
    // still be told apart when runs() splits the line.
    std::string script =
        "#!/bin/sh\n"
        // One write per run, so runs never interleave in the log.
        "line=$(printf '%s\\037' \"$@\")\n"
        "printf '%s\\n' \"$line\" >> \"$TAVRO_SPD_LOG\"\n";
    // Only a speaking run has -w first, so a -S run still ends at once. The exec puts sleep in
    // place of the shell, so ending the started process ends the wait too. Sleep needs its full
    // path because PATH holds nothing but the script's folder.
    if (keepsSpeaking) script += "[ \"$1\" = -w ] && exec /bin/sleep 60\n";
    testing::writeFile(folder_ / "bin/spd-say", script);
    std::filesystem::permissions(folder_ / "bin/spd-say", std::filesystem::perms::owner_all);
    setenv("PATH", (folder_ / "bin").c_str(), 1);
  }
  // The fixture never creates this folder, so a search of PATH finds no program.
  void uninstall() { setenv("PATH", (folder_ / "empty").c_str(), 1); }

  std::string log() const { return folder_ / "log"; }
  std::vector<Command> runs() const {
    std::vector<Command> all;
    // Only whole lines: a run still being written is not counted yet.
    std::string text = testing::readFile(log());
    // Cuts after the last line break: "a\nb" becomes "a\n", and text without a line break becomes
    // empty.
    text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      Command run;
      std::istringstream fields(line);
      std::string field;
      while (std::getline(fields, field, '\037')) run.push_back(field);
      all.push_back(run);
    }
    return all;
  }

  TempFolder folder_;
  std::string oldPath_;
};

TEST_F(FakeSpdSay, SpeakRunsTheProgramAndAnnouncesThatSpeechBegan) {
  install();
  platform::StreamController<TtsProgress> progress;
  std::vector<TtsProgress> heard;
  // The listener is attached before the controller moves into the service, so it is there when the
  // speech begins.
  auto subscription = progress.stream().listen([&](const TtsProgress& p) { heard.push_back(p); });
  SpdSayTtsService tts(std::move(progress));
  await(tts.speak("-rf Hello", 2.0));
  // Progress may still be queued on the loop when speak ends, so it is delivered before the list
  // is checked.
  platform::testing::runUntilIdle();
  EXPECT_EQ(runs(), (std::vector<Command>{{"-w", "-r", "50", "--", "-rf Hello"}}));
  EXPECT_EQ(heard, std::vector<TtsProgress>{TtsProgress{.waiting = false}});
}

TEST_F(FakeSpdSay, StopEndsTheSpeechAndAsksTheDispatcherToStop) {
  install(/*keepsSpeaking=*/true);
  SpdSayTtsService tts{platform::StreamController<TtsProgress>()};
  auto speaking = tts.speak("A long chapter", std::nullopt);
  // The log line proves that the program is running; a stop sent sooner could find nothing to end.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return runs().size() == 1; }, std::chrono::seconds(10)));
  await(tts.stop());
  // The script would sleep for a minute, so this wait ends promptly only because stop ended the
  // process.
  await(std::move(speaking));
  EXPECT_EQ(runs(), (std::vector<Command>{{"-w", "-r", "0", "--", "A long chapter"}, {"-S"}}));
}

TEST_F(FakeSpdSay, StopWithNothingSpeakingStartsNoProgram) {
  install();
  SpdSayTtsService tts{platform::StreamController<TtsProgress>()};
  await(tts.stop());
  // Not even a -S run is logged, so stop leaves the dispatcher alone when this service is not
  // speaking.
  EXPECT_TRUE(runs().empty());
}

TEST_F(FakeSpdSay, WithoutTheProgramSpeakAndStopDoNothing) {
  uninstall();
  SpdSayTtsService tts{platform::StreamController<TtsProgress>()};
  EXPECT_NO_THROW(await(tts.speak("Hello", std::nullopt)));
  EXPECT_NO_THROW(await(tts.stop()));
}

}  // namespace
}  // namespace tavro::services
