#pragma once

#include <tavro_platform/async/clock.hpp>

#include <optional>
#include <vector>

// Keeps dictation from hearing the application's own voice: the gate is
// closed while the application speaks and for a hold-off after it stops.
// Speech calls begin and end; dictation filters what the microphone hears.
// Touched on the event loop only.
namespace tavro::dictation {

class SpeechGate {
 public:
  static constexpr platform::Duration kHoldOff = std::chrono::milliseconds(700);

  explicit SpeechGate(platform::Clock& clock, platform::Duration holdOff = kHoldOff);

  void begin();
  // One speaker fewer; once none remain the gate stays closed for the
  // hold-off, also after an end that had no begin, so stray audio of a
  // speech that failed to start is never heard.
  void end();
  bool closed() const;
  // Silence of the same length while closed, so the recogniser hears time
  // pass; the samples themselves otherwise.
  std::vector<float> filter(std::vector<float> samples) const;

 private:
  platform::Clock& clock_;
  platform::Duration holdOff_;
  int speakers_ = 0;
  std::optional<platform::TimePoint> closedUntil_;
};

}  // namespace tavro::dictation
