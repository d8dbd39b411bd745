/*
 * Puts generated files in a directory named after the process id, so that concurrent test
 * processes keep apart, and removes it after the last test.
 */
#include "spk_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace tavro::zezuz::testing {
namespace {

std::filesystem::path scratch_dir() {
  return std::filesystem::path(TAVRO_TEST_SCRATCH) / ("speaker-" + std::to_string(::getpid()));
}

// The generated files are tens of megabytes: gone when the program ends.
class ScratchCleanup final : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_dir(), ignored);
  }
};

[[maybe_unused]] ::testing::Environment* const cleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

}  // namespace

std::string speaker_scratch(const std::string& name) {
  const std::filesystem::path dir = scratch_dir();
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// The static runs the lambda on the first call and keeps the path for later ones. If the write
// throws, the static stays unset and the next call tries again.
const std::string& shared_speaker_encoder() {
  static const std::string path = [] {
    const std::string p = speaker_scratch("encoder.gguf");
    if (!write_speaker_encoder(p)) throw std::runtime_error("cannot write " + p);
    return p;
  }();
  return path;
}

}  // namespace tavro::zezuz::testing
