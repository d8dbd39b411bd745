#pragma once

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <gtest/gtest.h>

#include <sstream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Shared pieces of the audio tests: audio of known length, programs put on
// PATH for one test, and waiting for tasks that wait on processes.
namespace tavro::audio::testing {

namespace fs = std::filesystem;

inline voices::VoiceAudio audioOf(std::size_t samples, float value = 0.25f, int rate = 24000) {
  return voices::VoiceAudio(std::vector<float>(samples, value), rate);
}

template <typename T>
T await(platform::Task<T> task) {
  return platform::testing::waitUntilDone(task, std::chrono::seconds(60));
}

// A file's bytes; empty if it cannot be read.
inline std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes a file, making its folder first.
inline void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A folder of programs that is the whole PATH while the object lives; the
// system's "which" and "sh" stay reachable through links.
class FakePrograms {
 public:
  FakePrograms() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    for (const char* tool : {"which", "sh", "cat", "cp", "sleep", "printf"}) link(tool);
    setenv("PATH", folder_.path().c_str(), 1);
  }
  ~FakePrograms() { setenv("PATH", oldPath_.c_str(), 1); }

  // A shell script under the name.
  void add(const std::string& name, const std::string& body) {
    const fs::path file = folder_.path() / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }
  fs::path path() const { return folder_.path(); }

 private:
  void link(const std::string& tool) {
    for (const char* dir : {"/usr/bin", "/bin"}) {
      const fs::path real = fs::path(dir) / tool;
      if (fs::exists(real)) {
        fs::create_symlink(real, folder_.path() / tool);
        return;
      }
    }
  }

  std::string oldPath_;
  platform::testing::TempFolder folder_;
};

}  // namespace tavro::audio::testing
