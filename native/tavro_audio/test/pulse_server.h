// A private PulseAudio server for device tests: one null sink whose monitor
// is the default source, in a folder of its own, ended with the object.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tavro::audio {

class PulseServer {
 public:
  PulseServer() = default;
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;
  ~PulseServer();

  // Starts the server and points this process's sound clients at it;
  // `modules` are further lines of its start script ("load-module ...",
  // "set-default-source ..."), run after the defaults are set.
  // Returns why it could not run, or "" once it accepts clients.
  std::string start(const std::string& modules = "");

  // What a client started before the server is pointed at, found before
  // start(): PULSE_SERVER and PULSE_CLIENTCONFIG, whose client never starts
  // a server of its own. Empty when no folder could be made.
  std::vector<std::pair<std::string, std::string>> clientEnvironment();

 private:
  // Makes the server's folder and the client settings once; false when it cannot.
  bool prepare();

  std::filesystem::path dir_;
  pid_t pid_ = 0;
};

}  // namespace tavro::audio
