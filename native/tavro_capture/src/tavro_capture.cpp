// The exported capture functions over one process-wide miniaudio context and
// device. The caller calls them from one thread at a time; only the ring is
// shared with miniaudio's capture thread.
#include "tavro_capture/tavro_capture.h"

#include <miniaudio.h>

#include <cstdio>
#include <string_view>

#include "capture_ring.h"

namespace {

using tavro::capture::CaptureRing;

ma_context g_context;
bool g_context_ready = false;
// The sound server's own context: the microphones it lists, and the one a
// capture opens on whenever the server is there. Made again at each
// enumeration while no capture runs on it, so a server that arrives later
// is found.
ma_context g_server;
bool g_server_ready = false;
// The server's sources a person calls microphones (its monitors of outputs
// left out), copied out of the server context's own list.
constexpr ma_uint32 kMostSources = 64;
ma_device_info g_sources[kMostSources];
ma_uint32 g_source_count = 0;
bool g_listed = false;
bool g_running = false;
bool g_running_on_server = false;
ma_device g_device;
// Static, so the callback never allocates.
CaptureRing g_ring;

void report(const char* message) {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
}

// Made on first use and kept for the life of the process; a failure is
// tried again on the next call.
bool ensure_context() {
  if (g_context_ready) return true;
  if (ma_context_init(nullptr, 0, nullptr, &g_context) != MA_SUCCESS) {
    report("capture: context init failed");
    return false;
  }
  g_context_ready = true;
  return true;
}

// Connects to the sound server afresh unless a capture runs on the
// current connection. Nothing is reported: without a server the default
// context serves.
bool ensure_server() {
  if (g_server_ready && g_running && g_running_on_server) return true;
  if (g_server_ready) {
    ma_context_uninit(&g_server);
    g_server_ready = false;
  }
  const ma_backend backends[] = {ma_backend_pulseaudio};
  ma_context_config config = ma_context_config_init();
  config.pulse.tryAutoSpawn = MA_FALSE;
  if (ma_context_init(backends, 1, &config, &g_server) != MA_SUCCESS) return false;
  g_server_ready = true;
  return true;
}

// A monitor source replays an output; the desktop lists it under no
// microphone.
bool is_monitor(const ma_device_info& info) {
  const std::string_view id(info.id.pulse);
  return id.size() >= 8 && id.substr(id.size() - 8) == ".monitor";
}

void on_data(ma_device*, void*, const void* input, ma_uint32 frame_count) {
  try {
    if (input) g_ring.push(static_cast<const float*>(input), frame_count);
  } catch (...) {
    // A period that cannot be stored is lost; the capture goes on.
  }
}

// Rates miniaudio can convert to; anything else cannot open a device.
bool supported_rate(int32_t rate) { return rate >= ma_standard_sample_rate_min && rate <= ma_standard_sample_rate_max; }

int32_t start(int32_t sample_rate, int32_t device_index) {
  if (g_running) return 0;
  if (!ensure_context()) return -3;
  g_ring.reset();
  // On the sound server when it is there now (a chosen microphone is one of
  // its sources), else the default device on the default context.
  const bool on_server = ensure_server();
  if (!on_server && !ensure_context()) return -3;
  const bool chosen =
      on_server && device_index >= 0 && g_listed && static_cast<ma_uint32>(device_index) < g_source_count;

  ma_device_config config = ma_device_config_init(ma_device_type_capture);
  config.sampleRate = static_cast<ma_uint32>(sample_rate);
  config.capture.format = ma_format_f32;
  config.capture.channels = 1;
  config.dataCallback = on_data;
  // An index out of range, or given before any enumeration, means the default device.
  if (chosen) config.capture.pDeviceID = &g_sources[device_index].id;
  if (!supported_rate(sample_rate) ||
      ma_device_init(on_server ? &g_server : &g_context, &config, &g_device) != MA_SUCCESS) {
    report("capture: device init failed");
    return -1;
  }
  if (ma_device_start(&g_device) != MA_SUCCESS) {
    report("capture: device start failed");
    ma_device_uninit(&g_device);
    return -2;
  }
  g_running = true;
  g_running_on_server = on_server;
  return 0;
}

}  // namespace

// Every entry point catches everything: nothing is thrown across the C interface.

extern "C" int32_t tavro_capture_device_count(void) {
  try {
    // While a chosen microphone records, its list stays as it was: the
    // connection it records on cannot be made again to list afresh.
    if (g_running && g_running_on_server) return g_listed ? static_cast<int32_t>(g_source_count) : 0;
    g_listed = false;
    g_source_count = 0;
    // The default device's context, made here as before so a later start
    // only speaks of its own failures.
    if (!ensure_context()) return 0;
    if (!ensure_server()) return 0;
    ma_device_info* playback = nullptr;
    ma_uint32 playback_count = 0;
    ma_device_info* capture = nullptr;
    ma_uint32 capture_count = 0;
    if (ma_context_get_devices(&g_server, &playback, &playback_count, &capture, &capture_count) != MA_SUCCESS ||
        !capture) {
      return 0;
    }
    for (ma_uint32 i = 0; i < capture_count && g_source_count < kMostSources; ++i) {
      if (!is_monitor(capture[i])) g_sources[g_source_count++] = capture[i];
    }
    g_listed = true;
    return static_cast<int32_t>(g_source_count);
  } catch (...) {
    return 0;
  }
}

extern "C" const char* tavro_capture_device_name(int32_t index) {
  if (!g_listed || index < 0 || static_cast<ma_uint32>(index) >= g_source_count) return nullptr;
  return g_sources[index].name;
}

extern "C" int32_t tavro_capture_start(int32_t sample_rate, int32_t device_index) {
  try {
    return start(sample_rate, device_index);
  } catch (...) {
    return -1;
  }
}

extern "C" int32_t tavro_capture_read(float* dst, int32_t max) {
  if (!dst || max < 1) return 0;
  try {
    return static_cast<int32_t>(g_ring.read(dst, static_cast<uint64_t>(max)));
  } catch (...) {
    return 0;
  }
}

extern "C" uint64_t tavro_capture_dropped(void) { return g_ring.dropped(); }

extern "C" void tavro_capture_stop(void) {
  if (!g_running) return;
  g_running = false;
  g_running_on_server = false;
  // Stops the device and waits for its callback to finish.
  ma_device_uninit(&g_device);
}
