#pragma once

#include "tavro/services/child_process.hpp"
#include "tavro/services/tts_service.hpp"

#include <tavro_platform/async/clock.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The system voice: the speech dispatcher's command-line program "spd-say".
// Without it installed, speaking and stopping quietly do nothing.
namespace tavro::services {

class SpdSayTtsService : public TtsService {
 public:
  // The longest single argument the kernel passes to a program
  // (MAX_ARG_STRLEN, terminating zero included).
  static constexpr std::size_t kMaxArgumentBytes = 32 * 4096;
  static constexpr platform::Duration kStopLimit = std::chrono::seconds(2);

  explicit SpdSayTtsService(platform::StreamController<TtsProgress> progress,
                            platform::Clock& clock = platform::systemClock());

  // Speaks the plain text, part after part when it is too long for one
  // argument; ends when the last part has been spoken or stop() was called.
  platform::Task<void> speak(std::string text, std::optional<double> rate) override;
  platform::Task<void> stop() override;
  platform::Stream<TtsProgress> progress() const override { return progress_.stream(); }

  // The speech dispatcher's rate for a speed factor: (rate − 1) / 2 × 100,
  // rounded, within −100 … 100.
  static int dispatcherRate(double rate);
  // The argument lists of the "spd-say" runs that speak text: the text
  // follows "--", so a text that starts with "-" is never taken for an option.
  static std::vector<std::vector<std::string>> speakCommands(std::string_view text, std::optional<double> rate);
  // The text cut into pieces of at most limit bytes, at white space where
  // there is some, never inside a character.
  static std::vector<std::string> splitForArguments(std::string_view text, std::size_t limit);

 private:
  platform::StreamController<TtsProgress> progress_;
  platform::Clock& clock_;
  std::shared_ptr<ChildProcess> current_;
};

}  // namespace tavro::services
