#pragma once

#include "tavro_dictation/speech_gate.hpp"

#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The microphone: the binding of the capture library, the sample sources
// that dictation and the microphone test read, and the audio input that
// lists devices for the settings.
namespace tavro::dictation {

inline constexpr int kDictationSampleRate = 16000;

// The microphone is capturing for someone else at another rate.
class MicrophoneBusy : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Mono float samples from a capture device.
class PcmSource {
 public:
  virtual ~PcmSource() = default;
  virtual void start(int sampleRate = kDictationSampleRate) = 0;
  // The samples captured since the last read, possibly none.
  virtual std::vector<float> read() = 0;
  virtual void stop() = 0;
};

// The capture library. Its device thread fills a ring; read drains it.
class MicCapture final : public PcmSource {
 public:
  static constexpr int kBufferSamples = 16000;

  // Opens the library at that path (by default "libtavro_capture.so"
  // through the system's search) and binds it; throws std::runtime_error
  // when the library or one of its functions is missing.
  explicit MicCapture(const std::string& libraryPath = "libtavro_capture.so");
  // The one capture of the process: the first call opens the library, every
  // later one returns the same object.
  static MicCapture& shared(const std::string& libraryPath = "libtavro_capture.so");

  // The device names; "Device <index>" for a device without one.
  std::vector<std::string> devices() const;
  // Starts the default device (index -1) or the given one. Throws
  // std::runtime_error "Microphone could not be opened (<code>)" when the
  // library refuses, and MicrophoneBusy for a second rate while capturing
  // rather than handing out samples of one rate as another.
  void start(int sampleRate = kDictationSampleRate) override { start(sampleRate, -1); }
  void start(int sampleRate, int deviceIndex);
  std::vector<float> read() override;
  void stop() override;

 private:
  std::shared_ptr<void> library_;
  std::int32_t (*start_)(std::int32_t, std::int32_t);
  std::int32_t (*read_)(float*, std::int32_t);
  void (*stop_)();
  std::int32_t (*deviceCount_)();
  const char* (*deviceName_)(std::int32_t);
  std::uint64_t (*dropped_)();
  std::vector<float> buffer_ = std::vector<float>(kBufferSamples);
  std::optional<int> capturingRate_;
};

// The index of a device name in a fresh list; -1 (the default device) for
// none or a device no longer connected.
int deviceIndexOf(const MicCapture& capture, const std::optional<std::string>& device);

// What dictation's microphone reads from the preferences at each start.
struct MicPreferences {
  std::optional<std::string> device;  // "micDevice"
  double gain = 1.0;                  // "micGain"
};

// Dictation's microphone: the chosen device and gain, behind the speech gate.
class ConfiguredMic final : public PcmSource {
 public:
  static constexpr double kMinGain = 0.5;
  static constexpr double kMaxGain = 8.0;

  ConfiguredMic(std::function<MicCapture&()> capture, std::function<MicPreferences()> preferences,
                const SpeechGate& gate);

  void start(int sampleRate = kDictationSampleRate) override;
  std::vector<float> read() override;
  void stop() override;

 private:
  std::function<MicCapture&()> capture_;
  std::function<MicPreferences()> preferences_;
  const SpeechGate& gate_;
  MicCapture* started_ = nullptr;
  double gain_ = 1.0;
};

// The microphones the settings list and test.
class AudioInput {
 public:
  virtual ~AudioInput() = default;
  virtual std::vector<std::string> devices() = 0;
  // A source for that device, or for the default device.
  virtual std::unique_ptr<PcmSource> open(const std::optional<std::string>& device) = 0;
  // May the microphone be used.
  virtual platform::Task<bool> permit() = 0;
};

class NativeAudioInput final : public AudioInput {
 public:
  NativeAudioInput(std::function<MicCapture&()> capture, std::function<platform::Task<bool>()> permission);

  std::vector<std::string> devices() override { return capture_().devices(); }
  std::unique_ptr<PcmSource> open(const std::optional<std::string>& device) override;
  platform::Task<bool> permit() override { return permission_(); }

 private:
  std::function<MicCapture&()> capture_;
  std::function<platform::Task<bool>()> permission_;
};

}  // namespace tavro::dictation
