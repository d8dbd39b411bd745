#include "tavro_voices/zezuz_voice_engine.hpp"

#include "tavro_voices/npy_file.hpp"
#include "tavro_voices/speakable_text.hpp"
#include "tavro_voices/zezuz_machine.hpp"
#include "zezuz_native.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/async/worker.hpp>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>

namespace tavro::voices {

namespace {

using Samples = std::vector<float>;

// One started worker and what its jobs share: the native engine, made by the
// first request that needs it and touched only on the worker's thread, and
// the flag close() raises so that running and waiting jobs end early.
struct ZezuzWorker {
  explicit ZezuzWorker(ZezuzEngineConfig config) : config(std::move(config)) {}

  ZezuzEngineConfig config;
  platform::Worker worker{"tavro-zezuz"};
  std::shared_ptr<std::unique_ptr<ZezuzNative>> native = std::make_shared<std::unique_ptr<ZezuzNative>>();
  std::shared_ptr<std::atomic<bool>> stopping = std::make_shared<std::atomic<bool>>(false);
};

// Writes the embedding beside its voice through a ".tmp" file, so a crash
// never leaves half an embedding. A folder that refuses the file only costs
// the next run the speaker encoder.
void keepEmbedding(const std::string& path, const Samples& embedding) {
  std::vector<std::uint8_t> bytes = encodeNpyF32(embedding);
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  std::error_code ignored;
  if (!written) {
    std::filesystem::remove(temporary, ignored);
    return;
  }
  std::filesystem::rename(temporary, path, ignored);
  if (ignored) std::filesystem::remove(temporary, ignored);
}

}  // namespace

struct ZezuzVoiceEngine::Core {
  explicit Core(ZezuzEngineConfig config) : config(std::move(config)) {}

  ZezuzEngineConfig config;
  bool loaded = false;
  std::shared_ptr<ZezuzWorker> current;
  int nextId = 0;
  // The way to fail each request still waiting for its answer.
  std::map<int, std::function<void(std::exception_ptr)>> pending;
  std::map<std::string, Samples> embeddings;

  std::shared_ptr<ZezuzWorker> worker() {
    if (!current) current = std::make_shared<ZezuzWorker>(config);
    return current;
  }

  void failPending() {
    auto waiting = std::exchange(pending, {});
    for (auto& [id, fail] : waiting) fail(std::make_exception_ptr(VoiceEngineCancelled()));
  }
};

namespace {

using Core = std::shared_ptr<ZezuzVoiceEngine::Core>;

// Runs job(native, stop) on the worker, making the native engine first when
// there is none. The answer reaches the caller unless close() failed the
// request before it came.
template <typename T, typename Job>
platform::Task<void> forwardAnswer(Core core, std::shared_ptr<ZezuzWorker> worker, int id,
                                   platform::Completer<T> answer, Job job) {
  auto run = [native = worker->native, stopping = worker->stopping, config = worker->config,
              job = std::move(job)](const platform::CancellationToken&) -> T {
    auto stop = [stopping] { return stopping->load(); };
    if (stop()) throw VoiceEngineCancelled();
    if (!*native) *native = std::make_unique<ZezuzNative>(config);
    return job(**native, stop);
  };
  std::optional<T> value;
  std::exception_ptr error;
  try {
    platform::Task<T> answered = worker->worker.run(std::move(run));
    value.emplace(co_await answered);
  } catch (...) {
    error = std::current_exception();
  }
  if (core->pending.erase(id) == 0) co_return;
  if (error) {
    answer.fail(error);
  } else {
    core->loaded = true;
    answer.complete(std::move(*value));
  }
}

template <typename T, typename Job>
platform::Task<T> callWorker(Core core, Job job) {
  auto worker = core->worker();
  int id = core->nextId++;
  platform::Completer<T> answer;
  core->pending.emplace(id, [answer](std::exception_ptr error) { answer.fail(error); });
  platform::Task<T> answered = answer.task();
  platform::detach(forwardAnswer<T>(core, worker, id, answer, std::move(job)));
  co_return co_await answered;
}

platform::Task<Samples> embeddingOf(Core core, VoiceReference reference) {
  if (reference.embedding) co_return *reference.embedding;
  if (auto known = core->embeddings.find(reference.id); known != core->embeddings.end()) co_return known->second;
  platform::Task<Samples> computed = callWorker<Samples>(
      core, [recording = reference.samples](ZezuzNative& native, const std::function<bool()>&) {
        return native.embed(recording, ZezuzVoiceEngine::sampleRate);
      });
  Samples embedding = co_await computed;
  core->embeddings[reference.id] = embedding;
  if (reference.embeddingPath) keepEmbedding(*reference.embeddingPath, embedding);
  co_return embedding;
}

struct Listening {
  bool active = true;
};

platform::Task<void> speakInto(Core core, std::string text, VoiceReference reference, int seed, std::string language,
                               std::optional<VoiceCancel> cancel, platform::StreamHandlers<VoiceAudio> out,
                               std::shared_ptr<Listening> listening) {
  std::exception_ptr error;
  try {
    if (cancel && cancel->isCancelled()) throw VoiceEngineCancelled();
    std::string words = speakableWords(text);
    if (!words.empty()) {
      platform::Task<Samples> embedding = embeddingOf(core, std::move(reference));
      Samples speaker = co_await embedding;
      if (cancel && cancel->isCancelled()) throw VoiceEngineCancelled();
      auto onPart = [listening, onData = out.onData](Samples part) {
        if (listening->active) onData(VoiceAudio(std::move(part), ZezuzVoiceEngine::sampleRate));
      };
      std::int64_t cancelAddress = cancel ? cancel->address() : 0;
      platform::Task<ZezuzStats> spoken = callWorker<ZezuzStats>(
          core, [words, code = zezuzLanguage(language), speaker = std::move(speaker), seed, cancelAddress, onPart,
                 flag = cancel](ZezuzNative& native, const std::function<bool()>& stop) {
            // The flag's copy keeps the native integer alive while the job reads it.
            (void)flag;
            return native.speak(words, code, speaker, seed, cancelAddress,
                                [&onPart](Samples part) {
                                  platform::postToLoop([onPart, part = std::move(part)]() mutable {
                                    onPart(std::move(part));
                                  });
                                },
                                stop);
          });
      co_await spoken;
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (!listening->active) co_return;
  if (error) out.onError(error);
  if (listening->active) out.onDone();
}

}  // namespace

ZezuzVoiceEngine::ZezuzVoiceEngine(ZezuzEngineConfig config) : core_(std::make_shared<Core>(std::move(config))) {}

ZezuzVoiceEngine::~ZezuzVoiceEngine() {
  if (core_->current) core_->current->stopping->store(true);
  core_->failPending();
  core_->current.reset();
}

bool ZezuzVoiceEngine::loaded() const { return core_->loaded; }

platform::Stream<VoiceAudio> ZezuzVoiceEngine::speakParts(std::string text, VoiceReference reference, int seed,
                                                          std::string language, std::optional<VoiceCancel> cancel) {
  return platform::Stream<VoiceAudio>([core = core_, text = std::move(text), reference = std::move(reference), seed,
                                       language = std::move(language),
                                       cancel = std::move(cancel)](platform::StreamHandlers<VoiceAudio> out) {
    auto listening = std::make_shared<Listening>();
    platform::detach(speakInto(core, text, reference, seed, language, cancel, std::move(out), listening));
    return platform::Subscription([listening] { listening->active = false; });
  });
}

platform::Task<VoiceAudio> ZezuzVoiceEngine::speak(std::string text, VoiceReference reference, int seed,
                                                   std::string language, std::optional<VoiceCancel> cancel) {
  platform::Completer<Samples> joined;
  auto samples = std::make_shared<Samples>();
  platform::Subscription parts = speakParts(std::move(text), std::move(reference), seed, std::move(language),
                                            std::move(cancel))
                                     .listen(
                                         [samples](const VoiceAudio& part) {
                                           samples->insert(samples->end(), part.samples().begin(),
                                                           part.samples().end());
                                         },
                                         [joined](std::exception_ptr error) { joined.fail(error); },
                                         [joined, samples] { joined.complete(std::move(*samples)); });
  platform::Task<Samples> all = joined.task();
  Samples audio = co_await all;
  co_return VoiceAudio(std::move(audio), sampleRate);
}

platform::Task<VoiceAudio> ZezuzVoiceEngine::design(std::string, int, std::string, std::string) {
  throw VoiceEngineException("ZEZUZ3-Mini makes no voices from a description; it speaks saved ones.");
  co_return VoiceAudio({}, sampleRate);
}

platform::Task<void> ZezuzVoiceEngine::releaseDesign() { co_return; }

platform::Task<void> ZezuzVoiceEngine::close() {
  auto core = core_;
  auto worker = std::exchange(core->current, nullptr);
  core->loaded = false;
  core->failPending();
  if (!worker) co_return;
  worker->stopping->store(true);
  // Runs after the job in progress, which the flag ends at its next read.
  platform::Task<void> freed = worker->worker.run([native = worker->native](const platform::CancellationToken&) {
    native->reset();
  });
  try {
    co_await freed;
  } catch (...) {
    // The native engine goes with the worker in any case.
  }
  platform::Task<> ended = worker->worker.close();
  co_await ended;
  core->loaded = false;
}

platform::Task<std::vector<float>> ZezuzVoiceEngine::speakerEmbedding(VoiceReference reference) {
  return embeddingOf(core_, std::move(reference));
}

platform::Task<void> ZezuzVoiceEngine::quantizeDecoder(std::string input, std::string libDir,
                                                       std::function<void(double)> onProgress, std::string output,
                                                       platform::Clock& clock) {
  // Bytes done and bytes in all, written by the library's thread.
  auto counters = std::make_shared<std::array<std::int64_t, 2>>();
  counters->fill(0);
  std::function<void()> report;
  std::unique_ptr<platform::Timer> timer;
  auto reportProgress = [counters, onProgress] {
    std::int64_t done = std::atomic_ref<std::int64_t>((*counters)[0]).load(std::memory_order_relaxed);
    std::int64_t all = std::atomic_ref<std::int64_t>((*counters)[1]).load(std::memory_order_relaxed);
    if (all > 0) onProgress(std::clamp(static_cast<double>(done) / static_cast<double>(all), 0.0, 1.0));
  };
  report = [&] {
    reportProgress();
    timer = clock.startTimer(std::chrono::milliseconds(250), report);
  };
  timer = clock.startTimer(std::chrono::milliseconds(250), report);

  auto worker = std::make_shared<platform::Worker>("tavro-zezuz-decoder");
  platform::Task<std::optional<std::string>> converted =
      worker->run([input, output, libDir, counters](const platform::CancellationToken&) -> std::optional<std::string> {
        ZezuzLib lib(libDir);
        if (lib.quantizeDecoder(input.c_str(), output.c_str(), counters->data(), nullptr) == 0) return std::nullopt;
        return lib.error();
      });
  std::optional<std::string> failure;
  std::exception_ptr error;
  try {
    failure = co_await converted;
  } catch (...) {
    error = std::current_exception();
  }
  timer.reset();
  platform::Task<> ended = worker->close();
  co_await ended;
  if (error) std::rethrow_exception(error);
  if (failure) throw VoiceEngineException("Could not prepare the voice decoder: " + *failure);
  onProgress(1.0);
}

}  // namespace tavro::voices
