// The resampler against sox, an independent resampler, on a sine.
#include "polyphase_resampler.h"

#include <gtest/gtest.h>

#include "tavro_testing/required_tool.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace tavro::zezuz {
namespace {

namespace fs = std::filesystem;

TEST(PolyphaseResamplerAgainstSox, AgreesOnASine) {
  TAVRO_REQUIRE_TOOL(!std::string(TAVRO_SOX_PROGRAM).empty(), "sox is not installed (scripts/setup-deps installs it)");
  const fs::path dir = fs::path(TAVRO_TEST_SCRATCH) / "sox";
  fs::create_directories(dir);
  // One second of a 1000 Hz sine at half scale, far below the 12000 Hz limit of the output rate,
  // so both resamplers should pass it unchanged.
  std::vector<float> input(44100);
  for (size_t i = 0; i < input.size(); ++i) {
    input[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000.0 * i / 44100.0));
  }
  // The temporary stream is closed at the end of this statement, so the data is on file before sox
  // starts.
  std::ofstream(dir / "in.f32", std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * sizeof(float)));
  const std::string command = std::string(TAVRO_SOX_PROGRAM) + " -q -t f32 -r 44100 -c 1 '" +
                              (dir / "in.f32").string() + "' -t f32 -r 24000 -c 1 '" + (dir / "out.f32").string() +
                              "' rate -v";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream sox_file(dir / "out.f32", std::ios::binary);
  // The 16 spare values let an output that is too long show up in the size check; gcount() then
  // gives the true length.
  std::vector<float> theirs(24000 + 16);
  sox_file.read(reinterpret_cast<char*>(theirs.data()), static_cast<std::streamsize>(theirs.size() * sizeof(float)));
  theirs.resize(static_cast<size_t>(sox_file.gcount()) / sizeof(float));

  std::vector<float> ours;
  PolyphaseResampler(44100, 24000).process(input.data(), input.size(), ours, true);
  ASSERT_EQ(ours.size(), 24000u);
  EXPECT_NEAR(static_cast<double>(theirs.size()), 24000.0, 1.0);
  // Away from the ends both give the same sine, in phase.
  double error = 0, power = 0;
  // Skips 500 samples at both ends. The sum i + 500 avoids the unsigned wrap that size() - 500
  // would have on a short output. A shift of one sample would give a ratio near 0.07, far above
  // the limit.
  for (size_t i = 500; i + 500 < std::min(ours.size(), theirs.size()); ++i) {
    error += (ours[i] - theirs[i]) * (ours[i] - theirs[i]);
    power += theirs[i] * theirs[i];
  }
  EXPECT_LT(error / power, 1e-4);
}

}  // namespace
}  // namespace tavro::zezuz
