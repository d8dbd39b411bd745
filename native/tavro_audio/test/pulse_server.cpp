#include "pulse_server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace tavro::audio {
namespace {

namespace fs = std::filesystem;

// Without other clients the server ends by itself this long after the last
// one left, should the test die before stopping it.
constexpr const char* kExitIdleTime = "--exit-idle-time=10";

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

PulseServer::~PulseServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Its files are only gone once it has exited.
    waitpid(pid_, nullptr, 0);
  }
  if (!dir_.empty()) {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
}

bool PulseServer::prepare() {
  if (!dir_.empty()) return true;
  char pattern[] = "/tmp/tavro-pulse-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  dir_ = pattern;
  write_file(dir_ / "client.conf", "autospawn = no\n");
  return true;
}

std::vector<std::pair<std::string, std::string>> PulseServer::clientEnvironment() {
  if (!prepare()) return {};
  return {{"PULSE_SERVER", "unix:" + (dir_ / "native").string()},
          {"PULSE_CLIENTCONFIG", (dir_ / "client.conf").string()}};
}

std::string PulseServer::start(const std::string& modules) {
  if (!prepare()) return "no folder for the sound server";
  const fs::path socket = dir_ / "native";
  // The further lines come after the defaults, so that they may choose others.
  // An idle null sink renders in blocks of two seconds, so a stream opened
  // on it would wait up to that long for its first period; suspended while
  // idle, the sink starts afresh at the stream's own latency.
  write_file(dir_ / "default.pa",
             "load-module module-null-sink sink_name=tavro_test rate=48000 channels=1\n"
             "load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket.string() + "\n"
             "set-default-sink tavro_test\n"
             "set-default-source tavro_test.monitor\n"
             "load-module module-suspend-on-idle timeout=0\n" + modules);

  // Everything the server keeps goes into dir_, whoever runs the test (root included).
  std::vector<std::string> env;
  for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH", "PULSE_CONFIG_PATH"}) {
    env.push_back(std::string(name) + "=" + dir_.string());
  }
  if (const char* path = getenv("PATH")) env.push_back(std::string("PATH=") + path);
  const std::string script = (dir_ / "default.pa").string();
  const std::string log = "--log-target=file:" + (dir_ / "log").string();
  std::vector<std::string> args = {"pulseaudio", "-n", "-F", script, "--daemonize=yes",
                                   kExitIdleTime, "--use-pid-file=yes", log};

  std::vector<char*> argv, envp;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& var : env) envp.push_back(var.data());
  envp.push_back(nullptr);
  // The daemon leaves its launcher; as a subreaper this process inherits it,
  // so it can wait for the daemon's end.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  pid_t launcher = 0;
  if (posix_spawnp(&launcher, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) {
    return "PulseAudio is not installed (scripts/setup-deps installs it)";
  }
  // The launcher returns once the daemon is ready, or with the reason it failed in the log.
  int status = 0;
  if (waitpid(launcher, &status, 0) != launcher || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "PulseAudio could not run here: " + read_file(dir_ / "log");
  }
  pid_ = static_cast<pid_t>(std::atol(read_file(dir_ / "pid").c_str()));

  for (const auto& [name, value] : clientEnvironment()) setenv(name.c_str(), value.c_str(), 1);
  return "";
}

}  // namespace tavro::audio
