// The exported playback functions: one miniaudio device per stream, whose
// callback pulls from the stream's TempoStream on miniaudio's audio thread.
#include "tavro_audio/tavro_audio.h"

#include <miniaudio.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tempo_stream.h"

namespace tavro::audio {
namespace {

constexpr ma_uint32 kPeriodMs = 20;

thread_local std::string last_error;

struct PlaybackStream {
  explicit PlaybackStream(uint32_t sample_rate) : stream(sample_rate) {}

  ma_context context{};
  bool owns_context = false;
  ma_device device{};
  TempoStream stream;
};

// Frees a stream whose device is not, or no longer, initialised.
void free_stream(PlaybackStream* playback) {
  if (playback->owns_context) ma_context_uninit(&playback->context);
  delete playback;
}

struct FreeStream {
  void operator()(PlaybackStream* playback) const { free_stream(playback); }
};

void Callback(ma_device* device, void* output, const void*, ma_uint32 frame_count) {
  auto* out = static_cast<float*>(output);
  try {
    static_cast<PlaybackStream*>(device->pUserData)->stream.render(out, frame_count);
  } catch (...) {
    std::fill_n(out, frame_count, 0.0f);
  }
}

// Rates miniaudio can play; anything else cannot open a device.
bool supported_rate(uint32_t rate) {
  return rate >= ma_standard_sample_rate_min && rate <= ma_standard_sample_rate_max;
}

PlaybackStream* fail(const char* message) {
  last_error = message;
  return nullptr;
}

// A silent stream plays into the null backend alone; any other into the
// first real output, never the null backend: a stream that found no sound
// server or device fails to open, so its caller can say so and try again
// later, rather than play into nothing for the rest of the run.
bool init_context(bool silent, ma_context* context) {
  ma_backend backends[MA_BACKEND_COUNT];
  size_t count = 0;
  if (silent) {
    backends[count++] = ma_backend_null;
  } else {
    ma_backend enabled[MA_BACKEND_COUNT];
    size_t enabled_count = 0;
    if (ma_get_enabled_backends(enabled, MA_BACKEND_COUNT, &enabled_count) != MA_SUCCESS) return false;
    for (size_t i = 0; i < enabled_count; ++i) {
      if (enabled[i] != ma_backend_null) backends[count++] = enabled[i];
    }
  }
  return ma_context_init(backends, static_cast<ma_uint32>(count), nullptr, context) == MA_SUCCESS;
}

PlaybackStream* open(uint32_t sample_rate, bool silent) {
  if (!supported_rate(sample_rate)) return fail("No audio output could be opened.");
  std::unique_ptr<PlaybackStream, FreeStream> playback(new PlaybackStream(sample_rate));

  ma_device_config config = ma_device_config_init(ma_device_type_playback);
  config.sampleRate = sample_rate;
  config.playback.format = ma_format_f32;
  config.playback.channels = 1;
  config.periodSizeInMilliseconds = kPeriodMs;
  config.dataCallback = Callback;
  config.pUserData = playback.get();

  if (!init_context(silent, &playback->context)) {
    return fail(silent ? "No silent output could be opened." : "No audio output could be opened.");
  }
  playback->owns_context = true;
  if (ma_device_init(&playback->context, &config, &playback->device) != MA_SUCCESS) {
    return fail("No audio output could be opened.");
  }
  if (ma_device_start(&playback->device) != MA_SUCCESS) {
    ma_device_uninit(&playback->device);
    return fail("The audio output would not start.");
  }
  return playback.release();
}

PlaybackStream* from_handle(tao_stream* handle) { return reinterpret_cast<PlaybackStream*>(handle); }

}  // namespace
}  // namespace tavro::audio

using tavro::audio::from_handle;

// Every entry point catches everything: nothing is thrown across the C interface.

extern "C" tao_stream* tao_open(uint32_t sample_rate, int32_t silent) {
  try {
    return reinterpret_cast<tao_stream*>(tavro::audio::open(sample_rate, silent != 0));
  } catch (...) {
    tavro::audio::fail("No audio output could be opened.");
    return nullptr;
  }
}

extern "C" const char* tao_error(void) { return tavro::audio::last_error.c_str(); }

extern "C" void tao_write(tao_stream* stream, const float* samples, int32_t count) {
  if (!stream) return;
  try {
    from_handle(stream)->stream.write(samples, count);
  } catch (...) {
    // Samples that cannot be queued are not counted as written.
  }
}

extern "C" void tao_set_tempo(tao_stream* stream, double tempo) {
  if (!stream) return;
  try {
    from_handle(stream)->stream.set_tempo(tempo);
  } catch (...) {
    // The stream is left as it was.
  }
}

extern "C" int64_t tao_written(tao_stream* stream) {
  if (!stream) return 0;
  try {
    return from_handle(stream)->stream.written();
  } catch (...) {
    return 0;
  }
}

extern "C" int64_t tao_position(tao_stream* stream) {
  return stream ? from_handle(stream)->stream.position() : 0;
}

extern "C" void tao_clear(tao_stream* stream) {
  if (!stream) return;
  try {
    from_handle(stream)->stream.clear();
  } catch (...) {
    // The stream is left as it was.
  }
}

extern "C" void tao_close(tao_stream* stream) {
  if (!stream) return;
  tavro::audio::PlaybackStream* playback = from_handle(stream);
  // Stops the callback before the stream it reads goes away.
  ma_device_uninit(&playback->device);
  tavro::audio::free_stream(playback);
}
