#pragma once

#include <dlfcn.h>

#include <array>
#include <stdexcept>

// The test's side of the stand-in runtime (fake_ort.c): what it should fail
// and what it counted since.
namespace tavro::tinyvoca::test {

struct FakeOrtFailures {
  int noVersion17 = 0;
  int failRun = 0;
  int failElementCount = 0;
  int wrongAudioType = 0;
};

// Kinds, as the stand-in counts them.
enum FakeOrtKind { kStatus, kEnv, kSessionOptions, kSession, kMemoryInfo, kValue, kTypeAndShape, kKinds };

struct FakeOrtCounts {
  std::array<long, kKinds> created;
  std::array<long, kKinds> released;
  long statusesReleasedUnread;
  long valuesAfterTheirBuffer;
  long lastIntraThreads;
};

// Sets the failures and zeroes the counts.
inline void controlFakeOrt(FakeOrtFailures failures) {
  void* library = ::dlopen(TAVRO_FAKE_ORT, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error("the stand-in runtime did not open");
  auto control = reinterpret_cast<void (*)(FakeOrtFailures)>(::dlsym(library, "fake_ort_control"));
  control(failures);
}

// Calls hook(argument) at the start of every run; a null hook ends that.
// Set it while no run is under way.
inline void onFakeOrtRun(void (*hook)(void*), void* argument) {
  void* library = ::dlopen(TAVRO_FAKE_ORT, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error("the stand-in runtime did not open");
  reinterpret_cast<void (*)(void (*)(void*), void*)>(::dlsym(library, "fake_ort_on_run"))(hook, argument);
}

inline FakeOrtCounts fakeOrtCounts() {
  void* library = ::dlopen(TAVRO_FAKE_ORT, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error("the stand-in runtime did not open");
  auto counts = reinterpret_cast<FakeOrtCounts (*)()>(::dlsym(library, "fake_ort_counts"));
  return counts();
}

}  // namespace tavro::tinyvoca::test
