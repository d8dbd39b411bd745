/*
 * Speaks text through a single voice worker that is started on first use and then shared by later
 * calls. Requests that arrive during a start wait for that same start and succeed or fail with it.
 * Closing cancels them and ends the worker, and a later request starts a new one. A generation
 * number lets a start that was overtaken notice it and dispose of its own worker. The state sits
 * in a shared core, so a start still running can finish after the engine is destroyed.
 */
#include "tavro_tinyvoca/engine/tiny_voca_engine.hpp"

#include "tavro_tinyvoca/engine/voice_worker.hpp"
#include "tavro_tinyvoca/tiny_voca/speech_errors.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_voices/speech_markup.hpp>

#include <algorithm>
#include <vector>

namespace tavro::tinyvoca {

namespace {
// A reference with this prefix carries a built-in voice's id in the rest of its text.
constexpr std::string_view kReferencePrefix = "tinyvoca:";
platform::Task<void> nothingToEnd() { co_return; }
}  // namespace

// The worker and its start. Main loop only; shared with a start in
// progress, which may finish after the engine is gone.
struct TinyVocaVoiceEngine::Core {
  TinyVocaEngineConfig config;
  std::shared_ptr<VoiceWorker> worker;
  bool starting = false;
  // Counts starts and closes: a start that finishes under another number
  // was overtaken by close and disposes of its worker.
  int generation = 0;
  // Callers waiting for the start in progress; settle answers them all together.
  std::vector<platform::Completer<std::shared_ptr<VoiceWorker>>> waiting;

  // Fails whoever waits for a start, overtakes a start in progress and
  // ends the worker; the task completes once its thread has ended.
  platform::Task<void> close() {
    // Raising the number first makes a start in progress stale, so it can no longer install a
    // worker after the close.
    ++generation;
    starting = false;
    settle(nullptr, std::make_exception_ptr(voices::VoiceEngineCancelled()));
    if (auto ending = std::exchange(worker, nullptr)) return ending->close();
    return nothingToEnd();
  }

  void settle(const std::shared_ptr<VoiceWorker>& started, const std::exception_ptr& failure) {
    // The list is emptied before anyone is answered, so a waiter that asks again joins a fresh
    // list and not the one being walked.
    auto waiters = std::move(waiting);
    waiting.clear();
    for (auto& waiter : waiters) {
      if (failure) {
        waiter.fail(failure);
      } else {
        waiter.complete(started);
      }
    }
  }
};

namespace {

std::string textOf(const std::exception& error) {
  if (const auto* engine = dynamic_cast<const voices::VoiceEngineException*>(&error)) return engine->toString();
  return describeError(error);
}

// Takes the core by value to keep it alive across the awaits. A failure to load or spawn is not
// thrown from here but handed to the waiters.
platform::Task<void> start(std::shared_ptr<TinyVocaVoiceEngine::Core> core, int generation) {
  std::shared_ptr<VoiceWorker> started;
  std::exception_ptr failure;
  try {
    platform::Task<TinyVocaAssets> loading = core->config.assets();
    TinyVocaAssets assets = co_await loading;
    platform::Task<std::shared_ptr<VoiceWorker>> spawning =
        VoiceWorker::spawn(std::move(assets), core->config.threads, core->config.runtimeLibrary);
    started = co_await spawning;
  } catch (const std::exception& error) {
    failure =
        std::make_exception_ptr(voices::VoiceEngineException("The basic voice could not start: " + textOf(error)));
  }
  // If start 1 is overtaken by a close (2) and a new start (3), it finds 1 against 3, closes only
  // its own worker and leaves the waiters and flags to start 3.
  if (generation != core->generation) {
    if (started) platform::detach(started->close());
    co_return;
  }
  // Cleared before the waiters are answered, so that one who retries after a failure can launch a
  // new start.
  core->starting = false;
  core->worker = started;
  core->settle(started, failure);
}

platform::Task<std::shared_ptr<VoiceWorker>> startedWorker(std::shared_ptr<TinyVocaVoiceEngine::Core> core) {
  // A worker that stopped answering is dropped with its start.
  if (core->worker && core->worker->stopped()) platform::detach(std::exchange(core->worker, nullptr)->close());
  if (core->worker) co_return core->worker;
  platform::Completer<std::shared_ptr<VoiceWorker>> ready;
  // The caller joins the list before the start is launched, so even a start that settles at once
  // reaches it.
  core->waiting.push_back(ready);
  platform::Task<std::shared_ptr<VoiceWorker>> waited = ready.task();
  if (!core->starting) {
    core->starting = true;
    platform::detach(start(core, ++core->generation));
  }
  co_return co_await waited;
}

bool isSet(const std::optional<voices::VoiceCancel>& cancel) { return cancel && cancel->isCancelled(); }

}  // namespace

TinyVocaVoiceEngine::TinyVocaVoiceEngine(TinyVocaEngineConfig config) : core_(std::make_shared<Core>()) {
  core_->config = std::move(config);
}

// The destructor can't await, so the close runs on detached.
TinyVocaVoiceEngine::~TinyVocaVoiceEngine() { platform::detach(core_->close()); }

// The numeric argument and the second string are ignored. Text that is empty once its markup is
// removed gives empty audio without starting a worker.
platform::Task<voices::VoiceAudio> TinyVocaVoiceEngine::speak(std::string text, voices::VoiceReference reference, int,
                                                              std::string, std::optional<voices::VoiceCancel> cancel) {
  std::string plain = voices::SpeechMarkup::plain(text);
  if (plain.empty()) co_return voices::VoiceAudio({}, sampleRate);
  platform::Task<TinyVocaVoice> resolving = voiceOf(reference);
  const TinyVocaVoice voice = co_await resolving;
  platform::Task<std::shared_ptr<VoiceWorker>> starting = startedWorker(core_);
  std::shared_ptr<VoiceWorker> worker = co_await starting;
  // Checked after the start and again after the run, because the caller may cancel during either
  // wait. The local pointer keeps the worker alive meanwhile, even if the core drops it.
  if (isSet(cancel)) throw voices::VoiceEngineCancelled();
  platform::Task<std::vector<float>> speaking = worker->speak(std::move(plain), voice, cancel);
  std::vector<float> samples = co_await speaking;
  if (isSet(cancel)) throw voices::VoiceEngineCancelled();
  co_return voices::VoiceAudio(std::move(samples), sampleRate);
}

platform::Task<voices::VoiceAudio> TinyVocaVoiceEngine::design(std::string, int, std::string, std::string) {
  throw voices::VoiceEngineException("The basic voice can\u2019t make new voices.");
  // Never reached, but it makes the function a coroutine, so the exception is raised inside the
  // task's body.
  co_return voices::VoiceAudio({}, sampleRate);
}

platform::Task<void> TinyVocaVoiceEngine::releaseDesign() { co_return; }

platform::Task<void> TinyVocaVoiceEngine::close() { return core_->close(); }

platform::Task<void> TinyVocaVoiceEngine::start() {
  platform::Task<std::shared_ptr<VoiceWorker>> starting = startedWorker(core_);
  co_await starting;
}

// True already while the worker is being prepared, whereas running needs a worker that still
// answers.
bool TinyVocaVoiceEngine::started() const { return core_->starting || running(); }

bool TinyVocaVoiceEngine::running() const { return core_->worker && !core_->worker->stopped(); }

// A prefixed reference never reaches the resolver: an unknown id after the prefix gives the
// default voice. Other references go to the resolver, if set, then to the default.
platform::Task<TinyVocaVoice> TinyVocaVoiceEngine::voiceOf(voices::VoiceReference reference) {
  if (reference.id.rfind(kReferencePrefix, 0) == 0) {
    co_return TinyVocaVoice::byId(std::string_view(reference.id).substr(kReferencePrefix.size()))
        .value_or(core_->config.defaultVoice);
  }
  if (core_->config.voiceResolver) {
    platform::Task<std::optional<TinyVocaVoice>> resolving = core_->config.voiceResolver(reference);
    if (auto resolved = co_await resolving) co_return *resolved;
  }
  co_return core_->config.defaultVoice;
}

voices::VoiceReference TinyVocaVoiceEngine::reference(const TinyVocaVoice& voice) {
  voices::VoiceReference made;
  made.id = std::string(kReferencePrefix) + std::string(voice.id);
  return made;
}

// Reads the bundle on a short-lived thread of its own, which is ended on success and failure
// alike.
platform::Task<TinyVocaAssets> TinyVocaVoiceEngine::readAssets(std::filesystem::path root) {
  auto reader = std::make_unique<platform::Worker>("tinyvoca-assets");
  platform::Task<TinyVocaAssets> reading =
      reader->run([root](const platform::CancellationToken&) { return TinyVocaAssets::fromBundle(root); });
  std::optional<TinyVocaAssets> assets;
  std::exception_ptr failure;
  try {
    assets = co_await reading;
  } catch (...) {
    // A catch block can't contain co_await, so the exception is kept and rethrown once the thread
    // has closed.
    failure = std::current_exception();
  }
  platform::Task<void> ending = reader->close();
  co_await ending;
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*assets);
}

// Half the processors, held between 2 and 4: 2 gives 2, 6 gives 3 and 16 gives 4.
int TinyVocaVoiceEngine::defaultThreads(int processors) { return std::clamp(processors / 2, 2, 4); }

}  // namespace tavro::tinyvoca
