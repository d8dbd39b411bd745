#pragma once

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/task.hpp>

#include <utility>

// The hook through which opening a project, opening a document in the
// editor and the pre-renderer's passes run, so that one place can measure
// them. It adds no behaviour: the body's result or exception comes back
// unchanged.
namespace tavro::services {

template <typename Body>
auto timed(Body body) -> decltype(body()) {
  co_return co_await body();
}

// Waits for work at most limit: true when it ended (well or not) in time,
// false when the limit came first; the work then goes on alone. Its
// failure is reported to the error observer, not thrown here.
platform::Task<bool> finishedWithin(platform::Task<void> work, platform::Duration limit, platform::Clock& clock);

}  // namespace tavro::services
