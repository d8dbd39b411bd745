#pragma once

#include <map>
#include <sstream>
#include <string>

// The command line that checks an EPUB file with epubcheck (append the
// file's path). One check runs a few seconds of Java: the quick compiler
// alone and one garbage-collector thread spend a third of the CPU time the
// default's optimising compiler threads would, and finish sooner.
namespace tavro::test_rules {

inline constexpr const char* kEpubcheckCommand =
    "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -jar /usr/share/java/epubcheck.jar";

// The command line that checks many EPUB files in one Java process (append
// their paths): the start of Java and of epubcheck costs seconds, a small
// book's check a fraction of one. `each` is the folder of EpubcheckEach's
// compiled class, or its source testing/epubcheck/EpubcheckEach.java.
inline std::string epubcheckEachCommand(const std::string& each) {
  const std::string java = "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -cp /usr/share/java/epubcheck.jar";
  if (each.ends_with(".java")) return java + " '" + each + "'";
  return java + ":'" + each + "' EpubcheckEach";
}

// One file's check: epubcheck's exit status and its report.
struct EpubcheckReport {
  int status = -1;
  std::string text;
};

// Each file's check in that command's output, by path. A file missing from
// it was not checked: a list cut short has no "@@@ end".
inline std::map<std::string, EpubcheckReport> epubcheckEachReports(const std::string& output) {
  std::map<std::string, EpubcheckReport> reports;
  std::istringstream lines(output);
  EpubcheckReport* current = nullptr;
  for (std::string line; std::getline(lines, line);) {
    if (line == "@@@ end") return reports;
    if (line.starts_with("@@@ ")) {
      const std::size_t space = line.find(' ', 4);
      current = &reports[line.substr(space + 1)];
      current->status = std::stoi(line.substr(4, space - 4));
    } else if (current) {
      current->text += line + "\n";
    }
  }
  return {};
}

}  // namespace tavro::test_rules
