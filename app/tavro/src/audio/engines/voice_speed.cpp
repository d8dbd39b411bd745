#include "tavro/audio/engines/voice_speed.hpp"

namespace tavro::audio {

namespace {
constexpr const char* systemHereKey = "voiceSystemHere";
constexpr const char* systemOnlyKey = "voiceSystemOnly";

// A failed write only loses the smoothing history; it is not reported.
platform::Task<void> storeSpeedFactor(services::PreferencesStore& prefs, std::string key, double factor) {
  try {
    platform::Task<void> write = prefs.setDouble(std::move(key), factor);
    co_await write;
  } catch (...) {
  }
}
}  // namespace

VoiceSpeed::VoiceSpeed(services::PreferencesStore& prefs, std::string key)
    : prefs_(prefs),
      key_(std::move(key)),
      factor_(prefs.getDouble(key_)),
      systemHere_(prefs.getBool(systemHereKey).value_or(false)),
      systemOnly_(prefs.getBool(systemOnlyKey).value_or(false)) {}

void VoiceSpeed::record(std::int64_t tookMicros, std::int64_t audioMicros) {
  if (audioMicros < shortestMeasuredMicros) return;
  double ratio = static_cast<double>(tookMicros) / static_cast<double>(audioMicros);
  factor_ = factor_ ? 0.6 * *factor_ + 0.4 * ratio : ratio;
  platform::detach(storeSpeedFactor(prefs_, key_, *factor_));
}

VoiceFit VoiceSpeed::fit(const DeviceProfile&) const {
  if (!factor_) return VoiceFit::unknown;
  return *factor_ > slowestFitting ? VoiceFit::tooSlow : VoiceFit::fits;
}

platform::Task<void> VoiceSpeed::chooseSystemVoice(bool value) {
  systemHere_ = value;
  platform::Task<void> write = prefs_.setBool(systemHereKey, value);
  co_await write;
}

platform::Task<void> VoiceSpeed::chooseSystemOnly(bool value) {
  systemOnly_ = value;
  platform::Task<void> write = prefs_.setBool(systemOnlyKey, value);
  co_await write;
}

}  // namespace tavro::audio
