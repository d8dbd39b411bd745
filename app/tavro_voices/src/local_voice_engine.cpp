/*
 * Hands each request to a LocalVoiceNative on a worker thread and turns the answer into
 * VoiceAudio. The native object is touched only inside jobs passed to the worker's call(), which
 * run one at a time. The coroutines copy core_ before they wait, so the worker remains if the
 * engine is destroyed meanwhile.
 */
#include "tavro_voices/local_voice_engine.hpp"

#include "engine_worker.hpp"
#include "local_voice_native.hpp"
#include "tavro_voices/speakable_text.hpp"

namespace tavro::voices {

struct LocalVoiceEngine::Core {
  // The factory keeps its own copy of the config, so a worker started after close() can make the
  // native state again.
  explicit Core(LocalVoiceEngineConfig config)
      : worker(std::make_shared<EngineWorker<LocalVoiceNative>>(
            "tavro-voices", [config] { return std::make_unique<LocalVoiceNative>(config); })) {}

  std::shared_ptr<EngineWorker<LocalVoiceNative>> worker;
};

namespace {
// Every caller in the program reads English; the engine asks for it alone.
constexpr const char* localLanguage = "English";
}  // namespace

LocalVoiceEngine::LocalVoiceEngine(LocalVoiceEngineConfig config) : core_(std::make_shared<Core>(std::move(config))) {}

// A destructor cannot wait for close(), so requests still pending are failed at once with
// VoiceEngineCancelled.
LocalVoiceEngine::~LocalVoiceEngine() { core_->worker->abandon(); }

platform::Task<VoiceAudio> LocalVoiceEngine::speak(std::string text, VoiceReference reference, int seed, std::string,
                                                   std::optional<VoiceCancel> cancel) {
  // Spares an already cancelled request the queue. A later cancel is seen through the address
  // passed to the library.
  if (cancel && cancel->isCancelled()) throw VoiceEngineCancelled();
  auto core = core_;
  // Zero stands for no flag; LocalVoiceNative::speak() then sets no cancel callback.
  std::int64_t cancelAddress = cancel ? cancel->address() : 0;
  platform::Task<LocalSpeech> spoken = core->worker->call<LocalSpeech>(
      [words = speakableWords(text), id = reference.id, samples = std::move(reference.samples),
       transcript = std::move(reference.refText), seed, cancelAddress,
       flag = cancel](LocalVoiceNative& native, const std::function<bool()>&) {
        // The flag's copy keeps the native integer alive while the library reads it.
        (void)flag;
        return native.speak(words, id, samples, transcript, seed, localLanguage, cancelAddress);
      });
  LocalSpeech speech = co_await spoken;
  co_return VoiceAudio(std::move(speech.samples), speech.sampleRate);
}

platform::Task<VoiceAudio> LocalVoiceEngine::design(std::string description, int seed, std::string text, std::string) {
  auto core = core_;
  platform::Task<LocalSpeech> designed =
      core->worker->call<LocalSpeech>([description = std::move(description), words = speakableWords(text), seed](
                                          LocalVoiceNative& native, const std::function<bool()>&) {
        return native.design(description, words, seed, localLanguage);
      });
  LocalSpeech speech = co_await designed;
  co_return VoiceAudio(std::move(speech.samples), speech.sampleRate);
}

platform::Task<void> LocalVoiceEngine::releaseDesign() {
  auto core = core_;
  // Without this test call() would start a thread and create the native state with nothing to
  // release.
  if (!core->worker->started()) co_return;
  // Going through the queue lets a design in progress finish before its model is freed.
  platform::Task<bool> released = core->worker->call<bool>([](LocalVoiceNative& native, const std::function<bool()>&) {
    native.releaseDesign();
    return true;
  });
  co_await released;
}

platform::Task<void> LocalVoiceEngine::close() { return core_->worker->close(); }

}  // namespace tavro::voices
