#pragma once

// What the private sound server's null sink plays, recorded from its monitor
// by PulseAudio's own recorder while the object lives.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace tavro::audio {

class SinkRecording {
 public:
  static constexpr int kRate = 24000;

  // Records into the file; "" once recording, else why it could not.
  std::string start(const std::filesystem::path& file) {
    file_ = file;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {"parec", "--device=tavro_test.monitor", "--format=float32le",
                                     "--rate=" + std::to_string(kRate), "--channels=1", "--latency-msec=20"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int failed = posix_spawnp(&pid_, "parec", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      pid_ = 0;
      return "parec is not installed (scripts/setup-deps installs pulseaudio-utils)";
    }
    return "";
  }

  // Ends the recording and returns its samples.
  std::vector<float> stop() {
    if (pid_ > 0) {
      kill(pid_, SIGINT);
      waitpid(pid_, nullptr, 0);
      pid_ = 0;
    }
    return soFar();
  }

  // The samples recorded until now, while it goes on.
  std::vector<float> soFar() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }

  ~SinkRecording() { stop(); }

 private:
  std::filesystem::path file_;
  pid_t pid_ = 0;
};

// How many samples are louder than a null sink makes of silence.
inline std::size_t heardSamples(const std::vector<float>& samples) {
  std::size_t heard = 0;
  for (float sample : samples) heard += std::fabs(sample) > 0.01f ? 1 : 0;
  return heard;
}

}  // namespace tavro::audio
