#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavro::voices {

// A bridge's child process on the main loop: lines to its standard input,
// each line of its standard output and error handed on as it comes, and its
// exit reported once both outputs have been read to their end, so the last
// words it wrote are heard before it is called gone.
class BridgeChild {
 public:
  struct Handlers {
    std::function<void(const std::string&)> onOutputLine;
    std::function<void(const std::string&)> onErrorLine;
    std::function<void(int code)> onEnded;  // the exit code, or minus the signal
  };

  // Throws VoiceEngineException when the program cannot be started.
  BridgeChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extraEnvironment,
              Handlers handlers);
  ~BridgeChild();
  BridgeChild(const BridgeChild&) = delete;
  BridgeChild& operator=(const BridgeChild&) = delete;

  int pid() const;
  // Throws std::logic_error "stdio is not connected" once the input is closed.
  void writeLine(const std::string& line);
  void terminate();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tavro::voices
