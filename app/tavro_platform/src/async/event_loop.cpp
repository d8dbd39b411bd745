#include "tavro_platform/async/event_loop.hpp"
#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/testing/post_steps.hpp"

#include <glib.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace tavro::platform {
namespace {

// Posted calls wait here, in the order they were posted; each idle source
// runs the oldest. Handing them over under a std::mutex (rather than as the
// source's data) also lets ThreadSanitizer see that a call posted by a worker
// thread happens before it runs: GLib's own locks are invisible to it.
//
// The queue is never destroyed. The workers live as long as the process and
// are not stopped before it ends, so a job that ends while the process exits
// posts its reply after the library's statics are gone: into a destroyed
// queue, were it one of them.
struct PostedCalls {
  std::mutex mutex;
  std::deque<std::function<void()>> calls;
};

PostedCalls& posted() {
  static auto* queue = new PostedCalls();
  return *queue;
}

// The source comes with the posting thread's reference, dropped here.
gboolean runOldestPosted(gpointer source) {
  g_source_unref(static_cast<GSource*>(source));
  std::function<void()> fn;
  {
    PostedCalls& queue = posted();
    std::lock_guard lock(queue.mutex);
    fn = std::move(queue.calls.front());
    queue.calls.pop_front();
  }
  try {
    fn();
  } catch (...) {
    reportUnhandledError(std::current_exception());
  }
  return G_SOURCE_REMOVE;
}

std::atomic<testing::PostObserver> postObserver = nullptr;

void tell(testing::PostStep step) {
  if (const testing::PostObserver observer = postObserver.load(std::memory_order_acquire)) observer(step);
}

std::mutex observerMutex;
ErrorObserver observer;

// An operation abandoned because what owned it went away (a screen closed
// with a read under way) fails its waiter, whom no one needs to tell.
bool abandoned(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const AbandonedError&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

void postToLoop(std::function<void()> fn) {
  // An idle source of default priority: sources of equal priority are
  // dispatched in the order they were attached, which keeps posts in order.
  // The call is queued and its source attached in one step: a loop that
  // finds no source ready has then run every call queued, which lets a test
  // that ran the loop until idle rely on what its own thread posted.
  // Attaching is the posting thread's last call into GLib: were it to drop
  // its reference afterwards, it could still hold the loop's lock while the
  // call already ran and the loop's thread went on, say to fork a child
  // that would then wait for that lock for good.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, runOldestPosted, source, nullptr);
  PostedCalls& queue = posted();
  std::unique_lock lock(queue.mutex, std::try_to_lock);
  if (!lock.owns_lock()) {
    tell(testing::PostStep::waitingForQueue);
    lock.lock();
  }
  queue.calls.push_back(std::move(fn));
  g_source_attach(source, g_main_context_default());
}

namespace testing {

void observePosts(PostObserver observer) { postObserver.store(observer, std::memory_order_release); }

}  // namespace testing

void setErrorObserver(ErrorObserver next) {
  std::lock_guard lock(observerMutex);
  observer = std::move(next);
}

void reportUnhandledError(std::exception_ptr error) {
  ErrorObserver current;
  {
    std::lock_guard lock(observerMutex);
    current = observer;
  }
  if (current) {
    current(error);
  } else if (!abandoned(error)) {
    g_warning("Unhandled error in a task: %s", describe(error).c_str());
  }
}

}  // namespace tavro::platform
