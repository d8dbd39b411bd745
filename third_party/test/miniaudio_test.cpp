/*
 * Brings up a context, then a device on it, starts and stops playback, and tears both down,
 * needing no sound hardware.
 */
#include <miniaudio.h>

#include <gtest/gtest.h>

// miniaudio builds here and runs a playback device on its null back end.
TEST(Miniaudio, NullBackendPlaysSilence) {
  ma_backend backends[] = {ma_backend_null};
  ma_context context;
  ASSERT_EQ(ma_context_init(backends, 1, nullptr, &context), MA_SUCCESS);

  ma_device_config config = ma_device_config_init(ma_device_type_playback);
  config.playback.format = ma_format_f32;
  config.playback.channels = 1;
  config.sampleRate = 24000;
  // With one f32 channel a frame is one float, so `frames` counts the samples; two channels would
  // need twice as many.
  config.dataCallback = [](ma_device*, void* out, const void*, ma_uint32 frames) {
    std::fill_n(static_cast<float*>(out), frames, 0.0f);
  };
  ma_device device;
  ASSERT_EQ(ma_device_init(&context, &config, &device), MA_SUCCESS);
  EXPECT_EQ(ma_device_start(&device), MA_SUCCESS);
  EXPECT_EQ(ma_device_stop(&device), MA_SUCCESS);
  // The device goes first because it uses the context.
  ma_device_uninit(&device);
  ma_context_uninit(&context);
}
