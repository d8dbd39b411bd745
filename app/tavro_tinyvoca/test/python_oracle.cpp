/*
 * Runs python3 scripts through the shell and keeps their output in a scratch folder that lives as
 * long as the process. Results are remembered by script and arguments under a lock, so repeated
 * requests share one run and one file.
 */
#include "python_oracle.hpp"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace tavro::tinyvoca::test {
namespace {

// The shell takes everything inside single quotes literally, so a quote in the text must close,
// add an escaped quote and reopen: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The dumps are large (the Unicode one is 20 MB), so the folder goes when
// the test program ends.
struct ScratchFolder {
  // Stays empty when the folder could not be made, and the destructor then removes nothing.
  std::filesystem::path path;
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tinyvoca-oracle-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs this writable string.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

std::filesystem::path scratchFolder() {
  // Made on the first call and destroyed at normal program exit.
  static const ScratchFolder folder;
  return folder.path;
}

// Debian's python3 (with its own modules) where it is installed, as the
// setup installs it; else whatever python3 the path finds.
std::string interpreter() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

}  // namespace

bool pythonAvailable(const std::string& module) {
  const std::string command =
      interpreter() + " -c " + quoted(module.empty() ? "pass" : "import " + module) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::filesystem::path pythonDump(const std::string& script, const std::vector<std::string>& arguments) {
  static std::mutex lock;
  static std::map<std::string, std::filesystem::path> done;
  std::string key = script;
  // The newline keeps arguments "a", "b" distinct from a single "ab".
  for (const auto& argument : arguments) key += '\n' + argument;
  // Held while the script runs, so two threads cannot start the same dump or pick the same file
  // number.
  const std::scoped_lock guard(lock);
  if (const auto it = done.find(key); it != done.end()) return it->second;
  const auto output = scratchFolder() / (script + "-" + std::to_string(done.size()) + ".out");
  std::string command =
      interpreter() + " " + quoted(std::string(TINYVOCA_ORACLE_DIR) + "/" + script) + " " + quoted(output.string());
  for (const auto& argument : arguments) command += " " + quoted(argument);
  const bool ran = std::system(command.c_str()) == 0 && std::filesystem::exists(output);
  // A failure is stored too, as an empty path, and is not tried again.
  return done[key] = ran ? output : std::filesystem::path();
}

// A file that cannot be opened reads as an empty string.
std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A final newline adds no extra line, but blank lines between are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace tavro::tinyvoca::test
