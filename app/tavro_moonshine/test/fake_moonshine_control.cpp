/*
 * Opens the fake recogniser library once and forwards each test command to its C function, looked
 * up by name at every call. The environment variables are set during static initialisation, so
 * code that opens the library by path gets the copy already loaded, with the same script, failures
 * and log.
 */
#include "fake_moonshine_control.hpp"

#include <tavro_moonshine/moonshine_library.hpp>

#include <dlfcn.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace tavro::moonshine::testing {

namespace {

template <typename F>
F* control(void* handle, const char* name) {
  void* found = ::dlsym(handle, name);
  if (!found) throw std::runtime_error(std::string("the stand-in has no ") + name);
  return reinterpret_cast<F*>(found);
}

// Set before main, while the program has no other thread.
const bool environmentSet = [] {
  ::setenv("TAVRO_MOONSHINE_LIB", FakeMoonshine::path(), 1);
  ::setenv(kSingleThreadVariable, "1", 1);
  return true;
}();

}  // namespace

const char* FakeMoonshine::path() { return TAVRO_FAKE_MOONSHINE; }

FakeMoonshine& FakeMoonshine::instance() {
  static FakeMoonshine fake;
  return fake;
}

FakeMoonshine::FakeMoonshine() {
  (void)environmentSet;
  // Opening a path that is already open yields the same handle and raises its count, which is what
  // makes the state shared.
  void* handle = ::dlopen(path(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(std::string("the stand-in does not open: ") + ::dlerror());
  handle_ = std::shared_ptr<void>(handle, [](void* h) { ::dlclose(h); });
}

void FakeMoonshine::reset() { control<void()>(handle(), "fake_moonshine_reset")(); }

void FakeMoonshine::script(const std::vector<std::string>& utterances) {
  std::string text;
  // {"1600:a", "800:b"} becomes "1600:a\n800:b\n", so a newline inside an utterance would split
  // it.
  for (const auto& utterance : utterances) text += utterance + "\n";
  control<void(const char*)>(handle(), "fake_moonshine_script")(text.c_str());
}

void FakeMoonshine::fail(const std::string& call, std::int32_t code) {
  control<void(const char*, std::int32_t)>(handle(), "fake_moonshine_fail")(call.c_str(), code);
}

void FakeMoonshine::blockFree(bool block) { control<void(int)>(handle(), "fake_moonshine_block_free")(block); }

std::vector<std::string> FakeMoonshine::takeLog() {
  char* text = control<char*()>(handle(), "fake_moonshine_take_log")();
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The log is a strdup copy owned by the caller, released once its lines are copied out.
  std::free(text);
  return lines;
}

std::vector<float> speech(std::size_t samples) {
  std::vector<float> out(samples);
  // Both values exceed the fake's 0.01 threshold in magnitude, so 1600 samples count as 1600
  // heard.
  for (std::size_t i = 0; i < samples; ++i) out[i] = i % 2 ? 0.25f : -0.25f;
  return out;
}

}  // namespace tavro::moonshine::testing
