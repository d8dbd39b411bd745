#pragma once

#include <tavro_platform/async/clock.hpp>

#include <optional>

// Keeps dictation from hearing the application's own voice: the gate is
// closed while the application speaks and for a hold-off after it stops.
namespace tavro::services {

class SpeechGate {
 public:
  static constexpr platform::Duration kDefaultHoldOff = std::chrono::milliseconds(700);

  SpeechGate(platform::Duration holdOff, platform::Clock& clock);

  void speakingStarted();
  void speakingEnded();
  bool closed() const;

 private:
  platform::Duration holdOff_;
  platform::Clock& clock_;
  int speakers_ = 0;
  std::optional<platform::TimePoint> lastEnded_;
};

}  // namespace tavro::services
