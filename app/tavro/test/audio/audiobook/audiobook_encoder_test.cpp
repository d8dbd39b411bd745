/*
 * Runs AudiobookEncoder against real files in temporary folders. An encoder is started for a path,
 * fed blocks of samples with send, and ended by finish or abandon; until then its output sits
 * beside the target as a ".part" file. Finished books are judged by outside command-line tools,
 * not by the encoder's own word. Failures are provoked through the file system: a parent that is a
 * file, a folder on the target name, and a size limit on the process.
 */
#include <tavro/audio/audiobook/audiobook_encoder.hpp>

#include "../audio_test_support.hpp"
#include "sound_tools.hpp"

#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_testing/required_tool.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace tavro::audio {
namespace {

namespace fs = std::filesystem;
using testing::await;
using voices::testing::quoted;
using voices::testing::run;

// "which" exits with an error if it misses one of its names, so a single status answers for the
// four tools.
bool haveEncodingTools() { return run("which flac ffprobe opusinfo sox").status == 0; }

// The length of an audio file in seconds as ffprobe reads it.
double encodedSeconds(const std::string& path) {
  // "csv=p=0" leaves the bare number without a section name, which is what std::stod needs; it
  // ignores the line break after it.
  const auto probe = run("ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted(path));
  if (probe.status != 0) throw std::runtime_error(probe.output);
  return std::stod(probe.output);
}

std::unique_ptr<AudiobookEncoder> started(AudiobookFormat format, const std::string& path) {
  return await(AudiobookEncoder::start(format, voices::LibraryFolder{}, 24000, path));
}

// Turns a refused start into its message so that tests can compare text. Only AudiobookException
// is caught; another exception type escapes and fails the test.
std::string startFailure(AudiobookFormat format, std::optional<voices::LibraryFolder> libDir, const std::string& path) {
  try {
    await(AudiobookEncoder::start(format, std::move(libDir), 24000, path));
  } catch (const AudiobookException& error) {
    return error.what();
  }
  return "(started)";
}

TEST(AudiobookEncoder, WritesEveryFormatSoItsToolReadsItWhole) {
  TAVRO_REQUIRE_TOOL(haveEncodingTools(), "flac, ffprobe, opusinfo and sox check the encoded files");
  platform::testing::TempFolder folder;
  const auto speech = voices::testing::speechAt24k(folder.path().string(), 3.0);
  struct Case {
    AudiobookFormat format;
    std::string check;  // a command that fails for a damaged file at {}
  };
  const Case cases[] = {
      {AudiobookFormat::flac, "flac -t -s {}"},
      {AudiobookFormat::opus, "opusinfo {}"},
      {AudiobookFormat::mp3, "sox -V1 {} -n"},
  };
  for (const auto& [format, check] : cases) {
    // An older text file is put on the target name first, so the tool check further down also
    // proves that finish replaced it.
    const std::string path = (folder.path() / ("book." + audiobookExtension(format))).string();
    { std::ofstream(path) << "an older file that must go"; }
    auto encoder = started(format, path);
    EXPECT_TRUE(fs::exists(path + ".part"));
    // Blocks of uneven sizes, as lines arrive.
    for (std::size_t at = 0; at < speech.size(); at += 7001) {
      // std::min keeps the last block inside the speech: with 72000 samples the eleventh block
      // starts at 70010 and holds 1990.
      encoder->send({speech.begin() + static_cast<std::ptrdiff_t>(at),
                     speech.begin() + static_cast<std::ptrdiff_t>(std::min(speech.size(), at + 7001))});
    }
    // Half a second of silence at 24 kHz; it has to count in samples() and in the duration like
    // the speech before it.
    encoder->send(std::vector<float>(12000, 0.0F));
    EXPECT_EQ(encoder->samples(), static_cast<std::int64_t>(speech.size() + 12000));
    voices::AudioTags tags;
    tags.title = "Harbour";
    await(encoder->finish(tags));

    EXPECT_FALSE(fs::exists(path + ".part")) << path;
    EXPECT_FALSE(fs::exists(path + ".new")) << path;
    std::string command = check;
    command.replace(command.find("{}"), 2, quoted(path));
    const auto checked = run(command);
    EXPECT_EQ(checked.status, 0) << path << "\n" << checked.output;
    // Lossy formats code whole frames and may pad the ends, so the duration is compared within a
    // tenth of a second.
    EXPECT_NEAR(encodedSeconds(path), (speech.size() + 12000) / 24000.0, 0.1) << path;
    // Abandoning a finished file leaves it.
    await(encoder->abandon());
    EXPECT_TRUE(fs::exists(path));
  }
}

TEST(AudiobookEncoder, FailsToStartWithTheFormatsLabelAndTheReason) {
  platform::testing::TempFolder folder;
  const std::string path = (folder.path() / "book.x").string();
  EXPECT_EQ(startFailure(AudiobookFormat::opus, std::nullopt, path),
            "The Ogg Opus encoder would not start: No folder of native libraries was given.");
  EXPECT_EQ(startFailure(AudiobookFormat::mp3, std::nullopt, path),
            "The MP3 encoder would not start: No folder of native libraries was given.");
  // rfind with position 0 matches only at the very start, so this is a prefix test. The folder
  // exists but holds no libraries, and the reason that follows the label is left open.
  EXPECT_EQ(startFailure(AudiobookFormat::mp3, voices::LibraryFolder{folder.path().string(), true}, path)
                .rfind("The MP3 encoder would not start: ", 0),
            0u);
  EXPECT_FALSE(fs::exists(path + ".part"));

  // The part file cannot be made under a parent that is a file.
  { std::ofstream(folder.path() / "plain") << "x"; }
  const std::string blocked = (folder.path() / "plain" / "book.flac").string();
  EXPECT_EQ(startFailure(AudiobookFormat::flac, std::nullopt, blocked),
            "The FLAC (lossless, large) encoder would not start: “" + blocked +
                ".part” could not be opened (Not a directory).");
}

TEST(AudiobookEncoder, AbandoningLeavesNeitherFileNorPart) {
  platform::testing::TempFolder folder;
  const std::string path = (folder.path() / "book.opus").string();
  auto encoder = started(AudiobookFormat::opus, path);
  encoder->send(std::vector<float>(48000, 0.25F));
  // The second call finds nothing left to remove and must still succeed.
  await(encoder->abandon());
  await(encoder->abandon());
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(AudiobookEncoder, AFailedWriteIsReportedByFinishAndKeepsThePart) {
  platform::testing::TempFolder folder;
  // The space and the folder path matter for the message: it opens with the bare file name and
  // quotes the full path only in the reason.
  const std::string path = (folder.path() / "00 Opening.flac").string();
  auto encoder = started(AudiobookFormat::flac, path);
  encoder->send(std::vector<float>(30000, 0.25F));
  // The final name is taken by a folder, so the file cannot be written there.
  fs::create_directory(path);
  try {
    await(encoder->finish({}));
    ADD_FAILURE() << "the write was reported done";
  } catch (const AudiobookException& error) {
    EXPECT_EQ(std::string(error.what()),
              "Writing 00 Opening.flac failed: “" + path + "” could not be replaced (Is a directory).");
  }
  // The encoded sound survives in the part file when only the last step, replacing the target,
  // fails; the ".new" file does not stay behind.
  EXPECT_TRUE(fs::exists(path + ".part"));
  EXPECT_FALSE(fs::exists(path + ".new"));
  EXPECT_GT(fs::file_size(path + ".part"), 0u);
}

// Files of this process may not grow past a few bytes while it lives, as on
// a full disk; writes past it fail with EFBIG instead of a signal.
class TinyFileLimit {
 public:
  TinyFileLimit() {
    // The old limit is read first because the tiny one is built from it and the destructor needs
    // it.
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process, so it has to be ignored before the limit drops.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old_;
    // Only the soft limit changes. A lowered hard limit could not be raised again without
    // privileges, and the rest of the test run would stay limited.
    tiny.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~TinyFileLimit() {
    // The limit goes back before the handler, so no write can meet the tiny limit with the default
    // action in force.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(AudiobookEncoder, AFailedSampleWriteDropsTheRestAndFinishReportsIt) {
  platform::testing::TempFolder folder;
  const std::string path = (folder.path() / "book.flac").string();
  // Started outside the limit, so the failure has to come from the sends or from finish.
  auto encoder = started(AudiobookFormat::flac, path);
  std::string failure;
  {
    TinyFileLimit limit;
    // Both sends stand outside the try block: if one threw, the test would fail, so the error has
    // to wait for finish.
    encoder->send(std::vector<float>(48000, 0.25F));
    encoder->send(std::vector<float>(48000, 0.5F));
    try {
      await(encoder->finish({}));
    } catch (const AudiobookException& error) {
      // Only the text is kept here. The expectations run once the limit is lifted, as it covers
      // every file of the process, a redirected test log included.
      failure = error.what();
    }
  }
  EXPECT_EQ(failure, "Writing book.flac failed: “" + path + ".part” could not be written (File too large).");
  EXPECT_TRUE(fs::exists(path + ".part"));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace tavro::audio
