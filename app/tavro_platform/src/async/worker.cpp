#include "tavro_platform/async/worker.hpp"

#include <glib.h>
#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tavro::platform {

struct Worker::Core {
  struct Request {
    Job job;
    Refusal refuse;
  };

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Request> queue;
  bool closing = false;
  bool running = false;
  bool exited = false;
  std::vector<Completer<>> exitWaiters;
  CancellationSource closingSource;
  std::thread thread;

  void serve() {
    const CancellationToken closingToken = closingSource.token();
    for (;;) {
      Request next;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return closing || !queue.empty(); });
        if (closing) break;
        next = std::move(queue.front());
        queue.pop_front();
        running = true;
      }
      next.job(closingToken);
      // After the job, whose result is posted to the main loop by now.
      std::lock_guard lock(mutex);
      running = false;
    }
    std::vector<Completer<>> waiters;
    {
      std::lock_guard lock(mutex);
      exited = true;
      waiters.swap(exitWaiters);
    }
    for (const auto& waiter : waiters) waiter.complete();
  }

  // Sets the closing flag and refuses what has not started.
  void beginClosing() {
    std::deque<Request> refused;
    {
      std::lock_guard lock(mutex);
      if (closing) return;
      closing = true;
      refused.swap(queue);
    }
    wake.notify_all();
    closingSource.cancel();
    for (auto& request : refused) request.refuse(std::make_exception_ptr(WorkerClosedError()));
  }

  void join() {
    if (thread.joinable()) thread.join();
  }
};

Worker::Worker(std::string name) : core_(std::make_shared<Core>()) {
  // The main loop's context (and its wake-up descriptor) exists before the
  // thread that posts to it, rather than being made by whichever comes first.
  g_main_context_default();
  core_->thread = std::thread([core = core_.get()] { core->serve(); });
  // Thread names are limited to 15 characters; a longer one is cut.
  pthread_setname_np(core_->thread.native_handle(), name.substr(0, 15).c_str());
}

Worker::~Worker() {
  core_->beginClosing();
  core_->join();
}

void Worker::submit(Job job, Refusal refuse) {
  {
    std::lock_guard lock(core_->mutex);
    if (!core_->closing) {
      core_->queue.push_back({std::move(job), std::move(refuse)});
      core_->wake.notify_one();
      return;
    }
  }
  refuse(std::make_exception_ptr(WorkerClosedError()));
}

Task<> Worker::close() {
  Completer<> exited;
  Task<> waiting = exited.task();
  {
    std::lock_guard lock(core_->mutex);
    if (core_->exited) {
      exited.complete();
    } else {
      core_->exitWaiters.push_back(exited);
    }
  }
  core_->beginClosing();
  return awaitExit(core_, std::move(waiting));
}

// Holds the core, so that the join after the wait is safe even when the
// worker object is gone by then.
Task<> Worker::awaitExit(std::shared_ptr<Core> core, Task<> exited) {
  co_await exited;
  core->join();
}

bool Worker::idle() const {
  std::lock_guard lock(core_->mutex);
  return !core_->running && core_->queue.empty();
}

bool Worker::isClosing() const {
  std::lock_guard lock(core_->mutex);
  return core_->closing;
}

}  // namespace tavro::platform
