#pragma once

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/task.hpp>

#include <optional>
#include <vector>

// Waiters for the next change of something the main loop updates: wake()
// lets every waiter go at once, and a waiter may give up after a limit.
namespace tavro::audio {

class WakeList {
 public:
  // Finishes with true at the next wake(), or with false once limit has
  // passed on the clock (never, without a limit).
  platform::Task<bool> next(platform::Clock& clock, std::optional<platform::Duration> limit = std::nullopt);
  void wake();

 private:
  std::vector<platform::Completer<bool>> waiters_;
};

}  // namespace tavro::audio
