#pragma once

#include "tavro/audio/engines/device_profile.hpp"

#include <tavro/services/preferences_store.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <optional>
#include <string>

// How fast an on-device voice makes speech compared with how long the speech
// lasts, smoothed over its runs and kept in the preferences, plus the
// author's choice of the system voice for reading aloud.
namespace tavro::audio {

enum class VoiceFit { unknown, fits, tooSlow };

class VoiceSpeed {
 public:
  static constexpr const char* liveKey = "voiceSpeedFactor";
  static constexpr const char* zezuzKey = "zezuzSpeedFactor";
  // Speech made more slowly than this against its length falls behind reading.
  static constexpr double slowestFitting = 1.25;
  // Shorter audio says more about start-up than about speed.
  static constexpr std::int64_t shortestMeasuredMicros = 800'000;

  // Reads the factor and the system voice choices once, now.
  explicit VoiceSpeed(services::PreferencesStore& prefs, std::string key = liveKey);

  // took and audio in microseconds.
  void record(std::int64_t tookMicros, std::int64_t audioMicros);
  // The profile does not change the answer on this host.
  VoiceFit fit(const DeviceProfile& profile) const;

  std::optional<double> factor() const { return factor_; }
  const std::string& key() const { return key_; }

  bool systemHere() const { return systemHere_; }
  bool systemOnly() const { return systemOnly_; }
  platform::Task<void> chooseSystemVoice(bool value);
  platform::Task<void> chooseSystemOnly(bool value);

  // For the running application only, never stored.
  bool fellBehind = false;

 private:
  services::PreferencesStore& prefs_;
  std::string key_;
  std::optional<double> factor_;
  bool systemHere_;
  bool systemOnly_;
};

}  // namespace tavro::audio
