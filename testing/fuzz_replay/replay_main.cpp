// Runs a fuzz target's inputs once each, as libFuzzer's -runs=0 does, in a
// build without libFuzzer (the sanitizer build, where the test suite replays
// every corpus): each file named, and every file below each folder named,
// in name order. Arguments that start with '-' are libFuzzer's options;
// they reach the target's own initialiser, which may take some of them.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

namespace fs = std::filesystem;

// The input being run, named when the target dies on it.
char current[4096] = "";

void nameCurrentInput() {
  const char* prefix = "fuzz replay: failed on ";
  [[maybe_unused]] auto written = write(STDERR_FILENO, prefix, std::strlen(prefix));
  written = write(STDERR_FILENO, current, std::strlen(current));
  written = write(STDERR_FILENO, "\n", 1);
}

void onSignal(int signal) {
  nameCurrentInput();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::vector<fs::path> inputsOf(const std::vector<std::string>& named) {
  std::vector<fs::path> inputs;
  for (const std::string& name : named) {
    if (fs::is_directory(name)) {
      std::vector<fs::path> below;
      for (const auto& entry : fs::recursive_directory_iterator(name)) {
        if (entry.is_regular_file()) below.push_back(entry.path());
      }
      std::sort(below.begin(), below.end());
      inputs.insert(inputs.end(), below.begin(), below.end());
    } else {
      inputs.emplace_back(name);
    }
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::string> named;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') named.emplace_back(argv[i]);
  }
  const std::vector<fs::path> inputs = inputsOf(named);
  if (inputs.empty()) {
    std::fprintf(stderr, "fuzz replay: no inputs in %zu named places\n", named.size());
    return 2;
  }
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nameCurrentInput);
  for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, onSignal);
  for (const fs::path& input : inputs) {
    std::snprintf(current, sizeof current, "%s", input.c_str());
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "fuzz replay: cannot read %s\n", input.c_str());
      return 2;
    }
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = std::move(read).str();
    // Exactly as long as the input, as libFuzzer hands it over, so that a
    // read past its end is caught.
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("fuzz replay: ran %zu inputs\n", inputs.size());
  return 0;
}
