/*
 * Lets coroutines wait for the next wake() and tells them whether it came (true) or their time
 * limit ran out first (false).
 */
#include "tavro/audio/playback/wake_list.hpp"

#include <memory>

namespace tavro::audio {

namespace {

// Keeps the time limit running until the wait is over.
platform::Task<bool> waitWithLimit(platform::Task<bool> woken, std::unique_ptr<platform::Timer> limit) {
  bool result = co_await woken;
  if (limit) limit->cancel();
  co_return result;
}

}  // namespace

platform::Task<bool> WakeList::next(platform::Clock& clock, std::optional<platform::Duration> limit) {
  platform::Completer<bool> waiter;
  waiters_.push_back(waiter);
  std::unique_ptr<platform::Timer> timer;
  if (limit) timer = clock.startTimer(*limit, [waiter] { waiter.complete(false); });
  return waitWithLimit(waiter.task(), std::move(timer));
}

void WakeList::wake() {
  // The list is emptied before anyone is resumed, so a waiter that calls next() straight away
  // joins the following round instead of changing the list under this loop.
  for (const auto& waiter : std::exchange(waiters_, {})) waiter.complete(true);
}

}  // namespace tavro::audio
