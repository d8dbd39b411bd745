#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Steers the stand-in recogniser library from a test: the script it plays,
// the failures it returns, whether freeing a model blocks, and what it was
// given. The library is opened once by path, so the transcriber's thread and
// the test share its state.
namespace tavro::moonshine::testing {

class FakeMoonshine {
 public:
  // Also points TAVRO_MOONSHINE_LIB at the stand-in and sets the runtime's
  // single-thread variable, as the program's main does.
  static FakeMoonshine& instance();

  static const char* path();

  void reset();
  // One "<non-silent samples>:<text>" per utterance, in order.
  void script(const std::vector<std::string>& utterances);
  void fail(const std::string& call, std::int32_t code);
  void blockFree(bool block);
  // The lines logged since the last call.
  std::vector<std::string> takeLog();
  void* handle() const { return handle_.get(); }

 private:
  FakeMoonshine();
  std::shared_ptr<void> handle_;
};

// Loud enough for the stand-in to count every sample as speech.
std::vector<float> speech(std::size_t samples);

}  // namespace tavro::moonshine::testing
