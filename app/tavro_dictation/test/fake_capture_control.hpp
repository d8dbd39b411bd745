#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Steers the stand-in capture library, opened by the same path as the
// capture under test so that both share its state.
namespace tavro::dictation::testing {

class FakeCapture {
 public:
  FakeCapture()
      : handle_(::dlopen(TAVRO_FAKE_CAPTURE, RTLD_NOW | RTLD_LOCAL), [](void* h) {
          if (h) ::dlclose(h);
        }) {
    if (!handle_) throw std::runtime_error("the stand-in capture library does not open");
    call<void()>("fake_capture_reset")();
  }

  static const char* path() { return TAVRO_FAKE_CAPTURE; }

  void queue(const std::vector<float>& samples) {
    call<void(const float*, std::int32_t)>("fake_capture_queue")(samples.data(),
                                                                 static_cast<std::int32_t>(samples.size()));
  }
  void startResult(std::int32_t code) { call<void(std::int32_t)>("fake_capture_start_result")(code); }
  // nullptr for a device the library cannot name.
  void addDevice(const char* name) { call<void(const char*)>("fake_capture_add_device")(name); }
  std::int32_t lastRate() { return call<std::int32_t()>("fake_capture_last_rate")(); }
  std::int32_t lastDevice() { return call<std::int32_t()>("fake_capture_last_device")(); }
  std::int32_t starts() { return call<std::int32_t()>("fake_capture_starts")(); }
  bool capturing() { return call<int()>("fake_capture_capturing")() != 0; }

 private:
  template <typename F>
  F* call(const char* name) {
    return reinterpret_cast<F*>(::dlsym(handle_.get(), name));
  }
  std::shared_ptr<void> handle_;
};

}  // namespace tavro::dictation::testing
