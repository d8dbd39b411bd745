/*
 * Runs the command-line tool through a shell and judges it by what it leaves behind: the WAV file,
 * the header fields ffprobe prints, the peak sox measures, and the message given on failure. Each
 * test has its own temporary folder, and only the first installs the voice assets there.
 */
#include "python_oracle.hpp"
#include "voice_models.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tavro::tinyvoca {
namespace {

// Runs a shell command and gives its output (standard error included).
std::string output(const std::string& command) {
  std::string text;
  // The redirection is needed because sox writes its stat figures to standard error; without it
  // the peak would not be found in the text.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return text;
  char chunk[4096];
  while (std::size_t read = std::fread(chunk, 1, sizeof chunk, pipe)) text.append(chunk, read);
  ::pclose(pipe);
  return text;
}

// Keeps blanks and shell signs literal. The text must hold no single quote itself, since that
// would end the quoting early.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

TEST(SpeakTool, WritesMono16BitWavAt24kHzBelowFullScale) {
  TINYVOCA_REQUIRE_MODELS();
  TAVRO_REQUIRE_TOOL(std::system("ffprobe -version >/dev/null 2>&1") == 0, "ffprobe (ffmpeg) reads the WAV header");
  TAVRO_REQUIRE_TOOL(std::system("sox --version >/dev/null 2>&1") == 0, "sox measures the peak");
  platform::testing::TempFolder data;
  test::installVoiceAssets(data.path());
  const std::string wav = data / "out.wav";
  const std::string said = output(quoted(TINYVOCA_TOOL) + " speak --data " + quoted(data.path().string()) +
                                  " 'Hello world. How are you?' " + quoted(wav));
  ASSERT_TRUE(std::filesystem::exists(wav)) << said;
  const std::string stream = output(
      "ffprobe -v error -show_entries stream=sample_rate,channels,bits_per_sample "
      "-of default=noprint_wrappers=1 " +
      quoted(wav));
  EXPECT_NE(stream.find("sample_rate=24000"), std::string::npos) << stream;
  EXPECT_NE(stream.find("channels=1"), std::string::npos) << stream;
  EXPECT_NE(stream.find("bits_per_sample=16"), std::string::npos) << stream;
  const std::string stat = output("sox " + quoted(wav) + " -n stat");
  const auto at = stat.find("Maximum amplitude:");
  ASSERT_NE(at, std::string::npos) << stat;
  // 18 is the length of "Maximum amplitude:", and stod skips the blanks that follow it.
  const double peak = std::stod(stat.substr(at + 18));
  // A silent file would pass the header checks above but fails here.
  EXPECT_GT(peak, 0.0);
  EXPECT_LE(peak, 0.99);
}

TEST(SpeakTool, AMissingAssetSetIsReportedAndNothingWritten) {
  platform::testing::TempFolder data;
  const std::string wav = data / "out.wav";
  const std::string said =
      output(quoted(TINYVOCA_TOOL) + " speak --data " + quoted(data.path().string()) + " Hello " + quoted(wav));
  EXPECT_NE(said.find("FormatException: the asset vezu-ruvu.ort is missing"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(wav));
}

}  // namespace
}  // namespace tavro::tinyvoca
