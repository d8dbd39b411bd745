/*
 * Runs the recogniser on a detached thread and connects it to the event loop by messages. Requests
 * go through the Channel queue and are handled in order by serve, which owns the WorkerSession.
 * Answers are posted to the loop and reach receive through the ReplyPort, where they settle the
 * load, settle a pending request by its id, or go to the updates stream. The transcriber's own
 * members are not locked, since the thread touches only the Channel and the port it shares.
 * Sessions need a finished load first, and dispose cuts the connection before it waits for the
 * thread.
 */
#include "tavro_moonshine/moonshine_transcriber.hpp"

#include "tavro_moonshine/moonshine_library.hpp"

#include <tavro_platform/async/event_loop.hpp>

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>

namespace tavro::moonshine {

namespace {

// Requests, from the event loop to the thread.
struct StartRequest {
  std::int64_t id;
};
struct StopRequest {
  std::int64_t id;
};
struct AudioRequest {
  std::vector<float> samples;
};
struct KeytermsRequest {
  std::int64_t id;
  std::vector<std::string> terms;
};
// Waits its turn in the queue, so requests sent earlier are still handled, while those behind it
// are not.
struct DisposeRequest {};
using Request = std::variant<StartRequest, StopRequest, AudioRequest, KeytermsRequest, DisposeRequest>;

// Messages, from the thread to the event loop.
struct RequestsOpen {};
struct Loaded {
  std::int64_t milliseconds;
};
struct Failure {
  std::string text;
};
// The id is that of the request being answered. A set error means the request failed; an update
// comes only with the answer to a stop.
struct Reply {
  std::int64_t id;
  std::optional<MoonshineUpdate> update;
  std::optional<std::string> error;
};
struct Crashed {
  std::string text;
};

constexpr std::int32_t kSampleRate = 16000;
// Must equal the prefix that MoonshineException's constructor adds, or exceptionFromText would no
// longer strip it.
constexpr const char* kTextFormPrefix = "MoonshineException: ";

// The exception a failure text stands for. A text that already is an
// exception's text form keeps its message rather than being prefixed twice.
MoonshineException exceptionFromText(const std::string& text) {
  const std::string prefix = kTextFormPrefix;
  // "MoonshineException: load failed: x" gives the message "load failed: x", and the constructor
  // then adds the prefix back once for what().
  return MoonshineException(text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text);
}

}  // namespace

struct MoonshineTranscriber::WorkerMessage {
  std::variant<RequestsOpen, Loaded, Failure, Reply, MoonshineUpdate, Crashed> body;
};

// The thread's inbox, and the notice that it has ended.
struct MoonshineTranscriber::Channel {
  // Guards queue, exited and exitWaiters, which the event loop and the thread both use.
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Request> queue;
  bool exited = false;
  std::vector<platform::Completer<>> exitWaiters;

  // Queues the request and returns without waiting for it to be handled. The notice follows the
  // unlock, so the woken thread does not run straight into a held mutex.
  void send(Request request) {
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(request));
    }
    wake.notify_one();
  }

  Request take() {
    std::unique_lock lock(mutex);
    // The predicate covers spurious wake-ups and requests that were queued before the wait began.
    wake.wait(lock, [this] { return !queue.empty(); });
    Request next = std::move(queue.front());
    queue.pop_front();
    return next;
  }

  // The waiters are taken out under the lock but completed after it, so nothing they set off runs
  // with the mutex held.
  void markExited() {
    std::vector<platform::Completer<>> waiters;
    {
      std::lock_guard lock(mutex);
      exited = true;
      waiters.swap(exitWaiters);
    }
    for (const auto& waiter : waiters) waiter.complete();
  }

  // Testing exited and adding the waiter happen under one lock. A waiter is therefore either in
  // the list that markExited takes or completed here, and cannot be missed between the two.
  void onExit(const platform::Completer<>& waiter) {
    {
      std::lock_guard lock(mutex);
      if (!exited) {
        exitWaiters.push_back(waiter);
        return;
      }
    }
    waiter.complete();
  }
};

// Where the thread's messages arrive on the event loop; the transcriber
// unhooks itself when it lets the thread go.
struct MoonshineTranscriber::ReplyPort {
  // Emptied to cut the connection; messages that arrive afterwards are dropped.
  std::function<void(const WorkerMessage&)> handler;
};

namespace {

using Send = std::function<void(MoonshineTranscriber::WorkerMessage)>;

// What lives on the thread: the library, the loaded model, the open stream.
class WorkerSession {
 public:
  // Loading the model is the last step. When anything here throws, the destructor does not run, so
  // it never sees a transcriber that was not loaded.
  WorkerSession(const std::string& folder, std::uint32_t arch, const MoonshineOptions& options)
      : bindings_(openMoonshineLibrary()) {
    const auto known = moonshineArchOf(arch);
    if (!known) throw MoonshineException("load failed: unknown architecture " + std::to_string(arch));
    transcriber_ = bindings_.load(folder, *known, options);
  }

  // The stream goes before the transcriber it belongs to. The bindings are destroyed after this
  // body, so the library is still open for both calls.
  ~WorkerSession() {
    if (stream_ >= 0) bindings_.freeStream(transcriber_, stream_);
    bindings_.freeTranscriber(transcriber_);
  }

  void handle(Request& request, const Send& send) {
    if (auto* audio = std::get_if<AudioRequest>(&request)) {
      try {
        addAudio(audio->samples, send);
      } catch (const std::exception& error) {
        // Audio carries no id and nobody awaits it, so its failure travels as a Failure and not as
        // a Reply.
        send({Failure{error.what()}});
      }
      return;
    }
    // Each branch sets this before the call that may throw, so that the catch below answers the
    // right request.
    std::int64_t id = 0;
    try {
      if (auto* start = std::get_if<StartRequest>(&request)) {
        id = start->id;
        // A start with a stream already open succeeds and keeps that stream.
        if (stream_ < 0) openStream();
        send({Reply{id, std::nullopt, std::nullopt}});
      } else if (auto* stop = std::get_if<StopRequest>(&request)) {
        id = stop->id;
        MoonshineUpdate final = closeStream();
        // The final update is posted for the updates stream as well, ahead of the reply that
        // settles the stop request.
        send({final});
        send({Reply{id, final, std::nullopt}});
      } else if (auto* keyterms = std::get_if<KeytermsRequest>(&request)) {
        id = keyterms->id;
        bindings_.applyKeyterms(transcriber_, keyterms->terms);
        send({Reply{id, std::nullopt, std::nullopt}});
      }
    } catch (const std::exception& error) {
      send({Reply{id, std::nullopt, std::string(error.what())}});
    }
  }

 private:
  void openStream() {
    stream_ = bindings_.createStream(transcriber_, 0);
    // A negative result left in stream_ still reads as no open stream.
    if (stream_ < 0) throw MoonshineException("create stream failed: " + bindings_.errorString(stream_));
    const std::int32_t started = bindings_.startStream(transcriber_, stream_);
    if (started != 0) throw MoonshineException("start stream failed: " + bindings_.errorString(started));
  }

  MoonshineUpdate closeStream() {
    if (stream_ < 0) return {{}, true};
    bindings_.stopStream(transcriber_, stream_);
    // The stream is freed even when the last transcript fails.
    struct FreeStream {
      WorkerSession& session;
      ~FreeStream() {
        session.bindings_.freeStream(session.transcriber_, session.stream_);
        session.stream_ = -1;
      }
    } freeing{*this};
    // The return value is built before freeing is destroyed, so the lines are copied out while the
    // stream still exists.
    return {transcript(false), true};
  }

  void addAudio(const std::vector<float>& samples, const Send& send) {
    if (stream_ < 0) return;
    // The buffer grows to the largest chunk and is reused.
    if (samples.size() > buffer_.size()) buffer_.assign(samples.size(), 0.0f);
    std::copy(samples.begin(), samples.end(), buffer_.begin());
    const std::int32_t added =
        bindings_.addAudioToStream(transcriber_, stream_, buffer_.data(), samples.size(), kSampleRate, 0);
    if (added != 0) throw MoonshineException("add audio failed: " + bindings_.errorString(added));
    // Every chunk is followed by a transcription, but an update goes out only when some line
    // changed.
    MoonshineUpdate partial{transcript(true), false};
    if (!partial.lines.empty()) send({std::move(partial)});
  }

  std::vector<MoonshineLine> transcript(bool changedOnly) {
    MoonshineTranscript* slot = nullptr;
    const std::int32_t result = bindings_.transcribeStream(transcriber_, stream_, 0, &slot);
    if (result != 0) throw MoonshineException("transcribe failed: " + bindings_.errorString(result));
    return MoonshineBindings::readTranscript(slot, changedOnly);
  }

  MoonshineBindings bindings_;
  std::int32_t transcriber_ = -1;
  std::int32_t stream_ = -1;
  // Starts with one element, so data() has an element to point at even when the first chunk is
  // empty.
  std::vector<float> buffer_ = std::vector<float>(1, 0.0f);
};

// The thread's body. It holds its own shared references to the inbox and the port, so both outlive
// a transcriber that is destroyed while the thread still runs.
void serve(std::shared_ptr<MoonshineTranscriber::Channel> inbox, std::shared_ptr<MoonshineTranscriber::ReplyPort> port,
           std::string folder, std::uint32_t arch, MoonshineOptions options) {
  const auto started = std::chrono::steady_clock::now();
  const Send send = [port](MoonshineTranscriber::WorkerMessage message) {
    platform::postToLoop([port, message = std::move(message)] {
      // The handler is tested when the message is delivered, not when it is posted, because it may
      // be cleared in between.
      if (port->handler) port->handler(message);
    });
  };
  try {
    // Declared inside the outer try, so the model is freed before markExited reports the end of
    // the thread.
    std::unique_ptr<WorkerSession> session;
    try {
      session = std::make_unique<WorkerSession>(folder, arch, options);
    } catch (const std::exception& error) {
      send({Failure{error.what()}});
      inbox->markExited();
      return;
    }
    // Sent before Loaded, so requests_ is already set when the caller of load resumes.
    send({RequestsOpen{}});
    const auto elapsed = std::chrono::steady_clock::now() - started;
    send({Loaded{std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()}});
    for (;;) {
      Request next = inbox->take();
      if (std::holds_alternative<DisposeRequest>(next)) break;
      session->handle(next, send);
    }
  } catch (const std::exception& error) {
    send({Crashed{error.what()}});
  } catch (...) {
    send({Crashed{"unknown error"}});
  }
  inbox->markExited();
}

}  // namespace

MoonshineTranscriber::MoonshineTranscriber(platform::Clock& clock) : clock_(clock) {}

MoonshineTranscriber::~MoonshineTranscriber() {
  // The handler captures this, so it must be cleared before the object goes; messages already
  // posted then find it empty.
  if (replies_) replies_->handler = nullptr;
  if (worker_) worker_->send(DisposeRequest{});
}

bool MoonshineTranscriber::isLoaded() const { return requests_ != nullptr; }

platform::Task<void> MoonshineTranscriber::load(MoonshineArch arch, std::vector<std::string> keyterms,
                                                std::string modelFolder) {
  if (worker_) co_return;
  MoonshineOptions options{{"return_audio_data", "false"}};
  const auto terms = sanitizeKeyterms(keyterms);
  if (!terms.empty()) {
    std::string joined;
    for (std::size_t i = 0; i < terms.size(); ++i) joined += (i > 0 ? "," : "") + terms[i];
    options.emplace_back("keyterms", joined);
  }
  options.emplace_back("keyterm_boost", "4.0");

  replies_ = std::make_shared<ReplyPort>();
  replies_->handler = [this](const WorkerMessage& message) { receive(message); };
  worker_ = std::make_shared<Channel>();
  loading_.emplace();
  // The task is taken now because receive empties loading_ when it settles the load.
  platform::Task<void> loaded = loading_->task();
  std::thread thread(serve, worker_, replies_, std::move(modelFolder), static_cast<std::uint32_t>(arch),
                     std::move(options));
  pthread_setname_np(thread.native_handle(), "moonshine");
  // Never joined: a thread stuck in the library must not hold up the loop.
  thread.detach();

  // The exception is carried out of the handler, since co_await is not allowed inside a catch
  // block.
  std::exception_ptr failure;
  try {
    co_await loaded;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Clears worker_, so that a later load can start a new thread.
    platform::Task<void> disposing = dispose();
    co_await disposing;
    std::rethrow_exception(failure);
  }
}

// Runs on the event loop through the port's handler, which is why it changes the members without a
// lock.
void MoonshineTranscriber::receive(const WorkerMessage& message) {
  const auto& body = message.body;
  if (std::holds_alternative<RequestsOpen>(body)) {
    requests_ = worker_;
  } else if (const auto* loaded = std::get_if<Loaded>(&body)) {
    (void)loaded;
    // loading_ is emptied before the completer is called, so the load is settled once and later
    // failures go to the updates stream.
    if (loading_) std::exchange(loading_, std::nullopt)->complete();
  } else if (const auto* reply = std::get_if<Reply>(&body)) {
    auto found = pending_.find(reply->id);
    // Nobody waits for this id any more, for example after failPending has emptied the map.
    if (found == pending_.end()) return;
    // Copied and erased before it is settled, so the entry is gone whatever the waiter does next.
    auto completer = found->second;
    pending_.erase(found);
    if (reply->error) {
      completer.fail(std::make_exception_ptr(exceptionFromText(*reply->error)));
    } else {
      completer.complete(reply->update);
    }
  } else if (const auto* failure = std::get_if<Failure>(&body)) {
    auto error = std::make_exception_ptr(exceptionFromText(failure->text));
    if (loading_) {
      std::exchange(loading_, std::nullopt)->fail(error);
    } else if (!updates_.isClosed()) {
      updates_.addError(error);
    }
  } else if (const auto* update = std::get_if<MoonshineUpdate>(&body)) {
    if (!updates_.isClosed()) updates_.add(*update);
  } else if (const auto* crash = std::get_if<Crashed>(&body)) {
    auto error = std::make_exception_ptr(MoonshineException("isolate error: " + crash->text));
    if (loading_) std::exchange(loading_, std::nullopt)->fail(error);
    failPending(error);
  }
}

void MoonshineTranscriber::failPending(const std::exception_ptr& error) {
  // The map is emptied first, so a request made in response to a failure is not caught up in this
  // loop.
  auto waiting = std::exchange(pending_, {});
  for (const auto& [id, completer] : waiting) completer.fail(error);
}

platform::Task<std::optional<MoonshineUpdate>> MoonshineTranscriber::request(RequestKind kind,
                                                                             std::vector<std::string> terms) {
  if (!requests_) throw std::logic_error("Transcriber not loaded");
  // Ids rise by one and are not reset by dispose, so a number is not reused after another load.
  const std::int64_t id = nextId_++;
  platform::Completer<std::optional<MoonshineUpdate>> reply;
  platform::Task<std::optional<MoonshineUpdate>> replied = reply.task();
  // Registered before the request is sent, so the reply finds its entry.
  pending_.emplace(id, reply);
  switch (kind) {
    case RequestKind::start: requests_->send(StartRequest{id}); break;
    case RequestKind::stop: requests_->send(StopRequest{id}); break;
    case RequestKind::keyterms: requests_->send(KeytermsRequest{id, std::move(terms)}); break;
  }
  co_return co_await replied;
}

platform::Task<void> MoonshineTranscriber::startSession() {
  if (sessionActive_) co_return;
  // Set before the wait, so a second call returns at once, and audio arriving while the stream
  // opens is queued behind the start request.
  sessionActive_ = true;
  platform::Task<std::optional<MoonshineUpdate>> started = request(RequestKind::start);
  co_await started;
}

void MoonshineTranscriber::addAudio(std::vector<float> samples) {
  if (!sessionActive_ || !requests_) return;
  requests_->send(AudioRequest{std::move(samples)});
}

platform::Task<MoonshineUpdate> MoonshineTranscriber::stopSession() {
  if (!sessionActive_) co_return MoonshineUpdate{{}, true};
  // Cleared before the wait, so no audio is queued behind the stop request.
  sessionActive_ = false;
  platform::Task<std::optional<MoonshineUpdate>> stopped = request(RequestKind::stop);
  std::optional<MoonshineUpdate> update = co_await stopped;
  co_return update.value_or(MoonshineUpdate{{}, true});
}

platform::Task<void> MoonshineTranscriber::setKeyterms(std::vector<std::string> terms) {
  // With commas removed from the terms, the joined string the thread builds has commas only
  // between terms.
  platform::Task<std::optional<MoonshineUpdate>> applied = request(RequestKind::keyterms, sanitizeKeyterms(terms));
  co_await applied;
}

platform::Task<void> MoonshineTranscriber::dispose() {
  // Dropped first, so that isLoaded turns false and request refuses new work before the waiters
  // are failed.
  requests_.reset();
  sessionActive_ = false;
  const auto disposed = std::make_exception_ptr(MoonshineException("the transcriber was disposed"));
  failPending(disposed);
  if (loading_) std::exchange(loading_, std::nullopt)->fail(disposed);
  // From here the thread's messages go nowhere, so a slow load that finishes later cannot affect
  // this object or its next thread.
  if (replies_) std::exchange(replies_, nullptr)->handler = nullptr;
  auto worker = std::exchange(worker_, nullptr);
  if (!worker) co_return;
  platform::Completer<> ended;
  platform::Task<void> waiting = ended.task();
  // Completes at once when the thread has already ended, as it may have after a failed load.
  worker->onExit(ended);
  worker->send(DisposeRequest{});
  // The wait ends when the thread exits or after five seconds, whichever comes first.
  auto limit = clock_.startTimer(kDisposeWait, [ended] { ended.complete(); });
  co_await waiting;
}

}  // namespace tavro::moonshine
