#pragma once

#include <exception>
#include <functional>

// The application's event loop is GLib's default main context. Everything
// that touches application state runs there; other threads hand work to it
// with postToLoop.
namespace tavro::platform {

// Runs fn later on the main loop, never inside this call. Safe from any
// thread. Calls posted from one thread run in the order they were posted.
void postToLoop(std::function<void()> fn);

// Receives the exception of a task that nobody awaited. The default observer
// logs it as a warning; the process goes on either way.
using ErrorObserver = std::function<void(std::exception_ptr)>;
void setErrorObserver(ErrorObserver observer);
void reportUnhandledError(std::exception_ptr error);

}  // namespace tavro::platform
