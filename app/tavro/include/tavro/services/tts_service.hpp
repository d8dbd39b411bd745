#pragma once

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>

// Reading text aloud. The system voice implements it here; the voice
// engines of the speech services implement it too.
namespace tavro::services {

// A reading's progress: waiting is true while the voice is not yet speaking.
struct TtsProgress {
  bool waiting = false;
  bool operator==(const TtsProgress&) const = default;
};

class TtsService {
 public:
  virtual ~TtsService() = default;
  // Ends when the text has been spoken (or the reading was stopped). The
  // rate is a speed factor; none reads at the normal speed.
  virtual platform::Task<void> speak(std::string text, std::optional<double> rate) = 0;
  virtual platform::Task<void> stop() = 0;
  // A hint that the text will be spoken soon; returns at once. A voice
  // that cannot make speech ahead ignores it.
  virtual void prepare(const std::string& /*text*/) {}
  virtual platform::Stream<TtsProgress> progress() const = 0;
};

}  // namespace tavro::services
