// The gate of the scripted fake backbone: a named pipe at which it stops
// before one step until a byte is written to it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

// Lets a backbone held at the gate go on; does nothing when no backbone holds
// the pipe open any more.
inline void release_gate(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  ::close(fd);
}
