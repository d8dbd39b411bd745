#pragma once

#include <tavro_platform/async/task.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A program the application starts and waits for on the main loop, without
// a shell: the arguments reach it exactly as given.
namespace tavro::services {

// The program to start is not installed.
class ProgramNotFound : public std::runtime_error {
 public:
  explicit ProgramNotFound(const std::string& program)
      : std::runtime_error("The program " + program + " is not installed.") {}
};

class ChildProcess {
 public:
  // Starts argv[0], looked up on PATH. Throws ProgramNotFound when there is
  // no such program, std::runtime_error when it cannot be started.
  static std::shared_ptr<ChildProcess> start(const std::vector<std::string>& argv);

  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit status once the program has ended; -1 when a signal ended it.
  platform::Task<int> exited();

  void terminate();  // SIGTERM
  void kill();       // SIGKILL

 private:
  struct Impl;
  explicit ChildProcess(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavro::services
