#include "tavro/services/timing.hpp"

#include <tavro_platform/async/completer.hpp>

namespace tavro::services {

namespace {

platform::Task<void> finishInto(platform::Task<void> work, platform::Completer<bool> done) {
  try {
    co_await work;
  } catch (...) {
    platform::reportUnhandledError(std::current_exception());
  }
  done.complete(true);
}

}  // namespace

platform::Task<bool> finishedWithin(platform::Task<void> work, platform::Duration limit, platform::Clock& clock) {
  platform::Completer<bool> done;
  platform::Task<bool> result = done.task();
  auto timer = clock.startTimer(limit, [done] { done.complete(false); });
  platform::detach(finishInto(std::move(work), done));
  co_return co_await result;
}

}  // namespace tavro::services
