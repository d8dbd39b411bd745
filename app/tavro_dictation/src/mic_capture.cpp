#include "tavro_dictation/mic_capture.hpp"

#include "tavro_dictation/audio_level.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace tavro::dictation {

namespace {

template <typename F>
void bindCapture(void* library, F*& slot, const char* name) {
  void* found = ::dlsym(library, name);
  if (!found) throw std::runtime_error(std::string("The capture library has no function ") + name + ".");
  slot = reinterpret_cast<F*>(found);
}

}  // namespace

MicCapture::MicCapture(const std::string& libraryPath) {
  void* handle = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = ::dlerror();
    throw std::runtime_error("The capture library " + libraryPath + " could not be opened (" +
                             (reason ? reason : "not found") + ").");
  }
  library_ = std::shared_ptr<void>(handle, [](void* h) { ::dlclose(h); });
  bindCapture(handle, start_, "tavro_capture_start");
  bindCapture(handle, read_, "tavro_capture_read");
  bindCapture(handle, stop_, "tavro_capture_stop");
  bindCapture(handle, deviceCount_, "tavro_capture_device_count");
  bindCapture(handle, deviceName_, "tavro_capture_device_name");
  bindCapture(handle, dropped_, "tavro_capture_dropped");
}

MicCapture& MicCapture::shared(const std::string& libraryPath) {
  // Lives as long as the process: its device thread may outlast any owner.
  static MicCapture* const capture = new MicCapture(libraryPath);
  return *capture;
}

std::vector<std::string> MicCapture::devices() const {
  std::vector<std::string> names;
  const std::int32_t count = deviceCount_();
  for (std::int32_t i = 0; i < count; ++i) {
    const char* name = deviceName_(i);
    names.push_back(name ? std::string(name) : "Device " + std::to_string(i));
  }
  return names;
}

void MicCapture::start(int sampleRate, int deviceIndex) {
  if (capturingRate_) {
    if (*capturingRate_ == sampleRate) return;  // the library ignores a second start
    throw MicrophoneBusy("The microphone is already capturing at " + std::to_string(*capturingRate_) +
                         " Hz and cannot start at " + std::to_string(sampleRate) + " Hz.");
  }
  const std::int32_t code = start_(sampleRate, deviceIndex);
  if (code != 0) throw std::runtime_error("Microphone could not be opened (" + std::to_string(code) + ")");
  capturingRate_ = sampleRate;
}

std::vector<float> MicCapture::read() {
  std::vector<float> samples;
  for (;;) {
    const std::int32_t got = read_(buffer_.data(), kBufferSamples);
    if (got < 1) break;
    samples.insert(samples.end(), buffer_.begin(), buffer_.begin() + std::min(got, kBufferSamples));
    // A full buffer means more may be waiting.
    if (got != kBufferSamples) break;
  }
  return samples;
}

void MicCapture::stop() {
  stop_();
  capturingRate_.reset();
}

int deviceIndexOf(const MicCapture& capture, const std::optional<std::string>& device) {
  if (!device) return -1;
  const auto names = capture.devices();
  const auto found = std::find(names.begin(), names.end(), *device);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

ConfiguredMic::ConfiguredMic(std::function<MicCapture&()> capture, std::function<MicPreferences()> preferences,
                             const SpeechGate& gate)
    : capture_(std::move(capture)), preferences_(std::move(preferences)), gate_(gate) {}

void ConfiguredMic::start(int /*sampleRate*/) {
  MicCapture& capture = capture_();
  const MicPreferences chosen = preferences_();
  const int index = deviceIndexOf(capture, chosen.device);
  gain_ = std::clamp(chosen.gain, kMinGain, kMaxGain);
  // Dictation always listens at the recogniser's rate.
  capture.start(kDictationSampleRate, index);
  started_ = &capture;
}

std::vector<float> ConfiguredMic::read() {
  if (!started_) return {};
  return gate_.filter(applyGain(started_->read(), gain_));
}

void ConfiguredMic::stop() {
  if (started_) started_->stop();
  started_ = nullptr;
}

namespace {

// One named device (or the default) over the shared capture.
class DeviceSource final : public PcmSource {
 public:
  DeviceSource(std::optional<std::string> device, MicCapture& capture)
      : device_(std::move(device)), capture_(capture) {}

  void start(int sampleRate) override { capture_.start(sampleRate, deviceIndexOf(capture_, device_)); }
  std::vector<float> read() override { return capture_.read(); }
  void stop() override { capture_.stop(); }

 private:
  std::optional<std::string> device_;
  MicCapture& capture_;
};

}  // namespace

NativeAudioInput::NativeAudioInput(std::function<MicCapture&()> capture,
                                   std::function<platform::Task<bool>()> permission)
    : capture_(std::move(capture)), permission_(std::move(permission)) {}

std::unique_ptr<PcmSource> NativeAudioInput::open(const std::optional<std::string>& device) {
  return std::make_unique<DeviceSource>(device, capture_());
}

}  // namespace tavro::dictation
