/*
 * Runs the voice model on a thread of its own and answers speak requests through tasks on the main
 * loop. Spawning builds the model on that thread and yields a handle only if this works. Each
 * request is filed under an id, and its completer is settled by whichever comes first: the
 * thread's reply, a stopped thread or a close. The core belongs to the main loop and the thread
 * state to the jobs, so the two share no lock. Closing cancels pending requests at once but lets
 * the thread end in the background.
 */
#include "tavro_tinyvoca/engine/voice_worker.hpp"

#include "tavro_tinyvoca/frontend/frontend.hpp"
#include "tavro_tinyvoca/ort/ort.hpp"
#include "tavro_tinyvoca/tiny_voca/model.hpp"
#include "tavro_tinyvoca/tiny_voca/speech_errors.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <map>
#include <utility>
#include <vector>

namespace tavro::tinyvoca {
namespace {

// What the thread answers to one request.
struct Reply {
  // The samples matter only for audio and the text only for error; cancelled uses neither.
  enum class Kind { audio, cancelled, error };
  Kind kind = Kind::audio;
  std::vector<float> samples;
  std::string error;
};

// The thread's first answer: the model is ready (and how long that took),
// or the text form of what stopped it.
struct StartAnswer {
  std::optional<std::string> failure;
  std::chrono::microseconds took{0};
};

// The model, touched on the worker thread only. Shared with the jobs, so
// it outlives the handle while a run is under way.
struct ThreadState {
  std::unique_ptr<TinyVocaModel> model;
};

bool isSet(const std::optional<voices::VoiceCancel>& cancel) { return cancel && cancel->isCancelled(); }

}  // namespace

// The pending requests and the thread. Main loop only.
struct VoiceWorker::Core {
  // Null once retire has taken it, so no job may be queued after closing begins.
  std::unique_ptr<platform::Worker> thread;
  std::shared_ptr<ThreadState> state;
  // An entry stays until its request is settled, and removing it is what prevents a second answer.
  std::map<int, platform::Completer<std::vector<float>>> pending;
  int nextId = 0;
  bool closed = false;
  // Set when the thread failed to answer a job, not by an ordinary close; the engine uses it to
  // replace the worker.
  bool stopped = false;
  bool ended = false;
  std::vector<platform::Completer<>> endWaiters;

  void failAll(const std::exception_ptr& error) {
    // Moved out first, so that a waiter reacting to its failure finds the map already empty.
    auto failing = std::move(pending);
    pending.clear();
    for (auto& [id, completer] : failing) completer.fail(error);
  }
};

namespace {

// Ends the thread without holding up the main loop (the running job may
// take a while to finish), then tells whoever waits for its end.
platform::Task<void> retire(std::shared_ptr<VoiceWorker::Core> core) {
  // Must run only once per core, since it takes the thread away; the closed flag sees to that for
  // a live handle.
  std::unique_ptr<platform::Worker> thread = std::move(core->thread);
  platform::Task<void> closing = thread->close();
  co_await closing;
  // The thread object is destroyed before the end is announced, so waiters resume only when
  // nothing of it remains.
  thread.reset();
  core->ended = true;
  for (auto& waiter : std::exchange(core->endWaiters, {})) waiter.complete();
}

// Follows one request on the main loop. Errors while speaking arrive as a reply, so an exception
// here means the job itself was not carried out.
platform::Task<void> deliver(std::shared_ptr<VoiceWorker::Core> core, int id, platform::Task<Reply> running) {
  std::optional<Reply> reply;
  std::string failure;
  try {
    reply = co_await running;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "an unknown failure";
  }
  if (!reply) {
    // The thread took no more work: nothing pending will be answered.
    if (core->closed) co_return;
    core->stopped = true;
    core->failAll(std::make_exception_ptr(voices::VoiceEngineException("The basic voice stopped: " + failure)));
    co_return;
  }
  // No entry means that a close or a stopped thread has already settled this request, and the late
  // reply is dropped.
  const auto found = core->pending.find(id);
  if (found == core->pending.end()) co_return;
  // The completer is copied and its entry erased before it is answered, so the waiter resumes with
  // the request no longer pending.
  platform::Completer<std::vector<float>> completer = found->second;
  core->pending.erase(found);
  switch (reply->kind) {
    case Reply::Kind::audio: completer.complete(std::move(reply->samples)); break;
    case Reply::Kind::cancelled: completer.fail(std::make_exception_ptr(voices::VoiceEngineCancelled())); break;
    case Reply::Kind::error: completer.fail(std::make_exception_ptr(voices::VoiceEngineException(reply->error))); break;
  }
}

// A run stops early when its flag is set or the worker closes, as nobody
// waits for its samples then.
Reply answer(ThreadState& state, const std::string& text, const TinyVocaVoice& voice,
             const std::optional<voices::VoiceCancel>& cancel, const platform::CancellationToken& closing) {
  const auto stop = [&cancel, &closing] { return isSet(cancel) || closing.isCancelled(); };
  // Requests wait their turn on the thread, so one cancelled in the queue ends here without a run.
  if (stop()) return {Reply::Kind::cancelled, {}, {}};
  try {
    std::vector<float> samples = state.model->speak(platform::toUtf16(text), voice, stop);
    // The model may return normally after the flag is set, so its samples are discarded here.
    if (stop()) return {Reply::Kind::cancelled, {}, {}};
    return {Reply::Kind::audio, std::move(samples), {}};
  } catch (const NothingToSay&) {
    // Text with nothing to pronounce gives empty audio and is not an error.
    return {Reply::Kind::audio, {}, {}};
  } catch (const std::exception& error) {
    return {Reply::Kind::error, {}, describeError(error)};
  }
}

}  // namespace

platform::Task<std::shared_ptr<VoiceWorker>> VoiceWorker::spawn(TinyVocaAssets assets, int threads,
                                                                std::optional<std::string> library) {
  auto core = std::make_shared<Core>();
  core->thread = std::make_unique<platform::Worker>("vezu-ruvu");
  core->state = std::make_shared<ThreadState>();
  // Held through a pointer because a lambda's captures are const by default; the job can still
  // move the large assets out, and they are released when it returns.
  auto given = std::make_shared<TinyVocaAssets>(std::move(assets));
  platform::Task<StartAnswer> starting =
      core->thread->run([given, state = core->state, threads, library](const platform::CancellationToken&) {
        const auto began = std::chrono::steady_clock::now();
        const TinyVocaAssets assets = std::move(*given);
        try {
          // Opening the library and building the model happen inside the job, which keeps the slow
          // work off the main loop.
          auto session = Ort::open(library)->session(assets.modelBytes, threads);
          state->model = std::make_unique<TinyVocaModel>(session, dizioneFrontend(assets.dataFiles, assets.textTables));
        } catch (const std::exception& error) {
          return StartAnswer{describeError(error), {}};
        }
        return StartAnswer{std::nullopt, std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - began)};
      });
  StartAnswer answer;
  try {
    answer = co_await starting;
  } catch (const std::exception& error) {
    // Reached when the job itself failed, as opposed to reporting a failure in its answer.
    answer.failure = error.what();
  }
  if (answer.failure) {
    // The thread is ended before the error is thrown, so a failed spawn leaves none behind.
    platform::Task<void> ending = retire(core);
    co_await ending;
    throw voices::VoiceEngineException(*answer.failure);
  }
  co_return std::make_shared<VoiceWorker>(core, answer.took);
}

VoiceWorker::~VoiceWorker() { platform::detach(close()); }

platform::Task<std::vector<float>> VoiceWorker::speak(std::string text, TinyVocaVoice voice,
                                                      std::optional<voices::VoiceCancel> cancel) {
  platform::Completer<std::vector<float>> completer;
  platform::Task<std::vector<float>> result = completer.task();
  if (core_->closed) {
    completer.fail(std::make_exception_ptr(voices::VoiceEngineCancelled()));
    return result;
  }
  const int id = core_->nextId++;
  // Filed before the job is queued, so that deliver finds the entry however quickly the reply
  // comes. The completer held here and the returned task belong to the same request.
  core_->pending.emplace(id, completer);
  platform::detach(deliver(core_, id,
                           core_->thread->run([state = core_->state, text = std::move(text), voice,
                                               cancel = std::move(cancel)](const platform::CancellationToken& closing) {
                             return answer(*state, text, voice, cancel, closing);
                           })));
  return result;
}

// May be called repeatedly: the first call starts the shutdown, later ones just wait for the same
// end, and after that the task is complete at once.
platform::Task<void> VoiceWorker::close() {
  platform::Completer<> ended;
  platform::Task<void> waiting = ended.task();
  if (core_->ended) {
    ended.complete();
  } else {
    // Registered before retire is launched, or an end reached quickly would leave this waiter
    // unanswered.
    core_->endWaiters.push_back(ended);
  }
  if (!core_->closed) {
    core_->closed = true;
    core_->failAll(std::make_exception_ptr(voices::VoiceEngineCancelled()));
    platform::detach(retire(core_));
    // Gives up only the core's share; a job still queued or running keeps the model alive through
    // its own.
    core_->state.reset();
  }
  return waiting;
}

bool VoiceWorker::stopped() const { return core_->stopped; }

}  // namespace tavro::tinyvoca
