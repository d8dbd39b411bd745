#pragma once

#include "tavro_voices/voice_audio.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/async/worker.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The main-loop side of an engine whose native state lives on a worker
// thread of its own. Requests run there one at a time, in order; the native
// state is made by the first request that needs it (a failure leaves it
// unmade, for the next request to try again). close() fails every request
// still waiting with VoiceEngineCancelled at once, ends the running one at
// its next check of the stop flag, frees the native state on the worker and
// ends the thread; the next request starts a new worker.
namespace tavro::voices {

template <typename Native>
class EngineWorker : public std::enable_shared_from_this<EngineWorker<Native>> {
 public:
  // Makes the native state, on the worker's thread.
  using Factory = std::function<std::unique_ptr<Native>()>;
  using Stop = std::function<bool()>;

  EngineWorker(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}
  ~EngineWorker() { abandon(); }

  // Runs job(native, stop) on the worker; the answer unless close() came first.
  template <typename T, typename Job>
  platform::Task<T> call(Job job) {
    auto self = this->shared_from_this();
    auto thread = current();
    int id = nextId_++;
    platform::Completer<T> answer;
    pending_.emplace(id, [answer](std::exception_ptr error) { answer.fail(error); });
    platform::Task<T> answered = answer.task();
    platform::detach(forward<T>(self, thread, id, answer, std::move(job)));
    co_return co_await answered;
  }

  bool started() const { return static_cast<bool>(thread_); }
  // True from the first answer of a worker until close().
  bool answered() const { return answered_; }

  platform::Task<void> close() {
    auto self = this->shared_from_this();
    auto thread = std::exchange(thread_, nullptr);
    answered_ = false;
    failPending();
    if (!thread) co_return;
    thread->stopping->store(true);
    // Runs after the job in progress, which the stop flag ends early.
    platform::Task<void> freed =
        thread->worker.run([native = thread->native](const platform::CancellationToken&) { native->reset(); });
    try {
      co_await freed;
    } catch (...) {
      // The native state goes with the worker in any case.
    }
    platform::Task<> ended = thread->worker.close();
    co_await ended;
    self->answered_ = false;
  }

  // For an engine that goes away without close(): nothing waits any more.
  void abandon() {
    if (thread_) thread_->stopping->store(true);
    thread_.reset();
    failPending();
  }

 private:
  struct Thread {
    explicit Thread(const std::string& name) : worker(name) {}
    platform::Worker worker;
    std::shared_ptr<std::unique_ptr<Native>> native = std::make_shared<std::unique_ptr<Native>>();
    std::shared_ptr<std::atomic<bool>> stopping = std::make_shared<std::atomic<bool>>(false);
  };

  std::shared_ptr<Thread> current() {
    if (!thread_) thread_ = std::make_shared<Thread>(name_);
    return thread_;
  }

  void failPending() {
    auto waiting = std::exchange(pending_, {});
    for (auto& [id, fail] : waiting) fail(std::make_exception_ptr(VoiceEngineCancelled()));
  }

  template <typename T, typename Job>
  static platform::Task<void> forward(std::shared_ptr<EngineWorker> self, std::shared_ptr<Thread> thread, int id,
                                      platform::Completer<T> answer, Job job) {
    auto run = [native = thread->native, stopping = thread->stopping, factory = self->factory_,
                job = std::move(job)](const platform::CancellationToken&) -> T {
      Stop stop = [stopping] { return stopping->load(); };
      if (stop()) throw VoiceEngineCancelled();
      if (!*native) *native = factory();
      return job(**native, stop);
    };
    std::optional<T> value;
    std::exception_ptr error;
    try {
      platform::Task<T> answered = thread->worker.run(std::move(run));
      value.emplace(co_await answered);
    } catch (...) {
      error = std::current_exception();
    }
    if (self->pending_.erase(id) == 0) co_return;
    if (error) {
      answer.fail(error);
    } else {
      self->answered_ = true;
      answer.complete(std::move(*value));
    }
  }

  std::string name_;
  Factory factory_;
  std::shared_ptr<Thread> thread_;
  int nextId_ = 0;
  bool answered_ = false;
  // The way to fail each request still waiting for its answer.
  std::map<int, std::function<void(std::exception_ptr)>> pending_;
};

}  // namespace tavro::voices
