/*
 * Checks how the desktop host turns what the system reports into numbers: memory in MiB from a
 * meminfo text and free bytes from df output. The two parsers are first fed text directly. Then
 * the host runs against a temporary root folder and a df script of the test's own, so the
 * machine's real memory and disks don't sway the results. What cannot be read comes out as
 * std::nullopt, not as an error or a zero.
 */
#include <tavro/audio/engines/desktop_voice_host.hpp>

#include "../audio_test_support.hpp"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::audio {
namespace {

namespace fs = std::filesystem;
using platform::testing::waitUntilDone;
using testing::writeText;

TEST(VoiceHostTest, MemoryTotalInMebibytes) {
  struct Case {
    std::string meminfo;
    std::optional<std::int64_t> mb;
  };
  // The kB count is divided by 1024 and the rest dropped: 8000000 is 7812.5 and gives 7812, while
  // 1023 gives 0, a real value that differs from nullopt.
  for (const auto& [meminfo, mb] : std::vector<Case>{
           {"MemTotal:       8000000 kB\nMemFree:         100 kB\n", 7812},
           {"MemFree:         100 kB\nMemTotal:\t2048 kB\n", 2},
           {"MemTotal:       1023 kB\n", 0},
           {"MemFree:         100 kB\n", std::nullopt},
           {"MemTotal: lots kB\n", std::nullopt},
           {"MemTotal:       99999999999999999999999 kB\n", std::nullopt},
       }) {
    EXPECT_EQ(totalMemoryMb(meminfo), mb) << meminfo;
  }
}

TEST(VoiceHostTest, ProfileReadsTheMemoryFileUnderItsRoot) {
  platform::testing::TempFolder root;
  DesktopVoiceHost host(DesktopVoiceHost::Options{root.path().string(), std::nullopt});
  EXPECT_EQ(waitUntilDone(host.profile()), (DeviceProfile{true, std::nullopt})) << "no file, no memory";
  writeText(root.path() / "proc/meminfo", "MemTotal:       8000000 kB\n");
  // The same host found no file a moment ago, so the second call must look again and not keep the
  // first answer.
  EXPECT_EQ(waitUntilDone(host.profile()), (DeviceProfile{true, 7812}));
  EXPECT_TRUE(waitUntilDone(host.ensureMicPermission()));
}

TEST(VoiceHostTest, FreeSpaceFromDfOutput) {
  const std::string header = "Filesystem     1024-blocks    Used Available Capacity Mounted on\n";
  struct Case {
    std::string output;
    std::optional<std::int64_t> bytes;
  };
  // The fourth column counts blocks of 1024 bytes: 2500000 * 1024 = 2560000000. Blank lines after
  // the row are passed over, and a negative count is no answer.
  for (const auto& [output, bytes] : std::vector<Case>{
           {header + "/dev/sda2 4000000 1500000 2500000 38% /\n", 2'560'000'000},
           {header + "/dev/sda2 4000000 1500000 2500000 38% /\n\n  \n", 2'560'000'000},
           {header, std::nullopt},
           {"", std::nullopt},
           {header + "/dev/sda2 4000000 1500000\n", std::nullopt},
           {header + "/dev/sda2 4000000 1500000 many 38% /\n", std::nullopt},
           {header + "/dev/sda2 4000000 1500000 -5 38% /\n", std::nullopt},
       }) {
    EXPECT_EQ(availableBytesInDf(output), bytes) << output;
  }
}

// A "df" on the host's program path that prints what the test says.
class FakeDfTest : public ::testing::Test {
 protected:
  void writeDf(const std::string& body) {
    fs::path df = bin.path() / "df";
    writeText(df, "#!/bin/sh\n" + body);
    // The host starts this script as a program, so it needs the execute permission.
    fs::permissions(df, fs::perms::owner_all);
  }
  std::optional<std::int64_t> freeBytes() {
    DesktopVoiceHost host(DesktopVoiceHost::Options{"/", bin.path().string()});
    // The space matters: the script exits with 3 unless the whole path arrives as one argument.
    return waitUntilDone(host.freeBytes("/some where"));
  }

  platform::testing::TempFolder bin;
};

TEST_F(FakeDfTest, RunsDfWithItsArgumentsAndReadsTheLastLine) {
  writeDf(
      "[ \"$1\" = -Pk ] && [ \"$2\" = '/some where' ] || exit 3\n"
      "echo 'Filesystem 1024-blocks Used Available Capacity Mounted on'\n"
      "echo '/dev/sda2 4000000 1500000 2500000 38% /'\n");
  EXPECT_EQ(freeBytes(), 2'560'000'000);
}

TEST_F(FakeDfTest, FailuresGiveNone) {
  EXPECT_EQ(freeBytes(), std::nullopt) << "no df at all";
  writeDf("echo 'Filesystem 1024-blocks Used Available Capacity Mounted on'\n");
  EXPECT_EQ(freeBytes(), std::nullopt) << "only the header";
  // The row is complete here, so the exit code alone must turn the answer into nullopt.
  writeDf(
      "echo 'Filesystem 1024-blocks Used Available Capacity Mounted on'\n"
      "echo '/dev/sda2 4000000 1500000 2500000 38% /'\nexit 1\n");
  EXPECT_EQ(freeBytes(), std::nullopt) << "an exit code other than 0";
}

}  // namespace
}  // namespace tavro::audio
