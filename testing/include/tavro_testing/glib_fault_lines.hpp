#pragma once

#include <sstream>
#include <string>
#include <vector>

// The lines of a program's output in which GLib or a library on it logged a
// critical (a failed check of a call's arguments) or GObject a warning (an
// object used once it was freed, a handler disconnected twice): each is a
// fault of the program, whatever else it did.
namespace tavro::test_rules {

inline std::vector<std::string> glibFaultLines(const std::string& output) {
  std::vector<std::string> faults;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("CRITICAL **") != std::string::npos || line.find("GLib-GObject-WARNING **") != std::string::npos) {
      faults.push_back(line);
    }
  }
  return faults;
}

}  // namespace tavro::test_rules
