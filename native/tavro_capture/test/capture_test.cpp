// Drives libtavro_capture through dlopen, as the microphone reader does.
// CTest runs every case in a process of its own, so each starts from a
// library that has not been used yet.
#include <dlfcn.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pulse_server.h"
#include "tavro_capture/tavro_capture.h"

namespace {

class CaptureLibrary : public testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(TAVRO_CAPTURE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    bind(device_count, "tavro_capture_device_count");
    bind(device_name, "tavro_capture_device_name");
    bind(start, "tavro_capture_start");
    bind(read, "tavro_capture_read");
    bind(dropped, "tavro_capture_dropped");
    bind(stop, "tavro_capture_stop");
  }
  void TearDown() override {
    if (stop) stop();
    // Left loaded: the library keeps its audio context for the life of the process.
  }

  template <typename Function>
  void bind(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle_, name));
    ASSERT_NE(function, nullptr) << name;
  }

  void* handle_ = nullptr;
  decltype(&tavro_capture_device_count) device_count = nullptr;
  decltype(&tavro_capture_device_name) device_name = nullptr;
  decltype(&tavro_capture_start) start = nullptr;
  decltype(&tavro_capture_read) read = nullptr;
  decltype(&tavro_capture_dropped) dropped = nullptr;
  decltype(&tavro_capture_stop) stop = nullptr;
};

TEST_F(CaptureLibrary, NamesNeedAnEnumerationFirst) {
  for (int32_t index : {-1, 0, 1, 5}) EXPECT_EQ(device_name(index), nullptr) << index;
}

TEST_F(CaptureLibrary, NamesCoverExactlyTheEnumeratedIndices) {
  const int32_t count = device_count();
  ASSERT_GE(count, 0);
  EXPECT_EQ(device_name(-1), nullptr);
  EXPECT_EQ(device_name(count), nullptr);
  for (int32_t index = 0; index < count; ++index) EXPECT_NE(device_name(index), nullptr) << index;
}

TEST_F(CaptureLibrary, ReadsNothingBeforeAnyStart) {
  std::vector<float> room(16);
  EXPECT_EQ(read(room.data(), 16), 0);
  EXPECT_EQ(read(room.data(), 0), 0);
  EXPECT_EQ(read(room.data(), -4), 0);
  EXPECT_EQ(read(nullptr, 16), 0);
  EXPECT_EQ(dropped(), 0u);
  stop();  // not running: nothing to do
  EXPECT_EQ(read(room.data(), 16), 0);
}

TEST_F(CaptureLibrary, RatesNoDeviceCanDeliverFailToOpen) {
  device_count();  // makes the audio context, so only the start speaks below
  for (int32_t rate : {0, -16000, 7999, 384001}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(start(rate, -1), -1) << rate;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "capture: device init failed\n") << rate;
  }
}

// The program may start before the sound server. Once the server is there
// the list holds its microphones by the names the desktop shows, and not
// the monitors of its outputs; a listed microphone records.
TEST_F(CaptureLibrary, TheSoundServersMicrophonesAreListedByTheirDesktopNamesOnceItComes) {
  setenv("PULSE_SERVER", "unix:/nonexistent/tavro-no-server", 1);
  EXPECT_EQ(device_count(), 0);
  EXPECT_EQ(device_name(0), nullptr);

  tavro::audio::PulseServer server;
  const std::string why = server.start(
      "load-module module-null-source source_name=desk_mic rate=16000 channels=1\n"
      "update-source-proplist desk_mic device.description=\"Desk microphone\"\n");
  ASSERT_EQ(why, "");
  ASSERT_EQ(device_count(), 1);
  EXPECT_STREQ(device_name(0), "Desk microphone");

  ASSERT_EQ(start(16000, 0), 0);
  std::vector<float> room(1600);
  int32_t got = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (got == 0 && std::chrono::steady_clock::now() < deadline) {
    got = read(room.data(), static_cast<int32_t>(room.size()));
    if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(got, 0) << "the listed microphone delivered nothing";

  // Listed again while it records (Settings opened during dictation): still there.
  ASSERT_EQ(device_count(), 1);
  EXPECT_STREQ(device_name(0), "Desk microphone");
  stop();
}

}  // namespace
