#pragma once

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

}  // namespace tavro::services
